// Images built into the program and images from a folder give the same map file, and a built-in image wins over the
// folder's copy.
//
// This test carries the synthetic images of three entries, one of each variant image size, and their main images as
// the program carries real ones: built in under ":/mapforge/images".
#include "mapforge_core/CatalogueImages.h"
#include "mapforge_core/ImageLibrary.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_synth/SyntheticImages.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace mapforge;

namespace {

int indexOf(const QString &name)
{
    return MapCatalogue::findEntry(name).value_or(-1);
}

void overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestBuiltInImages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void folderAndBuiltInGiveSameBytes_data();
    void folderAndBuiltInGiveSameBytes();
    void builtInWinsOverFolder();
    void folderCompletesBuiltIn();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestBuiltInImages::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QFile::exists(QStringLiteral(":/mapforge/images/sthle022-sttlp009")), "the built-in images are missing");
}

void TestBuiltInImages::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QCOMPARE(SyntheticImages::writeSet(m_folder->path()), QString());
}

void TestBuiltInImages::folderAndBuiltInGiveSameBytes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("16346-byte variant image") << "svdxe003-svtnp003";
    QTest::newRow("10778-byte variant image") << "sthde021-sttdp009";
    QTest::newRow("10626-byte variant image") << "sthle022-sttlp009";
}

void TestBuiltInImages::folderAndBuiltInGiveSameBytes()
{
    QFETCH(QString, entry);
    const ImageLibrary builtInOnly{QString()};
    const CatalogueImages folderOnly{FolderImageSource(m_folder->path())};

    const std::optional<MapFile> fromBuiltIn = builtInOnly.images().buildMap(indexOf(entry));
    const std::optional<MapFile> fromFolder = folderOnly.buildMap(indexOf(entry));
    QVERIFY2(fromBuiltIn, qPrintable(builtInOnly.images().problem(indexOf(entry))));
    QVERIFY2(fromFolder, qPrintable(folderOnly.problem(indexOf(entry))));
    QCOMPARE(fromBuiltIn->bytes.size(), 118798);
    QCOMPARE(fromFolder->bytes, fromBuiltIn->bytes);
    QCOMPARE(fromFolder->proposedName, entry + QStringLiteral(".map"));
}

// A wrong or missing copy in the folder does not matter while the program
// carries the image.
void TestBuiltInImages::builtInWinsOverFolder()
{
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("sttlp009"))));
    overwrite(m_folder->filePath(QStringLiteral("sthle022-sttlp009")), QByteArray(10626, 'x'));
    const ImageLibrary library(m_folder->path());
    const int entry = indexOf(QStringLiteral("sthle022-sttlp009"));
    QVERIFY2(library.images().isAvailable(entry), qPrintable(library.images().problem(entry)));
    QCOMPARE(library.images().buildMap(entry)->bytes, ImageLibrary(QString()).images().buildMap(entry)->bytes);
}

// An entry whose variant image only the folder holds uses the built-in main
// image; a wrong image there is reported with both places looked at.
void TestBuiltInImages::folderCompletesBuiltIn()
{
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("svdxe004-svtnp003"))));
    const ImageLibrary library(m_folder->path());
    const CatalogueImages &images = library.images();
    QVERIFY(images.isAvailable(indexOf(QStringLiteral("svlne004-svtnp003"))));
    QCOMPARE(images.problem(indexOf(QStringLiteral("svdxe004-svtnp003"))),
             QStringLiteral("The variant image \"svdxe004-svtnp003\" is missing from this program and from the "
                            "folder \"%1\".")
                 .arg(m_folder->path()));
    QCOMPARE(images.unavailableCount(), 1);
    QCOMPARE(ImageLibrary(QString()).images().unavailableCount(), MapCatalogue::kEntryCount - 3);
}

QTEST_GUILESS_MAIN(TestBuiltInImages)
#include "tst_builtinimages.moc"
