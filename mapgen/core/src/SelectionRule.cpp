/*
 * Derives the details of a selected row from the letters of its variant code, then completes them
 * from the catalogue. The letters alone decide gearbox, vehicle and market, so these are filled in
 * even for a row the catalogue does not hold; part number and date need a match.
 */
#include "mapforge_core/SelectionRule.h"

#include "mapforge_core/MapCatalogue.h"

namespace mapforge {

namespace {

QChar charAt(const QString &text, qsizetype index)
{
    // A null character matches no letter, so a text that is too short ends in the fallback names.
    return index < text.size() ? text.at(index) : QChar();
}

QString gearBoxFor(QChar letter)
{
    if (letter == u't' || letter == u'v')
        return QStringLiteral("MANUAL");
    if (letter == u'u' || letter == u'w')
        return QStringLiteral("AUTO");
    return QStringLiteral("UNKNOWN");
}

QString vehicleFor(QChar body, QChar wheelbase)
{
    if (body == u'd')
        return QStringLiteral("DISCO");
    if (body == u'l') {
        if (wheelbase == u'n')
            return QStringLiteral("DEF-90");
        if (wheelbase == u'o')
            return QStringLiteral("DEF-110");
    }
    return QStringLiteral("UNKNOWN");
}

QString marketFor(QChar letter)
{
    if (letter == u'e')
        return QStringLiteral("EUROPE");
    if (letter == u'j')
        return QStringLiteral("JAPAN");
    if (letter == u'k')
        return QStringLiteral("KOREA");
    if (letter == u'r')
        return QStringLiteral("REST OF THE WORLD");
    // Spelt unlike the other two fallbacks on purpose: users know this text.
    return QStringLiteral("UNCKNOWN");
}

} // namespace

SelectionDetails applySelectionRule(const QString &rowText)
{
    const QString variantCode = rowText.left(MapCatalogue::kCodeLength);
    SelectionDetails details;
    // "svlne004" gives v, l, n and e: MANUAL, DEF-90 and EUROPE. "suhde036" gives AUTO, an UNKNOWN
    // vehicle because of its h, and EUROPE.
    details.gearBox = gearBoxFor(charAt(variantCode, 1));
    details.vehicle = vehicleFor(charAt(variantCode, 2), charAt(variantCode, 3));
    details.market = marketFor(charAt(variantCode, 4));
    // The character between the codes is skipped unchecked, and text after the second code is
    // ignored.
    details.mainImageCode = rowText.mid(MapCatalogue::kCodeLength + 1, MapCatalogue::kCodeLength);
    details.entryName = variantCode + u'-' + details.mainImageCode;
    details.entryIndex = MapCatalogue::findEntry(details.entryName);
    if (details.entryIndex) {
        const CatalogueEntry &entry = MapCatalogue::entries().at(*details.entryIndex);
        details.partNumber = QString::fromLatin1(entry.partNumber);
        details.date = QString::fromLatin1(entry.date);
    }
    return details;
}

} // namespace mapforge
