#pragma once

#include "session/StatusPicture.h"

#include <QWidget>

// The lamp beside the status line, drawn from its shape at every paint, so it is
// as sharp as the screen's pixels allow at any scale.
class StatusLamp : public QWidget {
    Q_OBJECT

public:
    explicit StatusLamp(QWidget *parent = nullptr);

    // The picture, repainted at once.
    void setPicture(orbanex::StatusPicture picture);
    orbanex::StatusPicture picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    orbanex::StatusPicture m_picture = orbanex::StatusPicture::Busy;
};
