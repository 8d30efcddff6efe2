/*
 * Saves widgets as PNG files and takes pictures of windows that may block their opener. A timer
 * started before the opening call finds the new window, saves it through take() and closes it,
 * which lets a modal call return. A failure is kept in m_ok for the whole run.
 */
#include "pictures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

bool PictureBook::take(QWidget &widget, const QString &name)
{
    // Pending layouts and repaints first, so the picture shows the settled window.
    QCoreApplication::processEvents();
    const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path, "PNG")) {
        std::fprintf(stderr, "guide_pictures: cannot write %s\n", qPrintable(path));
        m_ok = false;
        return false;
    }
    return true;
}

bool PictureBook::waitFor(const std::function<bool()> &ready, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        // Tested after ready(), so even a timeout of 0 checks the condition once.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace {

QWidget *openedWindow(const QWidget &owner)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Menus are top-level widgets too and would otherwise be taken for the opened window.
        if (widget != &owner && widget->isVisible() && !widget->inherits("QMenu"))
            return widget;
    }
    return nullptr;
}

} // namespace

bool PictureBook::takeOpened(QWidget &owner, const QString &name, const std::function<void()> &open,
                             const std::function<void(QWidget &)> &prepare)
{
    bool taken = false;
    // Polled from whichever event loop runs, a modal window's own included.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *window = openedWindow(owner);
        if (!window || taken)
            return;
        taken = true;
        // Stopped before the nested event processing below, which could otherwise fire this
        // handler again.
        poll.stop();
        if (prepare)
            prepare(*window);
        // Let the window finish its first paint before it is drawn into the picture.
        QCoreApplication::processEvents();
        take(*window, name);
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->done(QDialog::Rejected);
        else
            window->close();
    });
    // Must run before open(), which may not return until the handler has closed the window.
    poll.start();
    open();
    if (!waitFor([&] { return taken; })) {
        std::fprintf(stderr, "guide_pictures: no window opened for %s\n", qPrintable(name));
        m_ok = false;
        return false;
    }
    // Waits for the window to go, or the next call could picture it again.
    return waitFor([&] { return openedWindow(owner) == nullptr; });
}
