#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where the pictures go and how one is taken; every program's pictures share these.
class PictureBook {
public:
    explicit PictureBook(QString folder) : m_folder(std::move(folder)) {}

    // Saves the widget as drawn now as <name>.png; false (with a line on standard error)
    // when it could not be written.
    bool take(QWidget &widget, const QString &name);

    // Serves events until `ready` holds; false when it did not within the timeout.
    static bool waitFor(const std::function<bool()> &ready, int timeoutMs = 20000);

    // Runs `open`, which shows a window and may run it modally; once a visible top-level
    // window other than `owner` is up, `prepare` (when given) sets it up, and it is saved
    // as <name>.png and closed.
    bool takeOpened(QWidget &owner, const QString &name, const std::function<void()> &open,
                    const std::function<void(QWidget &)> &prepare = {});

    bool ok() const { return m_ok; }

private:
    QString m_folder;
    bool m_ok = true;
};

bool takeConsolePictures(PictureBook &book);
bool takeLogscopePictures(PictureBook &book);
bool takeMapforgePictures(PictureBook &book);
