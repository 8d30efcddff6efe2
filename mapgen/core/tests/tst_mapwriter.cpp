// The map file writer: layout, fill, marks, checksum and proposed name of the 118798 bytes built from two images.
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapWriter.h"
#include "mapforge_synth/SyntheticImages.h"

#include <QTest>

using namespace mapforge;

// Builds map files from patterned or catalogue-shaped images and checks the result down to single
// bytes. Each test slot stands alone: it makes its own images, passes them to buildMapFile and
// inspects the returned bytes or the proposed name, while the slots ending in _data supply the
// rows for the slot of the same stem. Offsets are written out as plain numbers instead of being
// taken from the writer, so a layout change has to be repeated here. In these numbers the main
// image starts at 9, the variant image at 102416 and the checksum at 118796.
class TestMapWriter : public QObject {
    Q_OBJECT

private slots:
    void laysOutImages_data();
    void laysOutImages();
    void repeatsExactly();
    void cutsOversizedImages();
    void proposesEntryName_data();
    void proposesEntryName();
    void readsFirstOfEachDoubledCharacter();
    void proposesNothingForPartialMap();
};

namespace {

// Goes through unsigned char because plain char may be signed: 0xFF would then be -1 and widen to
// a huge unsigned value. The offset must lie inside bytes.
unsigned byteAt(const QByteArray &bytes, int offset)
{
    return static_cast<unsigned char>(bytes.at(offset));
}

// True when every byte in [from, to) is 0xFF, apart from the two bytes of a
// mark at markOffset; reports the first other byte.
bool allFillBesideMark(const QByteArray &bytes, int from, int to, int markOffset)
{
    // An empty range passes at once, as happens when an image fills its area: 9 + 102400 makes
    // from equal to 102409. A markOffset of -2 excuses no byte, since neither -2 nor -1 is an
    // index in the range.
    for (int i = from; i < to; ++i) {
        if (i != markOffset && i != markOffset + 1 && byteAt(bytes, i) != 0xFF) {
            qWarning("byte %d is 0x%02x, not 0xFF", i, byteAt(bytes, i));
            return false;
        }
    }
    return true;
}

// Distinct bytes in every position so a shifted or truncated copy shows.
QByteArray countingImage(int size, int seed)
{
    // The values step by 7 modulo 251, so neighbours differ and 0xFF never occurs: image bytes
    // cannot pass for fill. Seed 3 gives 3, 10, 17 and so on, wrapping to 4 at position 36. The
    // loop sets every byte of the uninitialised array.
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * 7 + seed) % 251);
    return image;
}

} // namespace

void TestMapWriter::laysOutImages_data()
{
    QTest::addColumn<int>("mainSize");
    QTest::addColumn<int>("variantSize");
    QTest::newRow("largest main, largest variant") << 100916 << 16346;
    QTest::newRow("smallest main, middle variant") << 95188 << 10778;
    QTest::newRow("middle main, smallest variant") << 96060 << 10626;
    QTest::newRow("images filling their areas") << 102400 << 16380;
    // Even without images the map keeps its full size, and the marks and checksum are expected at
    // their usual offsets.
    QTest::newRow("no images at all") << 0 << 0;
}

void TestMapWriter::laysOutImages()
{
    QFETCH(int, mainSize);
    QFETCH(int, variantSize);
    const QByteArray mainImage = countingImage(mainSize, 3);
    const QByteArray variantImage = countingImage(variantSize, 11);
    const QByteArray map = buildMapFile(mainImage, variantImage).bytes;

    QCOMPARE(map.size(), 118798);
    QCOMPARE(map.first(9), QByteArray::fromHex("5444356d6170019010"));

    // The marks overwrite bytes 1040-1041 of the main image and 18-19 of the
    // variant image; everything else is copied unchanged.
    QByteArray expectedMain = mainImage;
    QByteArray expectedVariant = variantImage;
    // An empty image has no bytes to patch; its mark then stands in the fill and is checked by
    // offset further down.
    if (mainSize >= 1042)
        expectedMain.replace(1040, 2, QByteArray::fromHex("5aa5"));
    if (variantSize >= 20)
        expectedVariant.replace(18, 2, QByteArray::fromHex("5aa5"));
    QCOMPARE(map.mid(9, mainSize), expectedMain);
    QCOMPARE(map.mid(102416, variantSize), expectedVariant);

    QVERIFY(allFillBesideMark(map, 9 + mainSize, 102409, 1049));
    QVERIFY(allFillBesideMark(map, 102409, 102416, -2));
    QVERIFY(allFillBesideMark(map, 102416 + variantSize, 118796, 102434));

    QCOMPARE(byteAt(map, 1049), 0x5Au);
    QCOMPARE(byteAt(map, 1050), 0xA5u);
    QCOMPARE(byteAt(map, 102434), 0x5Au);
    QCOMPARE(byteAt(map, 102435), 0xA5u);

    // The checksum covers header, images, fill and marks, but not its own two bytes. Only the low
    // 16 bits are kept, high byte first: a sum of 0x12345 is stored as 0x23 0x45.
    unsigned sum = 0;
    for (int i = 0; i < 118796; ++i)
        sum += byteAt(map, i);
    QCOMPARE(byteAt(map, 118796) * 256 + byteAt(map, 118797), sum % 65536);
}

void TestMapWriter::repeatsExactly()
{
    const QByteArray mainImage = countingImage(100284, 5);
    const QByteArray variantImage = countingImage(16346, 9);
    const MapFile first = buildMapFile(mainImage, variantImage);
    // A different map built in between would expose state carried over from one call to the next.
    buildMapFile(countingImage(95188, 1), countingImage(10626, 2));
    const MapFile second = buildMapFile(mainImage, variantImage);
    QCOMPARE(second.bytes, first.bytes);
    QCOMPARE(second.proposedName, first.proposedName);
}

void TestMapWriter::cutsOversizedImages()
{
    const QByteArray map = buildMapFile(countingImage(102400 + 500, 4), countingImage(16380 + 500, 8)).bytes;
    QCOMPARE(map.size(), 118798);
    // The pattern depends only on position and seed, so the kept part of the longer image equals a
    // fresh image of the area's size. These last ten bytes lie clear of the marks and need no
    // patching.
    QCOMPARE(map.mid(9 + 102390, 10), countingImage(102400, 4).last(10));
    QVERIFY(allFillBesideMark(map, 102409, 102416, -2));
    QCOMPARE(map.mid(102416 + 16370, 10), countingImage(16380, 8).last(10));
}

void TestMapWriter::proposesEntryName_data()
{
    QTest::addColumn<int>("entryIndex");
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i)
        QTest::newRow(MapCatalogue::entries().at(i).name) << i;
}

void TestMapWriter::proposesEntryName()
{
    QFETCH(int, entryIndex);
    const CatalogueEntry &entry = MapCatalogue::entries().at(entryIndex);
    const std::optional<int> mainIndex = MapCatalogue::findMainImage(MapCatalogue::mainImageCodeOf(entry));
    QVERIFY(mainIndex.has_value());
    const MapFile map = buildMapFile(SyntheticImages::mainImage(MapCatalogue::mainImages().at(*mainIndex)),
                                     SyntheticImages::variantImage(entry));
    QCOMPARE(map.proposedName, QString::fromLatin1(entry.name) + QStringLiteral(".map"));
    // Works the name out again from the finished bytes, so the marks written over the images must
    // not damage the name fields.
    QCOMPARE(proposedMapFileName(map.bytes), map.proposedName);
}

// The pairs of a catalogue image never differ; these do, to tell which half is read.
void TestMapWriter::readsFirstOfEachDoubledCharacter()
{
    QByteArray map = buildMapFile(countingImage(95188, 1), countingImage(10626, 2)).bytes;
    // Offset 1033 is byte 1024 of the main image, and the 16 bytes end just before the mark at
    // 1049. The first of each pair spells svtnp003, the second would give ABCDEFGH. Both
    // replacements keep the length, so later offsets stay valid.
    map.replace(1033, 16, "sAvBtCnDpE0F0G3H");
    map.replace(102418, 8, "svdxe003");
    QCOMPARE(proposedMapFileName(map), QStringLiteral("svdxe003-svtnp003.map"));
}

void TestMapWriter::proposesNothingForPartialMap()
{
    const QByteArray map = buildMapFile(countingImage(95188, 1), countingImage(10626, 2)).bytes;
    // One byte short of a full map is already enough to get no name.
    QCOMPARE(proposedMapFileName(map.first(118797)), QString());
    QCOMPARE(proposedMapFileName(QByteArray()), QString());
}

QTEST_GUILESS_MAIN(TestMapWriter)
#include "tst_mapwriter.moc"
