#include "safefile_widgets/PlainMessage.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QSpacerItem>

namespace safefile {

namespace {

// Room the window icon or the three buttons take on either side of a title bar that
// the program draws itself, with some to spare.
constexpr int kTitleBarSideRoom = 70;

// Under Wayland the program may draw its windows' title bars itself, with the title
// centred across the whole width and cut where the buttons begin. A message box is
// only as wide as its text, which left "orbane" of "orbanex". The box is made wide
// enough for the title (drawn in a larger font than the text, hence the half again)
// between the icon and the buttons.
void leaveRoomForTitle(QMessageBox &box, const QString &title)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(title) * 3 / 2 + 2 * kTitleBarSideRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

QMessageBox::StandardButton showPlainMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                             const QString &text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.setText(text);
    leaveRoomForTitle(box, title);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace safefile
