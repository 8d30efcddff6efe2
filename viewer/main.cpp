#include "logscope_core/csvexport.h"
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"
#include "suite/version.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

namespace {

struct CommandLine {
    QString log; // the log to open, or with an export the log to export
    QString csv; // where an export goes; empty: open the window
};

// Read before the window system is reached, so --help, --version and an export
// work without a display. A wrong command line ends the program with status 1.
CommandLine readCommandLine(int argc, char *argv[])
{
    QCoreApplication commandLine(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Log viewer for Td5 engine logs recorded by the Orbanex unit: plots the channels against "
                       "time and exports them as semicolon-separated text."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exportCsv(QStringLiteral("export-csv"),
                                       QStringLiteral("Write the log LOG as semicolon-separated text to the file "
                                                      "FILE and end, without a window."),
                                       QStringLiteral("LOG"));
    parser.addOption(exportCsv);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("An engine log (.fu1 or .fue) to open; with --export-csv, the CSV "
                                                "file to write."),
                                 QStringLiteral("[FILE]"));
    parser.process(commandLine);
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(exportCsv)) {
        if (files.size() != 1) {
            std::fputs("logscope: usage: logscope --export-csv LOG CSV\n", stderr);
            std::exit(1);
        }
        return {parser.value(exportCsv), files.first()};
    }
    if (files.size() > 1) {
        std::fputs("logscope: give at most one log to open.\n", stderr);
        std::exit(1);
    }
    return {files.value(0), {}};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("logscope"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (!commandLine.csv.isEmpty()) {
        const QCoreApplication app(argc, argv);
        const QString failure = exportLogFile(commandLine.log, commandLine.csv);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "logscope: %s\n", qPrintable(failure));
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    DialogFilePrompts prompts;
    CMainFrame frame(prompts);
    frame.showMaximized();
    if (!commandLine.log.isEmpty())
        frame.openFile(commandLine.log);
    return app.exec();
}
