#pragma once

#include "widgets/kirodialog.h"

class QLineEdit;

namespace orbanex {

class CKiroButton;
class CKiroStatic;

// The unit's "type a line" window: a title over a one-line entry box and an
// OK button. After IDOK, result() is the box's whole text; closing leaves it
// empty.
class CKiroStringWnd : public CKiroDialog {
    Q_OBJECT

public:
    CKiroStringWnd(QWidget *parent, const QString &title);

    QString result() const { return m_result; }

    QString title() const { return m_title; }
    QLineEdit *entryBox() const { return m_edit; }
    CKiroStatic *titleLabel() const { return m_titleLabel; }
    CKiroButton *okButton() const { return m_ok; }

protected:
    void OnCommand(int id) override;

private:
    QString m_result;
    QString m_title;
    CKiroStatic *m_titleLabel = nullptr;
    QLineEdit *m_edit = nullptr;
    CKiroButton *m_ok = nullptr;
};

} // namespace orbanex
