#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"
#include "suite/version.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

namespace {

// The log named on the command line, empty for none. Read before the window
// system is reached, so --help and --version work without a display.
QString logFromCommandLine(int argc, char *argv[])
{
    QCoreApplication commandLine(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Log viewer for Td5 engine logs recorded by the Orbanex unit: plots the channels against "
                       "time and exports them as semicolon-separated text."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("An engine log (.fu1 or .fue) to open."),
                                 QStringLiteral("[FILE]"));
    parser.process(commandLine);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("logscope: give at most one log to open.\n", stderr);
        std::exit(1);
    }
    return files.value(0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("logscope"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    const QString log = logFromCommandLine(argc, argv);
    QApplication app(argc, argv);
    DialogFilePrompts prompts;
    CMainFrame frame(prompts);
    frame.showMaximized();
    if (!log.isEmpty())
        frame.openLogFile(log);
    return app.exec();
}
