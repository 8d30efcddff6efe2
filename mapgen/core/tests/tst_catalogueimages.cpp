// Checking the calibration images: a missing or corrupt image makes its entries unavailable and says why, wherever
// the images come from, and images of the test generator are known as test data.
#include "mapforge_core/CatalogueImages.h"
#include "mapforge_core/ImageLibrary.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/SyntheticMark.h"
#include "mapforge_synth/SyntheticImages.h"
#include "safefile_testing/SparseFile.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace mapforge;

namespace {

// Images handed in by the test, keyed by entry name or main-image code.
class MemoryImageSource : public ImageSource {
public:
    // Starts as a complete set of generated images, so a test has to damage or remove just the
    // image it is about.
    MemoryImageSource()
    {
        for (const CatalogueEntry &entry : MapCatalogue::entries())
            m_images.insert(QString::fromLatin1(entry.name), SyntheticImages::variantImage(entry));
        for (const MainImageInfo &info : MapCatalogue::mainImages())
            m_images.insert(QString::fromLatin1(info.code), SyntheticImages::mainImage(info));
    }

    std::optional<SourcedImage> image(const QString &name, qint64 expectedSize) const override
    {
        if (!m_images.contains(name))
            return std::nullopt;
        const QByteArray bytes = m_images.value(name);
        // Behaves like the sources that read files: an image of the wrong length is reported with
        // its real length but without its bytes, which is how the length messages get their
        // number.
        return SourcedImage{bytes.size() == expectedSize ? bytes : QByteArray(), bytes.size(), {}, {}};
    }
    QString place() const override { return QStringLiteral("the test's images"); }

    // Public so that tests can change it, which has to happen before a CatalogueImages is made
    // from the source.
    QHash<QString, QByteArray> m_images;
};

using Damage = std::function<void(QByteArray &)>;
using FolderChange = std::function<void(const QString &folder)>;

int indexOf(const char *name)
{
    // An unknown name becomes -1, an index CatalogueImages rejects, so a misspelt name shows up as
    // a failed check instead of reading outside the table.
    return MapCatalogue::findEntry(QLatin1StringView(name)).value_or(-1);
}

} // namespace

// QTest::addColumn and QFETCH need these types declared to the meta-type system.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(FolderChange)
Q_DECLARE_METATYPE(mapforge::EntryState)

class TestCatalogueImages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the other slots, which then run in the order declared
    // here. A slot ending in _data fills the table of rows for the slot it is named after.
    void initTestCase();
    void acceptsCompleteSet();
    void readsImageFolder_data();
    void readsImageFolder();
    void refusesUnusableFolder_data();
    void refusesUnusableFolder();
    void remembersAbsoluteFolder();
    void refusesBadImage_data();
    void refusesBadImage();
    void missingMainImageBlocksEveryEntryUsingIt();
    void rejectsIndexOutsideCatalogue();
    void recognisesSyntheticMark_data();
    void recognisesSyntheticMark();
    void recognisesNoMarkInShortImages();
};

void TestCatalogueImages::initTestCase()
{
    // QStandardPaths gives test locations from here on. It is switched on before the first test
    // because remembersAbsoluteFolder stores a folder in the settings.
    QStandardPaths::setTestModeEnabled(true);
}

void TestCatalogueImages::acceptsCompleteSet()
{
    const CatalogueImages images{MemoryImageSource()};
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        QVERIFY2(images.isAvailable(i), qPrintable(images.problem(i)));
        // The name is read back out of the map's bytes, so a match also shows that the codes of
        // both images landed where they belong. The check above leaves the test before an empty
        // optional could be dereferenced.
        QCOMPARE(images.buildMap(i)->proposedName, QString::fromLatin1(MapCatalogue::entries().at(i).name) + ".map");
    }
}

void TestCatalogueImages::readsImageFolder_data()
{
    // One row is one change made to a complete folder before it is read. Messages without "%1" are
    // compared as they stand.
    QTest::addColumn<FolderChange>("change");
    QTest::addColumn<int>("unavailable");
    QTest::addColumn<EntryState>("state"); // of sthle022-sttlp010
    QTest::addColumn<QString>("problem");  // of sthle022-sttlp010, "%1" standing for the folder

    // Returns a change that loads the named file, lets damage alter the bytes and writes them
    // back. Name and damage are captured by value because the change runs later, in
    // readsImageFolder, when this function has returned.
    const auto rewrite = [](const char *name, const Damage &damage) {
        return FolderChange([=](const QString &folder) {
            QFile file(folder + u'/' + QLatin1StringView(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray image = file.readAll();
            damage(image);
            // Shrinking the open file also moves its position back to 0, so the write below starts
            // at the first byte.
            QVERIFY(file.resize(0));
            QCOMPARE(file.write(image), image.size());
        });
    };
    // An empty FolderChange is skipped by readsImageFolder. The untouched set counts as TestData,
    // not Valid, because it comes from the generator.
    QTest::newRow("all images") << FolderChange() << 0 << EntryState::TestData << QString();
    QTest::newRow("one missing") << FolderChange([](const QString &folder) {
        QVERIFY(QFile::remove(folder + QStringLiteral("/sttlp010")));
    }) << 1 << EntryState::Missing
                                 << "The main image \"sttlp010\" is missing from the folder \"%1\".";
    QTest::newRow("one of a wrong size") << rewrite("sthle022-sttlp010", [](QByteArray &image) {
        image.append('x');
    }) << 1 << EntryState::Invalid << "The variant image \"sthle022-sttlp010\" is 10627 bytes long instead of 10626.";
    // The replacement is 16 characters like the original, so the length check passes and the code
    // itself is what gets refused.
    QTest::newRow("one with a wrong code")
        << rewrite("sttlp010", [](QByteArray &image) { image.replace(1024, 16, "sstttttlpp001100"); }) << 1
        << EntryState::Invalid
        << "The main image \"sttlp010\" carries \"sstttttlpp001100\" in bytes 1024-1039 instead of "
           "\"ssttttllpp001100\".";
    // Anything but a regular file under an image's name is there, but cannot be
    // an image; a pipe is not waited on.
    const auto replaceBy = [](const char *name, const std::function<bool(const QByteArray &path)> &make) {
        // The regular file has to go first: mkfifo, mkdir, symlink and bind fail when the path
        // already exists.
        return FolderChange([=](const QString &folder) {
            const QString path = folder + u'/' + QLatin1StringView(name);
            QVERIFY(QFile::remove(path));
            QVERIFY(make(QFile::encodeName(path)));
        });
    };
    // QString::arg replaces both places where "%1" stands, so one call fills in the whole path.
    const QString notRegular =
        QStringLiteral("The variant image \"sthle022-sttlp010\" cannot be read from \"%1/sthle022-sttlp010\": "
                       "Not a regular file.");
    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    QTest::newRow("a named pipe under an image's name")
        << replaceBy("sthle022-sttlp010", [](const QByteArray &path) { return ::mkfifo(path, 0600) == 0; }) << 1
        << EntryState::Invalid << notRegular;
    QTest::newRow("a folder under an image's name")
        << replaceBy("sthle022-sttlp010", [](const QByteArray &path) { return ::mkdir(path, 0700) == 0; }) << 1
        << EntryState::Invalid << notRegular;
    // stat follows the link and sees the character device, so the image counts as present and not
    // as missing.
    QTest::newRow("a device under an image's name")
        << replaceBy("sthle022-sttlp010", [](const QByteArray &path) { return ::symlink("/dev/null", path) == 0; }) << 1
        << EntryState::Invalid << notRegular;
    QTest::newRow("a socket under an image's name") << replaceBy("sthle022-sttlp010", [](const QByteArray &path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path as long as sun_path would leave no room for the terminating zero. Returning false
        // then fails the row in replaceBy.
        if (size_t(path.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding is what creates the socket file. It stays in the folder after the descriptor is
        // closed, so the test finds a socket there that nobody listens on.
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }) << 1 << EntryState::Invalid << notRegular;
    // Known to be wrong by its length alone; reading it would take more memory than there is.
    QTest::newRow("a 64 GiB sparse variant image")
        << replaceBy("sthle022-sttlp010",
                     [](const QByteArray &path) { return safefile::testing::makeSparseFile(QFile::decodeName(path)); })
        << 1 << EntryState::Invalid
        << "The variant image \"sthle022-sttlp010\" is 68719476736 bytes long instead of 10626.";
    // 64 GiB is 64 * 1024 * 1024 * 1024 = 68719476736 bytes, more than 32 bits can hold, so the
    // message also shows that the length is not truncated. One entry is lost because
    // sthle022-sttlp010 alone uses this main image.
    QTest::newRow("a 64 GiB sparse main image") << replaceBy("sttlp010", [](const QByteArray &path) {
        return safefile::testing::makeSparseFile(QFile::decodeName(path));
    }) << 1 << EntryState::Invalid << "The main image \"sttlp010\" is 68719476736 bytes long instead of 96060.";
    // The folder itself stays, so it is no folder problem; instead the entry reports both of its
    // images, the variant image first.
    QTest::newRow("empty folder") << FolderChange([](const QString &folder) {
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::remove(folder + u'/' + name));
    }) << MapCatalogue::kEntryCount
                                  << EntryState::Missing
                                  << "The variant image \"sthle022-sttlp010\" is missing from the folder \"%1\". "
                                     "The main image \"sttlp010\" is missing from the folder \"%1\".";
}

// Writes a complete set into a fresh folder, applies the row's change and checks what ImageLibrary
// makes of it. The expected messages name the folder alone, which relies on this program carrying
// no built-in images.
void TestCatalogueImages::readsImageFolder()
{
    QFETCH(FolderChange, change);
    QFETCH(int, unavailable);
    QFETCH(EntryState, state);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(SyntheticImages::writeSet(dir.path()), QString());
    if (change)
        change(dir.path());
    // A QVERIFY that fails inside a change leaves just that lambda, so the failure has to be
    // picked up here or the test would go on with a half-changed folder.
    if (QTest::currentTestFailed())
        return;

    const ImageLibrary library(dir.path());
    QCOMPARE(library.folderProblem(), QString());
    const CatalogueImages &images = library.images();
    QCOMPARE(images.unavailableCount(), unavailable);
    const int entry = indexOf("sthle022-sttlp010");
    QCOMPARE(images.state(entry), state);
    // Calling arg on a text without "%1" would print a Qt warning, so texts without it are used
    // directly.
    QCOMPARE(images.problem(entry), problem.contains(QStringLiteral("%1")) ? problem.arg(dir.path()) : problem);
    // A map can be built exactly when there is no problem to report, and that includes test data.
    QCOMPARE(images.buildMap(entry).has_value(), problem.isEmpty());
    // An entry sharing neither image stays available whenever the folder holds images.
    QCOMPARE(images.isAvailable(indexOf("svloj002-svtnp006")), unavailable < MapCatalogue::kEntryCount);
}

void TestCatalogueImages::refusesUnusableFolder_data()
{
    QTest::addColumn<QString>("name"); // inside a scratch folder
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<QString>("problem");
    QTest::newRow("does not exist") << "gone" << false << "The image folder \"%1\" does not exist.";
    QTest::newRow("a file") << "images" << true << "The image folder \"%1\" is not a folder.";
}

// An unusable folder is reported through folderProblem and then left out as a source.
void TestCatalogueImages::refusesUnusableFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, isFile);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString folder = dir.filePath(name);
    // The file is created empty and closed at the end of this block. In the other row nothing is
    // created, so the path does not exist.
    if (isFile) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const ImageLibrary library(folder);
    QCOMPARE(library.folderProblem(), problem.arg(folder));
    QCOMPARE(library.images().unavailableCount(), MapCatalogue::kEntryCount);
    // The messages speak of the program and not of the folder, because the library falls back to
    // the built-in images, of which this test has none.
    QCOMPARE(library.images().problem(0),
             QStringLiteral("The variant image \"svdxe003-svtnp003\" is missing from this program. "
                            "The main image \"svtnp003\" is missing from this program."));
}

// A relative folder is kept, and remembered, as an absolute one, so a later
// run started elsewhere finds it again.
void TestCatalogueImages::remembersAbsoluteFolder()
{
    QTemporaryDir dir;
    QCOMPARE(SyntheticImages::writeSet(dir.filePath(QStringLiteral("set"))), QString());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // Both the library and the remembered path have to be made absolute while the scratch folder
    // is current; the ".." part checks that such steps are accepted.
    const ImageLibrary library(QStringLiteral("set/../set"));
    rememberImageFolder(QStringLiteral("set"));
    // Going back before the checks means a path kept as plain "set" would no longer lead to the
    // images' folder.
    QVERIFY(QDir::setCurrent(previous));

    // Both sides are compared in canonical form because the temporary folder may itself be reached
    // through a symbolic link.
    const QString absolute = QDir(dir.path()).canonicalPath() + QStringLiteral("/set");
    QCOMPARE(QDir(library.folder()).canonicalPath(), absolute);
    QCOMPARE(library.images().unavailableCount(), 0);
    QCOMPARE(QDir(rememberedImageFolder()).canonicalPath(), absolute);
    // Checked separately, since canonicalPath would also turn a relative path into an absolute one
    // and hide the difference.
    QVERIFY(QDir::isAbsolutePath(rememberedImageFolder()));
}

// Each row damages one image of sthle022-sttlp010 in memory. An empty Damage stands for removing
// the image.
void TestCatalogueImages::refusesBadImage_data()
{
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("problem");

    const auto poke = [](int offset, char value) { return Damage([=](QByteArray &image) { image[offset] = value; }); };
    const QString variant = QStringLiteral("The variant image \"sthle022-sttlp010\" ");
    const QString main = QStringLiteral("The main image \"sttlp010\" ");

    QTest::newRow("variant missing") << "sthle022-sttlp010" << Damage()
                                     << variant + "is missing from the test's images.";
    QTest::newRow("variant one byte short") << "sthle022-sttlp010" << Damage([](QByteArray &image) { image.chop(1); })
                                            << variant + "is 10625 bytes long instead of 10626.";
    QTest::newRow("variant empty") << "sthle022-sttlp010" << Damage([](QByteArray &image) { image.clear(); })
                                   << variant + "is 0 bytes long instead of 10626.";
    // The first two bytes hold the length without themselves, high byte first: 10626 - 2 = 10624 =
    // 0x2980. Setting byte 1 to 0x81 makes it 0x2981, which is 10625.
    QTest::newRow("variant count wrong") << "sthle022-sttlp010" << poke(1, char(0x81))
                                         << variant + "gives 10625 as its length in bytes 0-1 instead of 10624.";
    // Both entries have variant images of 10626 bytes, so the length cannot tell them apart and
    // the name has to. It is stored without the hyphen, 16 characters in all.
    QTest::newRow("variant of another entry")
        << "sthle022-sttlp010" << Damage([](QByteArray &image) { image.replace(2, 16, "sthle022sttlp009"); })
        << variant + "carries the name \"sthle022sttlp009\" in bytes 2-17 instead of \"sthle022sttlp010\".";
    // The zero byte must appear as the visible text \x00 in the message instead of ending or
    // garbling it.
    QTest::newRow("variant name unprintable")
        << "sthle022-sttlp010" << poke(2, '\0')
        << variant + "carries the name \"\\x00thle022sttlp010\" in bytes 2-17 instead of \"sthle022sttlp010\".";
    // This changes the second byte of the pair, while the row for the main image changes the
    // first, so between them both positions are tried.
    QTest::newRow("variant already marked")
        << "sthle022-sttlp010" << poke(19, char(0xA5)) << variant + "does not hold 0xFF 0xFF in bytes 18-19.";
    QTest::newRow("main missing") << "sttlp010" << Damage() << main + "is missing from the test's images.";
    QTest::newRow("main one byte too long") << "sttlp010" << Damage([](QByteArray &image) { image.append('x'); })
                                            << main + "is 96061 bytes long instead of 96060.";
    // The letters are right but the code is written twice in a row, where the image needs each
    // character doubled.
    QTest::newRow("main code not doubled")
        << "sttlp010" << Damage([](QByteArray &image) { image.replace(1024, 16, "sttlp010sttlp010"); })
        << main + "carries \"sttlp010sttlp010\" in bytes 1024-1039 instead of \"ssttttllpp001100\".";
    QTest::newRow("main already marked") << "sttlp010" << poke(1040, char(0x5A))
                                         << main + "does not hold 0xFF 0xFF in bytes 1040-1041.";
}

void TestCatalogueImages::refusesBadImage()
{
    QFETCH(QString, imageName);
    QFETCH(Damage, damage);
    QFETCH(QString, problem);

    MemoryImageSource source;
    // operator[] gives a reference into the hash, so damage changes the stored image itself.
    if (damage)
        damage(source.m_images[imageName]);
    else
        source.m_images.remove(imageName);
    const CatalogueImages images(source);

    const int entry = indexOf("sthle022-sttlp010");
    // The entry needs both images, so damage to either one is enough to block it.
    QVERIFY(!images.isAvailable(entry));
    QCOMPARE(images.problem(entry), problem);
    QVERIFY(!images.buildMap(entry).has_value());
    // Its neighbours in the catalogue, sharing neither image, stay available.
    QVERIFY(images.isAvailable(indexOf("sthle022-sttlp009")));
    QVERIFY(images.isAvailable(indexOf("svloj002-svtnp006")));
}

void TestCatalogueImages::missingMainImageBlocksEveryEntryUsingIt()
{
    MemoryImageSource source;
    source.m_images.remove(QStringLiteral("svtnp003"));
    // Removing a variant image as well gives one entry with two faults, for the joined message
    // checked at the end. It adds no further unavailable entry, as this one already lost its main
    // image.
    source.m_images.remove(QStringLiteral("svdxe003-svtnp003"));
    const CatalogueImages images(source);

    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        // The expected result is worked out from the entry names, so the test keeps fitting when
        // the catalogue grows.
        const bool usesImage = MapCatalogue::mainImageCodeOf(MapCatalogue::entries().at(i)) == "svtnp003";
        QCOMPARE(images.isAvailable(i), !usesImage);
    }
    QCOMPARE(images.problem(indexOf("svdxe003-svtnp003")),
             QStringLiteral("The variant image \"svdxe003-svtnp003\" is missing from the test's images. "
                            "The main image \"svtnp003\" is missing from the test's images."));
}

void TestCatalogueImages::rejectsIndexOutsideCatalogue()
{
    const CatalogueImages images{MemoryImageSource()};
    // The two nearest invalid indices: one below the first entry, which indexOf also returns for
    // an unknown name, and one past the last.
    for (int index : {-1, MapCatalogue::kEntryCount}) {
        QVERIFY(!images.isAvailable(index));
        QVERIFY(!images.problem(index).isEmpty());
        QVERIFY(!images.buildMap(index).has_value());
    }
}

// The mark is what the generator writes and nothing else: a real image, a
// generator's image with one byte of the mark changed, or one too short to
// hold it, is no test data.
void TestCatalogueImages::recognisesSyntheticMark_data()
{
    QTest::addColumn<Damage>("variantChange");
    QTest::addColumn<Damage>("mainChange");
    QTest::addColumn<bool>("variantMarked");
    QTest::addColumn<bool>("mainMarked");

    const auto unmark = [](int offset) {
        // Changing the last byte of the mark makes sure the whole text is compared and not just
        // its beginning.
        return Damage([=](QByteArray &image) { image[offset + SyntheticMark::kLength - 1] = 'x'; });
    };
    // A function that does nothing, not an empty Damage: recognisesSyntheticMark calls both
    // changes without testing them, and calling an empty std::function throws.
    const Damage keep = [](QByteArray &) {};
    QTest::newRow("both from the generator") << keep << keep << true << true;
    QTest::newRow("variant mark changed") << unmark(SyntheticMark::kVariantOffset) << keep << false << true;
    QTest::newRow("main mark changed") << keep << unmark(SyntheticMark::kMainOffset) << true << false;
    QTest::newRow("neither marked") << unmark(SyntheticMark::kVariantOffset) << unmark(SyntheticMark::kMainOffset)
                                    << false << false;
    // Inserting a byte moves the mark by one, and chop drops the last byte, so the length stays
    // 10626 and the image is still accepted.
    QTest::newRow("mark one byte late") << Damage([](QByteArray &image) {
        image.insert(SyntheticMark::kVariantOffset, 'x').chop(1);
    }) << keep << false << true;
}

void TestCatalogueImages::recognisesSyntheticMark()
{
    QFETCH(Damage, variantChange);
    QFETCH(Damage, mainChange);
    QFETCH(bool, variantMarked);
    QFETCH(bool, mainMarked);
    MemoryImageSource source;
    variantChange(source.m_images[QStringLiteral("sthle022-sttlp010")]);
    mainChange(source.m_images[QStringLiteral("sttlp010")]);

    // The mark is checked on the raw bytes first and then through the entry's state, so a failure
    // shows which of the two is wrong.
    QCOMPARE(SyntheticMark::inVariantImage(source.m_images.value(QStringLiteral("sthle022-sttlp010"))), variantMarked);
    QCOMPARE(SyntheticMark::inMainImage(source.m_images.value(QStringLiteral("sttlp010"))), mainMarked);
    const CatalogueImages images(source);
    const int entry = indexOf("sthle022-sttlp010");
    // Losing the mark must not make an image invalid; it just stops counting as test data.
    QVERIFY2(images.isAvailable(entry), qPrintable(images.problem(entry)));
    // One marked image is enough to make the entry TestData. Valid needs both images to be
    // unmarked.
    QCOMPARE(images.state(entry), variantMarked || mainMarked ? EntryState::TestData : EntryState::Valid);
}

void TestCatalogueImages::recognisesNoMarkInShortImages()
{
    // One byte too short for the mark to fit, so the length test has to refuse it before the bytes
    // are compared.
    QVERIFY(
        !SyntheticMark::inVariantImage(QByteArray(SyntheticMark::kVariantOffset + SyntheticMark::kLength - 1, 'S')));
    QVERIFY(!SyntheticMark::inMainImage(QByteArray()));
    // An image of exactly the mark's length is accepted, the other side of the limit. This works
    // because the main mark starts at offset 0; were kMainOffset moved, the array would have to
    // grow with it.
    QByteArray justLongEnough(SyntheticMark::kLength, 'x');
    justLongEnough.replace(0, SyntheticMark::kLength, SyntheticMark::kText);
    QVERIFY(SyntheticMark::inMainImage(justLongEnough));
}

QTEST_GUILESS_MAIN(TestCatalogueImages)
#include "tst_catalogueimages.moc"
