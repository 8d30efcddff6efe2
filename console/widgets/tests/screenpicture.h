#pragma once

#include <QImage>
#include <QScreen>
#include <QWidget>

// What a widget shows on screen now, taken from its window's backing store
// rather than by drawing it again, so pictures drawn at once stay as drawn.
inline QImage screenPicture(const QWidget *widget)
{
    const QWidget *window = widget->window();
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    return whole.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).convertToFormat(QImage::Format_RGB32);
}
