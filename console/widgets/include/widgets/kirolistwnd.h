#pragma once

#include "widgets/kirodialog.h"

class QListWidget;

namespace orbanex {

class CKiroButton;
class CKiroStatic;

// The unit's "pick one line" window: a title over a list and an OK button.
// The caller appends the lines to list() as they arrive, also while the
// window runs. After IDOK, selection() is the 1-based position of the chosen
// line, 0 when none was chosen; closing leaves it 0.
class CKiroListWnd : public CKiroDialog {
    Q_OBJECT

public:
    CKiroListWnd(QWidget *parent, const QString &title);

    QListWidget *list() const { return m_list; }
    int selection() const { return m_selection; }

    QString title() const { return m_title; }
    CKiroStatic *titleLabel() const { return m_titleLabel; }
    CKiroButton *okButton() const { return m_ok; }

protected:
    void OnCommand(int id) override;

private:
    QString m_title;
    int m_selection = 0;
    CKiroStatic *m_titleLabel = nullptr;
    QListWidget *m_list = nullptr;
    CKiroButton *m_ok = nullptr;
};

} // namespace orbanex
