#pragma once

#include <QByteArray>
#include <QWidget>

class QPlainTextEdit;

namespace logscope {

// The modeless values panel: the engineering values of all channels at the
// cursor, one line each, in a read-only text field that fills the window. It
// widens to show whole lines and grows to show every line when a text with
// longer or more lines comes.
class CValueDlg : public QWidget {
    Q_OBJECT

public:
    explicit CValueDlg(QWidget *parent = nullptr);

    void setPanelText(const QByteArray &text);
    const QByteArray &panelText() const { return m_text; }

private:
    int widthForLine(int characters) const;
    int heightForLines(int lines) const;

    QPlainTextEdit *m_field = nullptr;
    QByteArray m_text;
};

} // namespace logscope
