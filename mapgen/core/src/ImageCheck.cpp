/*
 * Compares images with what the catalogue says about them and words the first mismatch as a
 * sentence, an empty string meaning a match. Both content checks go in the same order: size,
 * identifying fields, then the free mark slot. The size comes first because the later steps read
 * at fixed offsets.
 */
#include "mapforge_core/ImageCheck.h"

#include "mapforge_core/MapLayout.h"

namespace mapforge {

namespace {

// Shows image bytes that should be text, with anything unprintable as \xNN.
QString printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as negative. As
        // unsigned, 0xFF is shown as \xff and 0x0A as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// Reads two bytes at offset, so the caller must have checked the image's size before. The slot has
// to be still unused because the map's mark is written over it later.
bool holdsFreeMarkSlot(const QByteArray &image, int offset)
{
    return static_cast<unsigned char>(image.at(offset)) == MapLayout::kFill
           && static_cast<unsigned char>(image.at(offset + 1)) == MapLayout::kFill;
}

QString sizeProblem(const QString &what, qint64 size, int expected)
{
    if (size == expected)
        return {};
    // All texts go into one arg() call, which fills the placeholders in a single pass, so a
    // percent sign with a digit inside an inserted text is not taken for a placeholder.
    return QStringLiteral("The %1 is %2 bytes long instead of %3.")
        .arg(what, QString::number(size), QString::number(expected));
}

QString variantName(const CatalogueEntry &entry)
{
    return QStringLiteral("variant image \"%1\"").arg(QLatin1StringView(entry.name));
}

QString mainName(const MainImageInfo &info)
{
    return QStringLiteral("main image \"%1\"").arg(QLatin1StringView(info.code));
}

} // namespace

QString variantImageSizeProblem(const CatalogueEntry &entry, qint64 size)
{
    return sizeProblem(variantName(entry), size, entry.variantImageSize);
}

QString mainImageSizeProblem(const MainImageInfo &info, qint64 size)
{
    return sizeProblem(mainName(info), size, info.size);
}

QString variantImageProblem(const CatalogueEntry &entry, const QByteArray &image)
{
    const QString what = variantName(entry);
    if (QString problem = variantImageSizeProblem(entry, image.size()); !problem.isEmpty())
        return problem;

    // The length is big-endian and does not count its own two bytes: a 16380-byte image must begin
    // with 0x3F 0xFA, which is 16378. Without the casts a signed low byte such as 0xFA would
    // extend into the high bits and spoil the result.
    const int count = (static_cast<unsigned char>(image.at(MapLayout::kVariantCountOffset)) << 8)
                      | static_cast<unsigned char>(image.at(MapLayout::kVariantCountOffset + 1));
    if (count != entry.variantImageSize - 2) {
        return QStringLiteral("The %1 gives %2 as its length in bytes 0-1 instead of %3.")
            .arg(what, QString::number(count), QString::number(entry.variantImageSize - 2));
    }

    // The image stores the name without its hyphen. Removing the one character at index 8 turns
    // the 17 characters of an entry name into the 16 compared here.
    const QByteArray expectedName = QByteArray(entry.name).remove(MapCatalogue::kCodeLength, 1);
    const QByteArray name = image.mid(MapLayout::kVariantNameOffset, MapLayout::kVariantNameLength);
    if (name != expectedName) {
        return QStringLiteral("The %1 carries the name \"%2\" in bytes 2-17 instead of \"%3\".")
            .arg(what, printable(name), QString::fromLatin1(expectedName));
    }
    // The variant's slot directly follows the name, at 2 + 16 = 18.
    if (!holdsFreeMarkSlot(image, MapLayout::kVariantMarkOffset))
        return QStringLiteral("The %1 does not hold 0xFF 0xFF in bytes 18-19.").arg(what);
    return {};
}

QString mainImageProblem(const MainImageInfo &info, const QByteArray &image)
{
    const QString what = mainName(info);
    if (QString problem = mainImageSizeProblem(info, image.size()); !problem.isEmpty())
        return problem;

    // Each character is appended twice, so a code starting with "AB1" is expected as "AABB11" and
    // eight characters fill the 16 bytes read below.
    QByteArray expectedCode;
    for (const char c : QByteArray(info.code))
        expectedCode.append(c).append(c);
    const QByteArray code = image.mid(MapLayout::kMainCodeOffset, MapLayout::kMainCodeLength);
    // The found bytes go through printable() because a wrong image may hold anything here, while
    // the expected code comes from the catalogue and is shown as it is.
    if (code != expectedCode) {
        return QStringLiteral("The %1 carries \"%2\" in bytes 1024-1039 instead of \"%3\".")
            .arg(what, printable(code), QString::fromLatin1(expectedCode));
    }
    if (!holdsFreeMarkSlot(image, MapLayout::kMainMarkOffset))
        return QStringLiteral("The %1 does not hold 0xFF 0xFF in bytes 1040-1041.").arg(what);
    return {};
}

} // namespace mapforge
