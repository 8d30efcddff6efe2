#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace orbanex {

// Coloured text label of the popup windows and the console's status line.
// Shows at most the first 198 characters of its text from the top-left corner,
// a new line at each line break, "&" prefixes as labeltext.h describes, no
// word wrapping, clipped to its rectangle. Setting the text redraws it.
class CKiroStatic : public QWidget {
    Q_OBJECT

public:
    explicit CKiroStatic(QWidget *parent = nullptr);

    // Makes this a visible child of `parent` at `rect` showing `text`.
    void Create(const QString &text, const QRect &rect, QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text);

    // Stored for the next drawing; nothing is redrawn now.
    void SetColors(const QColor &backColor, const QColor &textColor);

    QColor backColor() const { return m_backColor; }
    QColor textColor() const { return m_textColor; }
    QFont labelFont() const { return m_font; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_backColor{60, 60, 60};
    QColor m_textColor{200, 200, 200};
    QFont m_font;
};

} // namespace orbanex
