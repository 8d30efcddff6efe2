/*
 * Turns checked catalogue images into the text and files of command-line use. The listing takes
 * its descriptive fields from the selection rule and its last field from the image state. Writing
 * goes from name to index to map to saved file, and stops with a sentence at the first step that
 * fails.
 */
#include "mapforge_core/EntryCommands.h"

#include "mapforge_core/MapFileSaver.h"
#include "mapforge_core/SelectionRule.h"

#include <QStringList>

namespace mapforge {

QString entryStateName(EntryState state)
{
    switch (state) {
    case EntryState::Valid:
        return QStringLiteral("valid");
    case EntryState::TestData:
        return QStringLiteral("test data");
    case EntryState::Missing:
        return QStringLiteral("missing");
    case EntryState::Invalid:
        return QStringLiteral("invalid");
    }
    // Reached only by a value outside the four enumerators; without a default label a compiler can
    // warn when a new state is not handled.
    return {};
}

QString catalogueListing(const CatalogueImages &images)
{
    QString listing;
    const auto &entries = MapCatalogue::entries();
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        const SelectionDetails details = applySelectionRule(QString::fromLatin1(entries[i].name));
        // An empty field still keeps its tab, so each line has seven fields and the state stays in
        // the last one.
        listing += QStringList{details.entryName,
                               details.partNumber,
                               details.date,
                               details.vehicle,
                               details.gearBox,
                               details.market,
                               entryStateName(images.state(i))}
                       .join(u'\t');
        listing += u'\n';
    }
    return listing;
}

EntryWriteResult writeEntryMap(const CatalogueImages &images, const QString &entryName, const QString &path)
{
    const std::optional<int> index = MapCatalogue::findEntry(entryName);
    if (!index) {
        return {QStringLiteral(
                    "No map file was written: \"%1\" is not in the catalogue (mapforge --list shows its entries).")
                    .arg(entryName)};
    }
    const std::optional<MapFile> map = images.buildMap(*index);
    // Only a missing image gets the hint about --images; a damaged one falls through to the plain
    // message below.
    if (!map && images.state(*index) == EntryState::Missing) {
        return {QStringLiteral("No map file was written for %1. %2 Give the folder that holds the calibration images "
                               "with --images DIR.")
                    .arg(entryName, images.problem(*index))};
    }
    if (!map)
        return {QStringLiteral("No map file was written for %1. %2").arg(entryName, images.problem(*index))};
    // An empty string from saveMapFile() means success and becomes the empty failure. testData
    // follows the image state even when the save fails, so failure has to be looked at first.
    return {saveMapFile(path, map->bytes), images.state(*index) == EntryState::TestData};
}

} // namespace mapforge
