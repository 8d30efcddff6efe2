#pragma once

#include <QByteArray>
#include <QWidget>

class QPlainTextEdit;

// The modeless values panel: the engineering values of all channels at the
// cursor, one line each, in a read-only text field that fills the window.
class CValueDlg : public QWidget {
    Q_OBJECT

public:
    explicit CValueDlg(QWidget *parent = nullptr);

    void setPanelText(const QByteArray &text);
    const QByteArray &panelText() const { return m_text; }

private:
    QPlainTextEdit *m_field = nullptr;
    QByteArray m_text;
};
