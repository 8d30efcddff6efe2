#pragma once

#include "widgets/kirobuttonbase.h"

#include <QColor>

namespace orbanex {

// Small square button with a drawn glyph (close, minimise, maximise) for the
// orange bands of the console window and the popup windows. Its click is
// reported by command() with its command id.
class CKiroSysButton : public CKiroButtonBase {
    Q_OBJECT

public:
    enum Glyph { Minimise = 1, Maximise = 2, Close = 512 };

    explicit CKiroSysButton(QWidget *parent = nullptr);

    // A visible child of `parent`, size x size pixels at (x, y).
    void Create(int glyph, int x, int y, int size, QWidget *parent, int commandId);
    // The fourth colour of the set is accepted for the callers' sake; no drawing uses it.
    void SetGlyphColors(const QColor &frame, const QColor &pressedGlyph, const QColor &glyph, const QColor &unused);
    void SetBackColor(const QColor &color);
    void Move(int x, int y);

    int glyph() const { return m_glyph; }
    // True when the window covers its screen's work area: the maximise button then
    // brings it back to its normal size, and assistive technology names it "Restore".
    bool restoresWindow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A maximise button watches its window, so a screen reader hears its name change.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawGlyph(QPainter &painter, const QColor &color) const;

    int m_glyph = 0;
    int m_size = 0;
    bool m_restoresWindow = false; // as last announced
    QColor m_frameColor{90, 90, 90};
    QColor m_pressedGlyphColor{0, 0, 0};
    QColor m_glyphColor{255, 255, 255};
    QColor m_backColor{50, 50, 50};
};

} // namespace orbanex
