#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace simunit {

// A control's rectangle on a page in units of 5 pixels.
struct Cells {
    quint8 left = 1;
    quint8 top = 1;
    quint8 right = 2;
    quint8 bottom = 2;
};

inline constexpr quint8 kNoIcon = 0xFF;

// Builds the menu description the unit uploads once per run: menu entries first,
// then pages with their element records, each record opened by 0x00 and a letter
// and bodies closed by 0x00 '$'. The console finds records by scanning for 0x00
// followed by a record letter, so the caller keeps 0x00 out of ids, key codes and
// rectangle bytes where the next byte could read as a letter (F, I, E, P, O, $);
// an automatic key's zero bytes are sent as 0xFF, which the console reads as 0.
class MenuDescription {
public:
    MenuDescription &branch(QByteArrayView caption, quint8 iconType = kNoIcon);
    MenuDescription &item(QByteArrayView caption, quint16 pageId, quint8 iconType = kNoIcon);
    MenuDescription &endBranch();

    MenuDescription &page(quint16 pageId, quint32 autoKey = 0);
    MenuDescription &keyButton(quint8 id, Cells cells, QByteArrayView caption, quint32 keyCode,
                               quint8 iconType = kNoIcon);
    MenuDescription &valueBox(quint8 id, Cells cells, QByteArrayView caption);
    MenuDescription &label(quint8 id, Cells cells, QByteArrayView text);
    MenuDescription &listBox(quint8 id, Cells cells);
    MenuDescription &progressBar(quint8 id, Cells cells);
    MenuDescription &choiceBox(quint8 id, Cells cells, QByteArrayView caption, const QByteArrayList &choices);
    MenuDescription &editField(quint8 id, Cells cells);
    MenuDescription &readOnlyField(quint8 id, Cells cells);

    const QByteArray &bytes() const { return m_bytes; }
    // The description cut into 'C' payloads of at most maxData bytes each.
    QByteArrayList frames(int maxData) const;

private:
    MenuDescription &entry(char letter, QByteArrayView caption, quint16 value, quint8 iconType);
    MenuDescription &element(quint8 id, char kind, Cells cells, QByteArrayView text);
    void closeBody();

    QByteArray m_bytes;
};

} // namespace simunit
