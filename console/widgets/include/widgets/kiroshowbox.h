#pragma once

#include "widgets/captionsplit.h"

#include <QFont>
#include <QWidget>

namespace orbanex {

// One reading of the unit: a small caption in the top-left corner, wrapped
// onto a bottom line when it is wider than half the box, and the value in
// large white figures in the bottom-right corner. Both texts are shown exactly
// as set. Only SetValue redraws; a new caption shows at the next drawing.
class CKiroShowBox : public QWidget {
    Q_OBJECT

public:
    explicit CKiroShowBox(QWidget *parent = nullptr);

    // Makes this a visible child of `parent` at `rect`.
    void Create(const QRect &rect, QWidget *parent, int controlId);

    void SetCaption(const QString &text);
    void SetValue(const QString &text);
    QString GetCaption() const { return m_caption; }
    QString GetValue() const { return m_value; }

    int controlId() const { return m_controlId; }
    QFont smallFont() const { return m_smallFont; }
    QFont bigFont() const { return m_bigFont; }
    // The caption as split for the last drawing.
    CaptionLines captionLines() const { return m_lines; }
    int wrapWidth() const { return m_wrapWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_controlId = 0;
    QString m_caption = QStringLiteral("Caption");
    CaptionLines m_lines;
    QString m_value = QStringLiteral("Value");
    QFont m_smallFont;
    QFont m_bigFont;
    int m_wrapWidth = 100;
};

} // namespace orbanex
