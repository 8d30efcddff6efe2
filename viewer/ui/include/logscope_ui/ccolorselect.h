#pragma once

#include "logscope_core/channeltable.h"

#include <QDialog>

namespace logscope {

// The modal palette of 28 colours. A click on a row closes it at once with
// the pick; a click between the rows does nothing; Escape picks nothing.
class CColorSelect : public QDialog {
    Q_OBJECT

public:
    explicit CColorSelect(const std::array<Rgb, kPaletteSize> &palette, QWidget *parent = nullptr);

    // 1..28 for palette entry selection - 1; 0 for none.
    int selection() const { return m_selection; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void reject() override;

private:
    std::array<Rgb, kPaletteSize> m_palette;
    int m_selection = 0;
};

} // namespace logscope
