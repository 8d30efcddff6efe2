/*
 * Builds a console menu as one growing byte string, m_bytes. Builder methods append records in
 * call order and return the object for chaining, so the order of calls is the order of the menu. A
 * record starts with a zero byte and a letter; closeBody() ends it with a zero byte and '$',
 * except after page(), which leaves its header without that ending. frames() finally cuts the
 * string into pieces for upload.
 */
#include "simunit/MenuDescription.h"

#include <algorithm>

namespace simunit {

namespace {

constexpr char kZero = '\0';
constexpr int kCaptionLimit = 30;

} // namespace

void MenuDescription::closeBody()
{
    m_bytes.append(kZero);
    m_bytes.append('$');
}

// Shared by branch() and item(). A caption over 30 bytes is cut to its first 30, and the value
// goes high byte first, so 0x0102 becomes 01 02.
MenuDescription &MenuDescription::entry(char letter, QByteArrayView caption, quint16 value, quint8 iconType)
{
    m_bytes.append(kZero);
    m_bytes.append(letter);
    m_bytes.append(caption.first(std::min<qsizetype>(caption.size(), kCaptionLimit)));
    m_bytes.append('^');
    m_bytes.append(char(value >> 8));
    m_bytes.append(char(value & 0xFF));
    m_bytes.append(char(iconType));
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::branch(QByteArrayView caption, quint8 iconType)
{
    return entry('F', caption, 0, iconType);
}

MenuDescription &MenuDescription::item(QByteArrayView caption, quint16 pageId, quint8 iconType)
{
    return entry('I', caption, pageId, iconType);
}

MenuDescription &MenuDescription::endBranch()
{
    m_bytes.append(kZero);
    m_bytes.append('E');
    closeBody();
    return *this;
}

// autoKey is sent as three bytes, high to low, with each zero byte replaced by 0xFF: 0x010030 goes
// out as 01 FF 30. Bits above the lower 24 are dropped.
MenuDescription &MenuDescription::page(quint16 pageId, quint32 autoKey)
{
    m_bytes.append(kZero);
    m_bytes.append('P');
    m_bytes.append(char(pageId >> 8));
    m_bytes.append(char(pageId & 0xFF));
    for (int shift : {16, 8, 0}) {
        const auto byte = quint8(autoKey >> shift);
        m_bytes.append(char(byte == 0 ? 0xFF : byte));
    }
    m_bytes.append(char(0xFF)); // not read by the console
    return *this;
}

// Leaves the record open after '^' so that keyButton() can add its own bytes; the caller must
// finish with closeBody().
MenuDescription &MenuDescription::element(quint8 id, char kind, Cells cells, QByteArrayView text)
{
    m_bytes.append(kZero);
    m_bytes.append('O');
    m_bytes.append(char(id));
    m_bytes.append(kind);
    m_bytes.append(char(cells.left));
    m_bytes.append(char(cells.top));
    m_bytes.append(char(cells.right));
    m_bytes.append(char(cells.bottom));
    m_bytes.append(text);
    m_bytes.append('^');
    return *this;
}

MenuDescription &MenuDescription::keyButton(quint8 id, Cells cells, QByteArrayView caption, quint32 keyCode,
                                            quint8 iconType)
{
    element(id, 'b', cells, caption);
    m_bytes.append(char(keyCode >> 16));
    m_bytes.append(char(keyCode >> 8));
    m_bytes.append(char(keyCode));
    m_bytes.append(char(iconType));
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::valueBox(quint8 id, Cells cells, QByteArrayView caption)
{
    element(id, 's', cells, caption);
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::label(quint8 id, Cells cells, QByteArrayView text)
{
    element(id, 't', cells, text);
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::listBox(quint8 id, Cells cells)
{
    element(id, 'l', cells, {});
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::progressBar(quint8 id, Cells cells)
{
    element(id, 'p', cells, {});
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::choiceBox(quint8 id, Cells cells, QByteArrayView caption,
                                            const QByteArrayList &choices)
{
    // Caption and choices share one text field: "Mode" with A and B becomes "Mode|A|B".
    element(id, 'c', cells, caption.toByteArray() + '|' + choices.join('|'));
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::editField(quint8 id, Cells cells)
{
    element(id, 'e', cells, {});
    closeBody();
    return *this;
}

MenuDescription &MenuDescription::readOnlyField(quint8 id, Cells cells)
{
    element(id, 'x', cells, {});
    closeBody();
    return *this;
}

// Cuts by size alone, so a record may run across two frames: 250 bytes at 100 give 100, 100 and
// 50. An empty menu gives no frames.
QByteArrayList MenuDescription::frames(int maxData) const
{
    QByteArrayList out;
    // A step below 1 would keep the loop from advancing.
    const int step = std::max(1, maxData);
    for (qsizetype at = 0; at < m_bytes.size(); at += step)
        out.append(m_bytes.mid(at, step));
    return out;
}

} // namespace simunit
