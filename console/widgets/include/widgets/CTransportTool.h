#pragma once

#include "widgets/kirodialog.h"

#include <QString>

#include <array>

class QPushButton;

namespace orbanex {

class CKiroProgress;

// The transport pad the unit opens for functions that run through recorded data:
// ten tape-recorder keys and a progress bar below them. Every key emits
// transportKey() with its code; the pad closes only when its owner destroys it.
class CTransportTool : public CKiroDialog {
    Q_OBJECT

public:
    struct Key {
        int id;
        const char *caption;
        int x;     // dialog units
        int width; // dialog units
        int code;  // emitted with transportKey()
    };
    static constexpr int TemplateId = 169;
    static constexpr int KeyTop = 19;
    static constexpr int KeyHeight = 26;
    static constexpr std::array<Key, 10> Keys{{
        {1014, "START", 9, 30, 7},
        {1006, "<<<", 42, 21, 3},
        {1008, "<<", 63, 18, 1},
        {1007, "<", 81, 18, 2},
        {1012, "STOP", 101, 30, 255},
        {1009, ">", 134, 18, 5},
        {1011, ">>", 152, 18, 4},
        {1010, ">>>", 170, 20, 6},
        {1013, "END", 192, 30, 8},
        {1015, "ESC", 233, 30, 9},
    }};

    // A modeless window owned by `parent`.
    explicit CTransportTool(QWidget *parent);

    CKiroProgress *progressBar() const { return m_progress; }
    // The key button with the given caption; null when there is none.
    QPushButton *keyButton(const QString &caption) const;

signals:
    void transportKey(int code);

protected:
    // Enter and Escape do not close the pad: only the unit closes it.
    void OnCommand(int id) override;

private:
    std::array<QPushButton *, Keys.size()> m_keys{};
    CKiroProgress *m_progress = nullptr;
};

} // namespace orbanex
