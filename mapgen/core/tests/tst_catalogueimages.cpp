// Checking the calibration images at start: a missing or corrupt image makes its entries unavailable and says why.
#include "mapforge_core/CatalogueImages.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_synth/SyntheticImages.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace mapforge;

namespace {

// Images handed in by the test, keyed by entry name or main-image code.
class MemoryImageSource : public ImageSource {
public:
    MemoryImageSource()
    {
        for (const CatalogueEntry &entry : MapCatalogue::entries())
            m_images.insert(QString::fromLatin1(entry.name), SyntheticImages::variantImage(entry));
        for (const MainImageInfo &info : MapCatalogue::mainImages())
            m_images.insert(QString::fromLatin1(info.code), SyntheticImages::mainImage(info));
    }

    std::optional<QByteArray> image(const QString &name) const override
    {
        if (!m_images.contains(name))
            return std::nullopt;
        return m_images.value(name);
    }

    QHash<QString, QByteArray> m_images;
};

using Damage = std::function<void(QByteArray &)>;

int indexOf(const char *name)
{
    return MapCatalogue::findEntry(QLatin1StringView(name)).value_or(-1);
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestCatalogueImages : public QObject {
    Q_OBJECT

private slots:
    void acceptsCompleteSet();
    void readsFolder();
    void refusesBadImage_data();
    void refusesBadImage();
    void missingMainImageBlocksEveryEntryUsingIt();
    void rejectsIndexOutsideCatalogue();
};

void TestCatalogueImages::acceptsCompleteSet()
{
    const CatalogueImages images{MemoryImageSource()};
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        QVERIFY2(images.isAvailable(i), qPrintable(images.problem(i)));
        QCOMPARE(images.buildMap(i)->proposedName, QString::fromLatin1(MapCatalogue::entries().at(i).name) + ".map");
    }
}

void TestCatalogueImages::readsFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(SyntheticImages::writeSet(dir.path()), QString());
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("svtnp005"))));

    const CatalogueImages images{FolderImageSource(dir.path())};
    QVERIFY(images.isAvailable(indexOf("sthde021-sttdp009")));
    QVERIFY(!images.isAvailable(indexOf("svdxe008-svtnp005")));
    QCOMPARE(images.problem(indexOf("svdxe008-svtnp005")),
             QStringLiteral("The main image \"svtnp005\" is not built into this program."));
}

void TestCatalogueImages::refusesBadImage_data()
{
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("problem");

    const auto poke = [](int offset, char value) { return Damage([=](QByteArray &image) { image[offset] = value; }); };
    const QString variant = QStringLiteral("The variant image \"sthle022-sttlp010\" ");
    const QString main = QStringLiteral("The main image \"sttlp010\" ");

    QTest::newRow("variant missing") << "sthle022-sttlp010" << Damage() << variant + "is not built into this program.";
    QTest::newRow("variant one byte short") << "sthle022-sttlp010" << Damage([](QByteArray &image) { image.chop(1); })
                                            << variant + "is 10625 bytes long instead of 10626.";
    QTest::newRow("variant empty") << "sthle022-sttlp010" << Damage([](QByteArray &image) { image.clear(); })
                                   << variant + "is 0 bytes long instead of 10626.";
    QTest::newRow("variant count wrong") << "sthle022-sttlp010" << poke(1, char(0x81))
                                         << variant + "gives 10625 as its length in bytes 0-1 instead of 10624.";
    QTest::newRow("variant of another entry")
        << "sthle022-sttlp010" << Damage([](QByteArray &image) { image.replace(2, 16, "sthle022sttlp009"); })
        << variant + "carries the name \"sthle022sttlp009\" in bytes 2-17 instead of \"sthle022sttlp010\".";
    QTest::newRow("variant name unprintable")
        << "sthle022-sttlp010" << poke(2, '\0')
        << variant + "carries the name \"\\x00thle022sttlp010\" in bytes 2-17 instead of \"sthle022sttlp010\".";
    QTest::newRow("variant already marked")
        << "sthle022-sttlp010" << poke(19, char(0xA5)) << variant + "does not hold 0xFF 0xFF in bytes 18-19.";
    QTest::newRow("main missing") << "sttlp010" << Damage() << main + "is not built into this program.";
    QTest::newRow("main one byte too long") << "sttlp010" << Damage([](QByteArray &image) { image.append('x'); })
                                            << main + "is 96061 bytes long instead of 96060.";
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
    if (damage)
        damage(source.m_images[imageName]);
    else
        source.m_images.remove(imageName);
    const CatalogueImages images(source);

    const int entry = indexOf("sthle022-sttlp010");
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
    source.m_images.remove(QStringLiteral("svdxe003-svtnp003"));
    const CatalogueImages images(source);

    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        const bool usesImage = MapCatalogue::mainImageCodeOf(MapCatalogue::entries().at(i)) == "svtnp003";
        QCOMPARE(images.isAvailable(i), !usesImage);
    }
    QCOMPARE(images.problem(indexOf("svdxe003-svtnp003")),
             QStringLiteral("The variant image \"svdxe003-svtnp003\" is not built into this program. "
                            "The main image \"svtnp003\" is not built into this program."));
}

void TestCatalogueImages::rejectsIndexOutsideCatalogue()
{
    const CatalogueImages images{MemoryImageSource()};
    for (int index : {-1, MapCatalogue::kEntryCount}) {
        QVERIFY(!images.isAvailable(index));
        QVERIFY(!images.problem(index).isEmpty());
        QVERIFY(!images.buildMap(index).has_value());
    }
}

QTEST_GUILESS_MAIN(TestCatalogueImages)
#include "tst_catalogueimages.moc"
