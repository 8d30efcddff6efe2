#pragma once

#include <QString>

#include <optional>

namespace mapforge {

// What the window shows for a selected list row, and what GENERATE works on.
struct SelectionDetails {
    QString vehicle;
    QString gearBox;
    QString market;
    QString partNumber; // empty when no catalogue entry has the row's name
    QString date;       // likewise
    QString entryName;
    QString mainImageCode;
    std::optional<int> entryIndex;
};

// Derives vehicle, gearbox and market from the letters of the variant code and
// looks the row's name up in the catalogue.
SelectionDetails applySelectionRule(const QString &rowText);

} // namespace mapforge
