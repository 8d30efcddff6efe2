#include "services/PageReading.h"

#include "session/ContentModels.h"

namespace orbanex {

namespace {

// The read-back of one element: input controls give their value, the others nothing.
QByteArray readbackValue(const PageView &page, int index)
{
    if (!page.hasControl(index))
        return {};
    switch (page.elementKind(index)) {
    case 'c':
    case 'e':
    case 'l':
    case 's':
        return page.value(index);
    default:
        return {};
    }
}

QByteArray reportPart(const PageView &page, int index)
{
    if (!page.hasControl(index))
        return {};
    switch (page.elementKind(index)) {
    case 'c':
    case 's':
        return page.caption(index) + ": " + page.value(index);
    case 'e':
    case 'x':
    case 't':
    case 'l':
        return page.value(index);
    default:
        return {};
    }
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

void buildReadback(const PageView &page, int firstId, int lastId, DataModel &data)
{
    data.clearReadback();
    for (int id = firstId; id <= lastId; ++id) {
        for (int index = 0; index < page.elementCount(); ++index) {
            if (page.elementId(index) == id)
                data.appendReadback(readbackValue(page, index));
        }
    }
    data.finishReadback();
}

Report buildReport(const PageView &page, ReportModel &codes)
{
    Report report;
    codes.rewind();
    for (int taken = 0; taken < kMaxReportCodes; ++taken) {
        const std::uint8_t code = codes.nextCode();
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
