#pragma once

#include <QObject>
#include <QStringList>

class QMenu;

namespace logscope {

// File › Recent: the last logs opened, most recent first, kept in the
// viewer's settings from one run to the next.
class RecentLogsMenu : public QObject {
    Q_OBJECT

public:
    explicit RecentLogsMenu(QMenu *menu);

    QStringList logs() const;
    void add(const QString &path);
    void remove(const QString &path);

signals:
    void chosen(const QString &path);

private:
    void store(const QStringList &logs);
    void rebuild();

    QMenu *m_menu;
};

} // namespace logscope
