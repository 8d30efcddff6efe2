#include "logscope_ui/clineopt.h"

#include "logscope_ui/ccolorselect.h"
#include "logscope_ui/dialogunits.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Where the swatches are drawn and clicked, in client pixels of the default dialog scale.
constexpr int kSwatchLeft = 263;
constexpr int kSwatchTop[kChannelCount] = {17,  42,  66,  91,  115, 140, 164, 189, 213, 238, 262,
                                           287, 311, 336, 360, 385, 409, 434, 458, 483, 507, 532};
constexpr int kSwatchWidth = 12;
constexpr int kSwatchHeight = 6;

int runColourSelection(QWidget *parent)
{
    CColorSelect dialog(paletteColours(), parent);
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
    for (int k = 0; k < kChannelCount; ++k) {
        const double row = 5 + 15 * k;
        auto *box = new QCheckBox(QString::fromLatin1(channelInfo(k).label), this);
        box->setGeometry(dialogRect(5, row, 80, 10));
        box->setChecked(m_settings.isVisible(k));
        connect(box, &QCheckBox::clicked, this, [this] {
            readFields();
            emit appearanceChanged();
        });
        m_visibleBoxes[k] = box;

        auto makeField = [&](double x, const QString &text) {
            auto *field = new QLineEdit(text, this);
            field->setGeometry(dialogRect(x, row, 35, 12));
            field->setAlignment(Qt::AlignCenter);
            connect(field, &QLineEdit::textEdited, this, [this, field] { boundEdited(field); });
            return field;
        };
        m_lowFields[k] = makeField(90, defaults[k].low);
        m_highFields[k] = makeField(130, defaults[k].high);
    }
}

QRect CLineOpt::swatchRect(int channel)
{
    return QRect(kSwatchLeft, kSwatchTop[channel], kSwatchWidth, kSwatchHeight);
}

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
        m_settings.readBounds(k, m_lowFields[k]->text(), m_highFields[k]->text());
        m_settings.setVisible(k, m_visibleBoxes[k]->isChecked());
    }
}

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
    m_settings.applyColourPick(channel, m_pickColour(this));
    update();
    emit appearanceChanged();
}

void CLineOpt::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed();
}
