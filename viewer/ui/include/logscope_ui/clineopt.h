#pragma once

#include "logscope_core/linesettings.h"
#include "logscope_core/viewlayout.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace logscope {

// The modeless Line options window: per channel a visibility check box, the
// low and high bounds in engineering units (applied at every keystroke) and a
// colour swatch that opens the colour selection. A bound field takes only
// what can begin a whole number (blanks, a sign, digits); other keystrokes are
// refused where they are typed.
class CLineOpt : public QWidget {
    Q_OBJECT

public:
    // Asks the user for a palette entry for a channel holding entry `current`;
    // returns a selection (0 = none, 1..28).
    using ColourPicker = std::function<int(QWidget *parent, int current)>;

    explicit CLineOpt(QWidget *parent = nullptr);

    const LineSettings &settings() const { return m_settings; }

    QLineEdit *lowField(int channel) const { return m_lowFields.at(channel); }
    QLineEdit *highField(int channel) const { return m_highFields.at(channel); }
    QCheckBox *visibleBox(int channel) const { return m_visibleBoxes.at(channel); }
    // Where channel k's swatch is drawn and clicked (the same pixels), in client pixels.
    static QRect swatchRect(int channel);

    void setColourPicker(ColourPicker picker) { m_pickColour = std::move(picker); }
    // True while the channel's fields hold equal bounds and say why they are not taken.
    bool rangeMarkedEmpty(int channel) const;

    // Shows the channels of `layout`: check boxes, bound texts and colours,
    // then redraws the graph with the new bounds.
    void applyLayout(const ViewLayout &layout);

signals:
    // A bound changed: the points must be recomputed and the graph redrawn.
    void boundsChanged();
    // Visibility or colours changed: the graph is redrawn from its points.
    void appearanceChanged();
    // The close box hid the window.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void boundEdited(const QLineEdit *field);
    void readFields();
    void markEmptyRange(int channel, bool empty);
    int swatchAt(QPoint at) const;

    LineSettings m_settings;
    std::array<QCheckBox *, kChannelCount> m_visibleBoxes{};
    std::array<QLineEdit *, kChannelCount> m_lowFields{};
    std::array<QLineEdit *, kChannelCount> m_highFields{};
    ColourPicker m_pickColour;
};

} // namespace logscope
