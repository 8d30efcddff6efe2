/*
 * Builds the fixed-size About box by placing an icon, a version line and an OK button at positions
 * in dialog units. The controls are children of the box and go away with it.
 */
#include "mapforge_window/AboutBox.h"

#include "mapforge_window/DialogUnits.h"
#include "mapforge_window/ProgramIcon.h"

#include <QLabel>
#include <QPushButton>

namespace mapforge {

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Mapforge"));
    setFont(DialogUnits::dialogFont());
    // 170 by 62 units come out as 255 by 101 pixels.
    setFixedSize(DialogUnits::size(170, 62));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(programIcon().pixmap(32, 32));
    icon->setGeometry(DialogUnits::rect(11, 17, 21, 20));

    auto *version = new QLabel(QStringLiteral("Mapforge Version 1.0"), this);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setGeometry(DialogUnits::rect(40, 14, 119, 8));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    // Lets Enter close the box as well as a click; accept then ends the caller's exec.
    ok->setDefault(true);
    ok->setGeometry(DialogUnits::rect(113, 41, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace mapforge
