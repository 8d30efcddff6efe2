#pragma once

#include "session/MenuDescription.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <cstdint>

namespace orbanex {

// What the read-back and the report take from an element of each kind.
enum class ReportPart { Nothing, Value, CaptionAndValue };
struct ElementReading {
    bool readBack = false; // its value goes into the read-back
    ReportPart report = ReportPart::Nothing;
};
// An unknown kind reads as nothing.
ElementReading elementReading(ElementKind kind);

// The page shown as the read-back and the report see it: its elements in order,
// with what their controls hold, in the unit's 8-bit text.
class PageView {
public:
    virtual ~PageView() = default;
    virtual int elementCount() const = 0;
    virtual std::uint8_t elementId(int index) const = 0;
    virtual ElementKind elementKind(int index) const = 0;
    virtual bool hasControl(int index) const = 0;
    // The control's value: a choice box's current choice, a value box's value, the
    // selected line of a list box (empty when none), the text of a text field or label.
    virtual QByteArray value(int index) const = 0;
    // The caption of a choice box or value box.
    virtual QByteArray caption(int index) const = 0;
};

// The values read back for the elements with ids first to last: by id, and in page
// order within an id. The session joins them ("value|value^") as far as they fit.
QByteArrayList readbackValues(const PageView &page, int firstId, int lastId);

// The report text: up to 1000 codes, read until the first 0. 254 starts a new line,
// 253 adds a space, 252 ": ", any other code adds what the first element with that
// id shows. `hadCodes` is false when the first code was already the 0.
struct Report {
    QByteArray text;
    bool hadCodes = false;
};
Report buildReport(const PageView &page, QByteArrayView codes);

inline constexpr int kMaxReportCodes = 1000;

} // namespace orbanex
