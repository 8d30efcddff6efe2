/*
 * Offers a row of settings for each channel: a check box, two bounds and a colour swatch. The
 * widgets hold what the user typed and m_settings what is in force; readFields() carries the one
 * over to the other, after which a signal tells the graph to redraw. Swatches are no widgets but
 * rectangles from swatchRect(), which painting and clicking share.
 */
#include "logscope_ui/clineopt.h"

#include "logscope_ui/ccolorselect.h"
#include "logscope_ui/dialogunits.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace logscope {

namespace {

// Where the swatches are drawn and clicked: right of the high field, centred
// on the height of the row's fields.
constexpr double kRowHeightUnits = 15;
constexpr double kFieldHeightUnits = 12;
constexpr int kSwatchLeft = 258;
constexpr int kSwatchWidth = 24;
constexpr int kSwatchHeight = 12;
const QString kEmptyRangeStyle = QStringLiteral("background: #ffd0d0; color: #000000");

// Blocks until the dialog closes. The result is the palette index plus one, or 0 when it was
// dismissed.
int runColourSelection(QWidget *parent, int current)
{
    CColorSelect dialog(paletteColours(), current, parent);
    dialog.exec();
    return dialog.selection();
}

} // namespace

CLineOpt::CLineOpt(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_pickColour(runColourSelection)
{
    setWindowTitle(QStringLiteral("Line options"));
    setFont(dialogFont());
    setFixedSize(dialogX(192), dialogY(336));

    const auto defaults = parseDefaultBounds(QString::fromLatin1(kDefaultBoundsText));
    // Anything that can still begin a number; a ninth character is taken and ignored when read.
    auto *numbersOnly =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*[+-]?[0-9]*\\s*")), this);
    for (int k = 0; k < kChannelCount; ++k) {
        // In dialog units: channel 2, for one, starts at 5 + 15 * 2 = 35.
        const double row = 5 + kRowHeightUnits * k;
        auto *box = new QCheckBox(QString::fromLatin1(channelInfo(k).label), this);
        box->setGeometry(dialogRect(5, row, 80, 10));
        box->setChecked(m_settings.isVisible(k));
        // clicked comes from the user and not from setChecked(), so applyLayout() can set the
        // boxes without a signal for each row.
        connect(box, &QCheckBox::clicked, this, [this] {
            readFields();
            emit appearanceChanged();
        });
        m_visibleBoxes[k] = box;

        auto makeField = [&](double x, const QString &text) {
            auto *field = new QLineEdit(text, this);
            field->setGeometry(dialogRect(x, row, 35, 12));
            field->setAlignment(Qt::AlignCenter);
            field->setValidator(numbersOnly);
            connect(field, &QLineEdit::textEdited, this, [this, field] { boundEdited(field); });
            return field;
        };
        m_lowFields[k] = makeField(90, defaults[k].low);
        m_highFields[k] = makeField(130, defaults[k].high);
    }
}

QRect CLineOpt::swatchRect(int channel)
{
    // Just the top and height of this rectangle are used, to turn the row's dialog units into
    // pixels. A field at top 60 and 20 high puts the swatch at 60 + (20 - 12) / 2 = 64.
    const QRect field = dialogRect(0, 5 + kRowHeightUnits * channel, 1, kFieldHeightUnits);
    return QRect(kSwatchLeft, field.top() + (field.height() - kSwatchHeight) / 2, kSwatchWidth, kSwatchHeight);
}

// Puts a stored layout into the widgets and the settings. Setting the widgets from code sends no
// edit signals, so readFields() has to be called here, and one boundsChanged() stands for the
// whole change.
void CLineOpt::applyLayout(const ViewLayout &layout)
{
    std::array<int, kChannelCount> colours{};
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelLayout &channel = layout.channels[size_t(k)];
        m_visibleBoxes[k]->setChecked(channel.visible);
        m_lowFields[k]->setText(QString::number(channel.low));
        m_highFields[k]->setText(QString::number(channel.high));
        colours[size_t(k)] = channel.colourIndex;
    }
    m_settings.setColourIndices(colours);
    readFields();
    update();
    emit boundsChanged();
}

// Typing in one field rereads all rows. The empty text is skipped only while some widget has the
// focus.
void CLineOpt::boundEdited(const QLineEdit *field)
{
    // A field just cleared keeps its curve until a digit is typed.
    if (QApplication::focusWidget() && field->text().isEmpty())
        return;
    readFields();
    emit boundsChanged();
}

void CLineOpt::readFields()
{
    for (int k = 0; k < kChannelCount; ++k) {
        // readBounds() returns false for bounds it did not take, and the row is then marked.
        // Visibility is taken over in either case.
        markEmptyRange(k, !m_settings.readBounds(k, m_lowFields[k]->text(), m_highFields[k]->text()));
        m_settings.setVisible(k, m_visibleBoxes[k]->isChecked());
    }
}

void CLineOpt::markEmptyRange(int channel, bool empty)
{
    // Equal bounds are not taken: the curve keeps the bounds it had, and the
    // fields say why rather than the typing seeming to do nothing.
    const QString reason = empty ? QStringLiteral("The low and high bound are equal, which leaves the curve no "
                                                  "height; the curve keeps its last range until they differ.")
                                 : QString();
    for (QLineEdit *field : {m_lowFields[channel], m_highFields[channel]}) {
        field->setToolTip(reason);
        field->setStyleSheet(empty ? kEmptyRangeStyle : QString());
    }
}

bool CLineOpt::rangeMarkedEmpty(int channel) const
{
    // The tool tip doubles as the stored mark: markEmptyRange() sets a text for an empty range and
    // clears it otherwise.
    return !m_lowFields.at(channel)->toolTip().isEmpty();
}

// Gives the channel whose swatch holds the point, or -1.
int CLineOpt::swatchAt(QPoint at) const
{
    for (int k = 0; k < kChannelCount; ++k) {
        if (swatchRect(k).contains(at))
            return k;
    }
    return -1;
}

void CLineOpt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int k = 0; k < kChannelCount; ++k)
        painter.fillRect(swatchRect(k), toColor(m_settings.colour(k)));
}

void CLineOpt::mousePressEvent(QMouseEvent *event)
{
    const int channel = event->button() == Qt::LeftButton ? swatchAt(event->position().toPoint()) : -1;
    if (channel < 0)
        return;
    // The picker runs modally inside this call, and its 0 for a dismissed dialog is passed on to
    // applyColourPick() as it is.
    m_settings.applyColourPick(channel, m_pickColour(this, m_settings.colourIndex(channel)));
    update();
    emit appearanceChanged();
}

void CLineOpt::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The view answers this by clearing its own record that the window is shown, so the next
    // toggle opens it again.
    emit closed();
}

} // namespace logscope
