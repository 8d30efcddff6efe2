// Widget gallery: shows every console widget in each of its states, one page
// per widget family. With --screenshot DIR it saves each page as
// DIR/NN-title.png and exits, drawn off screen unless QT_QPA_PLATFORM says
// otherwise; --scale 2 renders at twice the density.
#include "gallerypage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString fileNameFor(int index, const QString &title)
{
    QString slug;
    for (const QChar c : title.toLower())
        slug.append(c.isLetterOrNumber() ? c : QChar(u'-'));
    return QStringLiteral("%1-%2.png").arg(index + 1, 2, 10, QChar(u'0')).arg(slug);
}

// Waits for the window's pending paints so the picture is the one on screen.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The picture as it stands on screen (not a fresh repaint), so animation
// frames drawn at once by the widgets are kept. The headless platform grabs
// scaled windows at the wrong size, so those are drawn afresh instead (the
// work bars then show their empty track).
QPixmap shotOf(QWidget *window)
{
    QScreen *screen = window->screen();
    if (screen && qFuzzyCompare(window->devicePixelRatioF(), 1.0)) {
        QPixmap pixmap = screen->grabWindow(window->winId());
        if (!pixmap.isNull())
            return pixmap;
    }
    return window->grab();
}

int saveScreenshots(const QString &directory)
{
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "widget_gallery: cannot create " << directory << '\n';
        return 1;
    }
    const std::vector<GalleryPage> pages = galleryPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const GalleryPage &page = pages[i];
        QWidget *content = page.build();
        content->setWindowTitle(page.title);
        content->adjustSize();
        content->show();
        settle();
        if (page.arrange)
            page.arrange(content);
        settle();
        const QString path = dir.filePath(fileNameFor(int(i), page.title));
        if (!shotOf(content).save(path)) {
            QTextStream(stderr) << "widget_gallery: cannot write " << path << '\n';
            delete content;
            return 1;
        }
        QTextStream(stdout) << path << '\n';
        delete content;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Settings the window system must see before the application starts:
    // screenshots and help need no display unless a platform is chosen.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            qputenv("QT_SCALE_FACTOR", argv[i + 1]);
        const bool headless =
            qstrcmp(argv[i], "--screenshot") == 0 || qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0;
        if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("widget_gallery"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Every console widget in each of its states."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save one PNG per page into <dir> and exit."),
                                        QStringLiteral("dir"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("Device pixel ratio to draw with, e.g. 2."),
                                   QStringLiteral("factor"));
    parser.addOption(screenshot);
    parser.addOption(scale);
    parser.process(app);

    if (parser.isSet(screenshot))
        return saveScreenshots(parser.value(screenshot));

    QTabWidget tabs;
    tabs.setWindowTitle(QStringLiteral("Widget gallery"));
    for (const GalleryPage &page : galleryPages()) {
        auto *scroller = new QScrollArea;
        QWidget *content = page.build();
        scroller->setWidget(content);
        tabs.addTab(scroller, page.title);
        if (page.arrange)
            QTimer::singleShot(0, content, [content, arrange = page.arrange] { arrange(content); });
    }
    tabs.resize(1100, 760);
    tabs.show();
    return app.exec();
}
