#include "services/PageReading.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orbanex {

ElementReading elementReading(ElementKind kind)
{
    // Input controls are read back; whatever shows a text goes into the report.
    switch (kind) {
    case ElementKind::ChoiceBox:
    case ElementKind::ValueBox:
        return {true, ReportPart::CaptionAndValue};
    case ElementKind::EntryField:
    case ElementKind::ListBox:
        return {true, ReportPart::Value};
    case ElementKind::TextField:
    case ElementKind::Label:
        return {false, ReportPart::Value};
    case ElementKind::KeyButton:
    case ElementKind::ProgressBar:
        return {};
    }
    return {};
}

namespace {

QByteArray readbackValue(const PageView &page, int index)
{
    if (!page.hasControl(index) || !elementReading(page.elementKind(index)).readBack)
        return {};
    return page.value(index);
}

QByteArray reportPart(const PageView &page, int index)
{
    if (!page.hasControl(index))
        return {};
    switch (elementReading(page.elementKind(index)).report) {
    case ReportPart::CaptionAndValue:
        return page.caption(index) + ": " + page.value(index);
    case ReportPart::Value:
        return page.value(index);
    case ReportPart::Nothing:
        return {};
    }
    return {};
}

int firstElementWithId(const PageView &page, int id)
{
    for (int index = 0; index < page.elementCount(); ++index) {
        if (page.elementId(index) == id)
            return index;
    }
    return -1;
}

} // namespace

QByteArrayList readbackValues(const PageView &page, int firstId, int lastId)
{
    // The elements in the range by id, and in page order within an id: one pass over
    // the page rather than one per id, so a wide range on a large page costs no more
    // than the page.
    std::vector<std::pair<int, int>> inRange; // id, index
    for (int index = 0; index < page.elementCount(); ++index) {
        const int id = page.elementId(index);
        if (id >= firstId && id <= lastId)
            inRange.emplace_back(id, index);
    }
    std::sort(inRange.begin(), inRange.end());
    QByteArrayList values;
    values.reserve(qsizetype(inRange.size()));
    for (const auto &[id, index] : inRange)
        values << readbackValue(page, index);
    return values;
}

Report buildReport(const PageView &page, QByteArrayView codes)
{
    Report report;
    for (qsizetype taken = 0; taken < std::min(codes.size(), qsizetype(kMaxReportCodes)); ++taken) {
        const auto code = std::uint8_t(codes[taken]);
        if (code == 0)
            break;
        report.hadCodes = true;
        switch (code) {
        case 254:
            report.text += "\r\n";
            break;
        case 253:
            report.text += ' ';
            break;
        case 252:
            report.text += ": ";
            break;
        default:
            if (const int index = firstElementWithId(page, code); index >= 0)
                report.text += reportPart(page, index);
            break;
        }
    }
    return report;
}

} // namespace orbanex
