#pragma once

#include "session/UnitWire.h"
#include "widgets/kirodialog.h"

#include <QString>

#include <array>

class QPushButton;

namespace orbanex {

class CKiroProgress;

// The transport pad the unit opens for functions that run through recorded data:
// ten tape-recorder keys and a progress bar below them. Every key emits
// transportKey() with its key; the pad closes only when its owner destroys it.
class CTransportTool : public CKiroDialog {
    Q_OBJECT

public:
    struct Key {
        int id;
        const char *caption;
        int x;            // dialog units
        int width;        // dialog units
        TransportKey key; // emitted with transportKey()
    };
    static constexpr int TemplateId = 169;
    static constexpr int KeyTop = 19;
    static constexpr int KeyHeight = 26;
    static constexpr std::array<Key, 10> Keys{{
        {1014, "START", 9, 30, TransportKey::Start},
        {1006, "<<<", 42, 21, TransportKey::FastBack},
        {1008, "<<", 63, 18, TransportKey::SlowBack},
        {1007, "<", 81, 18, TransportKey::StepBack},
        {1012, "STOP", 101, 30, TransportKey::Stop},
        {1009, ">", 134, 18, TransportKey::StepForward},
        {1011, ">>", 152, 18, TransportKey::SlowForward},
        {1010, ">>>", 170, 20, TransportKey::FastForward},
        {1013, "END", 192, 30, TransportKey::End},
        {1015, "ESC", 233, 30, TransportKey::Esc},
    }};

    // A modeless window owned by `parent`.
    explicit CTransportTool(QWidget *parent);

    CKiroProgress *progressBar() const { return m_progress; }
    // The key button with the given caption; null when there is none.
    QPushButton *keyButton(const QString &caption) const;

signals:
    void transportKey(TransportKey key);

protected:
    // Enter and Escape do not close the pad: only the unit closes it.
    void OnCommand(int id) override;

private:
    std::array<QPushButton *, Keys.size()> m_keys{};
    CKiroProgress *m_progress = nullptr;
};

} // namespace orbanex
