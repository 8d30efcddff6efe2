/*
 * Keeps a list of log paths under one settings key and shows it as a numbered menu, with store()
 * as the single place that writes the list and then rebuilds the entries, which logs() reads back
 * from the settings each time.
 */
#include "logscope_ui/recentlogsmenu.h"

#include "logscope_core/recentlogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace logscope {

namespace {

const QString kKey = QStringLiteral("recentLogs");

QSettings viewerSettings()
{
    return QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope"));
}

} // namespace

RecentLogsMenu::RecentLogsMenu(QMenu *menu) : QObject(menu), m_menu(menu)
{
    rebuild();
}

QStringList RecentLogsMenu::logs() const
{
    return viewerSettings().value(kKey).toStringList();
}

void RecentLogsMenu::add(const QString &path)
{
    store(withRecentLog(logs(), QFileInfo(path).absoluteFilePath()));
}

void RecentLogsMenu::remove(const QString &path)
{
    QStringList kept = logs();
    // Only an exact string match is removed, so path must have the absolute form that add()
    // stored.
    kept.removeAll(path);
    store(kept);
}

void RecentLogsMenu::store(const QStringList &logs)
{
    viewerSettings().setValue(kKey, logs);
    rebuild();
}

void RecentLogsMenu::rebuild()
{
    m_menu->clear();
    const QStringList recent = logs();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const QString &path = recent[i];
        QString shown = QDir::toNativeSeparators(path);
        shown.replace(u'&', QStringLiteral("&&")); // a '&' in a name is no shortcut
        // The capture copies path, since the list it refers into is gone once rebuild() returns.
        m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this, [this, path] { emit chosen(path); });
    }
    m_menu->setEnabled(!recent.isEmpty());
}

} // namespace logscope
