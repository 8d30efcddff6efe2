#pragma once

#include <QDialog>

namespace mapforge {

// The modal "About Mapforge" box: program icon, version line and OK.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);
};

} // namespace mapforge
