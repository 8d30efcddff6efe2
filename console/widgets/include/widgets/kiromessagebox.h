#pragma once

#include "session/UnitWire.h"
#include "widgets/kirodialog.h"

#include <QString>

#include <array>

namespace orbanex {

class CKiroButton;
class CKiroProgress;
class CKiroStatic;
class CKiroWorkBar;

// The window through which the unit talks to the user: up to three lines of
// text and, by kind, answer buttons, a busy animation or a progress bar.
// Questions, notices and source choices run modally and return IDOK or
// IDCANCEL; the other kinds stay on screen (modeless) until their owner
// deletes them. The box is centred on its owner window.
class CKiroMessageBox : public CKiroDialog {
    Q_OBJECT

public:
    // The kinds are the unit's: it names the box it wants by them.
    using Kind = MessageBoxKind;
    static constexpr Kind Question = Kind::Question;
    static constexpr Kind Notice = Kind::Notice;
    static constexpr Kind PlainMessage = Kind::PlainMessage;
    static constexpr Kind BusyMessage = Kind::BusyMessage;
    static constexpr Kind ProgressMessage = Kind::ProgressMessage;
    static constexpr Kind SourceChoice = Kind::SourceChoice;

    static constexpr int Width = 450;
    static constexpr int Height = 150;

    // For kinds 4 and 5 the window is created and shown at once.
    CKiroMessageBox(const QString &text, Kind kind, QWidget *parent);
    // Without text; Create() follows.
    explicit CKiroMessageBox(QWidget *parent);

    // Creates the window modeless, owned by `parent`; the caller shows it.
    bool Create(const QString &text, Kind kind, QWidget *parent);

    // Kinds 1, 2 and 6 run modally and return IDOK or IDCANCEL; any other
    // kind returns 1 at once and shows nothing.
    int DoModal() override;

    Kind GetKind() const { return m_kind; }
    void SetProgressRange(int minPos, int maxPos);
    void SetProgressPos(int pos);
    void StartWorkBar();

    // The message as shown: up to three lines separated by CR LF, the rest dropped.
    static std::array<QString, 3> splitLines(const QString &text);

    const CKiroStatic *lineLabel(int index) const;
    CKiroButton *leftButton() const { return m_left; }
    CKiroButton *rightButton() const { return m_right; }
    CKiroButton *okButton() const { return m_ok; }
    CKiroProgress *progressBar() const { return m_progress; }
    CKiroWorkBar *workBar() const { return m_workBar; }

private:
    void openBox();
    CKiroButton *makeButton(const QString &caption, const QRect &rect, int commandId);

    QString m_text;
    Kind m_kind{};
    bool m_opened = false;
    std::array<QString, 3> m_lineTexts;
    std::array<CKiroStatic *, 3> m_lines{};
    CKiroButton *m_left = nullptr;
    CKiroButton *m_right = nullptr;
    CKiroButton *m_ok = nullptr;
    CKiroProgress *m_progress = nullptr;
    CKiroWorkBar *m_workBar = nullptr;
};

} // namespace orbanex
