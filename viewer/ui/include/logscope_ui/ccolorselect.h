#pragma once

#include "logscope_core/channeltable.h"

#include <QDialog>

namespace logscope {

// The modal palette of 28 colours. A click on a row closes it at once with
// the pick; a click between the rows does nothing; Escape picks nothing. The
// entry the channel holds is framed; the arrow keys move the focus from it
// and Enter or Space picks the focused entry.
class CColorSelect : public QDialog {
    Q_OBJECT

public:
    // `current` is the palette entry (0..27) the channel holds now.
    CColorSelect(const std::array<Rgb, kPaletteSize> &palette, int current, QWidget *parent = nullptr);

    // 1..28 for palette entry selection - 1; 0 for none.
    int selection() const { return m_selection; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    std::array<Rgb, kPaletteSize> m_palette;
    int m_current;
    int m_focused;
    int m_selection = 0;
};

} // namespace logscope
