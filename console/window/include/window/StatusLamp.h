#pragma once

#include "session/StatusPicture.h"

#include <QWidget>

namespace orbanex {

// The lamp beside the status line, drawn from its shape at every paint, so it is
// as sharp as the screen's pixels allow at any scale.
class StatusLamp : public QWidget {
    Q_OBJECT

public:
    explicit StatusLamp(QWidget *parent = nullptr);

    // The picture, repainted at once.
    void setPicture(StatusPicture picture);
    StatusPicture picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusPicture m_picture = StatusPicture::Busy;
};

} // namespace orbanex
