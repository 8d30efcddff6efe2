/*
 * Runs the program in one of three ways: a CSV export, a plot drawn to a picture, or the window.
 * readCommandLine checks the arguments and returns a CommandLine, and main picks the way by which
 * output path is filled in: csv first, then the plot's path, else the window. Each way creates its
 * own application object, after the one used for parsing is gone, because Qt allows just one at a
 * time. The two ways without a window report to stderr and end with status 0 or 1.
 */
#include "logscope_core/csvexport.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"
#include "logscope_ui/plotexport.h"
#include "suite/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace logscope {
namespace {

// The export uses logs, csv and derived, and the window uses logs alone. A plot carries its own
// logs and derived channels inside plot, and the outer ones stay empty.
struct CommandLine {
    QStringList logs;                       // the logs to open, or with an export the log to export
    QString csv;                            // where a CSV export goes
    PlotRequest plot;                       // with a path, draw a plot; with neither, open the window
    std::vector<DerivedDefinition> derived; // extra channels for the export or the plot
};

// Takes the message without program name or line end, which are added here. As it never returns,
// the code after a call can rely on the refused case being over. A qPrintable argument stays valid
// throughout, since its temporary lives until the call's full expression ends.
[[noreturn]] void refuse(const char *message)
{
    std::fprintf(stderr, "logscope: %s\n", message);
    std::exit(1);
}

// Read before the window system is reached, so --help, --version and an export
// work without a display. A wrong command line ends the program with status 1.
CommandLine readCommandLine(int argc, char *argv[])
{
    // Lives only until this function returns, which frees the place for the application object
    // main creates next. A QCoreApplication needs no display.
    QCoreApplication commandLine(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Log viewer for Td5 engine logs recorded by the Orbanex unit: plots the channels against "
                       "time, several logs on one time axis, and exports them as semicolon-separated text."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exportCsv(QStringLiteral("export-csv"),
                                       QStringLiteral("Write the log LOG as semicolon-separated text to the file "
                                                      "FILE and end, without a window."),
                                       QStringLiteral("LOG"));
    parser.addOption(exportCsv);
    const QCommandLineOption plot(QStringLiteral("plot"),
                                  QStringLiteral("Draw the whole logs LOG [LOG...] on one time axis, with the "
                                                 "channels and ranges shown at start, as the picture OUT (.png or "
                                                 ".svg, the last file named) and end, without a window."),
                                  QStringLiteral("LOG"));
    parser.addOption(plot);
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("With --plot, the picture's size in pixels (default 1600x900)."),
                                  QStringLiteral("WxH"));
    parser.addOption(size);
    const QCommandLineOption derive(
        QStringLiteral("derive"),
        QStringLiteral("With --export-csv or --plot, add the channel NAME computed by the expression EXPR over the "
                       "log's channels (channels as {CSV column} or ch0 to ch21); may be given several times."),
        QStringLiteral("NAME=EXPR"));
    parser.addOption(derive);
    const QCommandLineOption session(QStringLiteral("session"),
                                     QStringLiteral("With --plot, draw with the session's look, lanes and markers, "
                                                    "and its logs when none is given."),
                                     QStringLiteral("FILE"));
    parser.addOption(session);
    const QCommandLineOption channels(QStringLiteral("channels"),
                                      QStringLiteral("With --plot, draw only these channels: CSV column names or "
                                                     "indexes 0 to 21, separated by commas."),
                                      QStringLiteral("LIST"));
    parser.addOption(channels);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Engine logs (.fu1 or .fue) to open, the first shown and the others "
                                                "beside it; with --export-csv, the CSV file to write; with --plot, "
                                                "more logs, then the picture to write."),
                                 QStringLiteral("[FILE...]"));
    // Ends the program itself for --help, --version and unknown options, so the lines below see
    // only arguments that parsed.
    parser.process(commandLine);
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(exportCsv) && parser.isSet(plot))
        refuse("give either --export-csv or --plot.");
    // Options that would have no effect are refused, not ignored: --size without --plot ends with
    // "--size goes with --plot."
    for (const QCommandLineOption *withPlot : {&size, &session, &channels})
        if (parser.isSet(*withPlot) && !parser.isSet(plot))
            refuse(qPrintable(QStringLiteral("--%1 goes with --plot.").arg(withPlot->names().first())));
    if (parser.isSet(derive) && !parser.isSet(plot) && !parser.isSet(exportCsv))
        refuse("--derive goes with --export-csv or --plot.");
    std::vector<DerivedDefinition> derived;
    for (const QString &argument : parser.values(derive)) {
        // Holds either the definition or the text of a refusal. It is not const, so the definition
        // can be moved out below.
        auto parsed = parseDeriveArgument(argument);
        if (const auto *refusal = std::get_if<QString>(&parsed))
            refuse(qPrintable(*refusal));
        DerivedDefinition definition = std::get<DerivedDefinition>(std::move(parsed));
        // Names must be unique among the --derive options. The comparison is exact, so names
        // differing only in case both pass.
        for (const DerivedDefinition &earlier : derived)
            if (earlier.name == definition.name)
                refuse(qPrintable(QStringLiteral("--derive names \"%1\" twice.").arg(definition.name)));
        derived.push_back(std::move(definition));
    }
    // The log is the option's own value and the CSV file the single positional argument:
    // "--export-csv a.fu1 a.csv" gives logs {a.fu1} and csv a.csv.
    if (parser.isSet(exportCsv)) {
        if (files.size() != 1)
            refuse("usage: logscope --export-csv LOG CSV [--derive NAME=EXPR]...");
        return {{parser.value(exportCsv)}, files.first(), {}, std::move(derived)};
    }
    if (parser.isSet(plot)) {
        // The picture is the last file named; the logs are those before it.
        QStringList named = QStringList{parser.value(plot)} + files;
        CommandLine wanted;
        wanted.plot.plotPath = named.takeLast();
        wanted.plot.logs = named;
        wanted.plot.derived = std::move(derived);
        // With a session, the picture alone is enough, as the session can supply the logs.
        if (named.isEmpty() && !parser.isSet(session))
            refuse("usage: logscope --plot LOG [LOG...] OUT.png|OUT.svg [--size WxH] [--session FILE] "
                   "[--channels LIST] [--derive NAME=EXPR]...");
        wanted.plot.sessionPath = parser.value(session);
        wanted.plot.channels = parser.value(channels);
        // value gives an empty string both for an option left out and for one given empty. isSet
        // tells them apart, so only a blank list that was really given is refused.
        if (parser.isSet(channels) && wanted.plot.channels.trimmed().isEmpty())
            refuse("--channels takes CSV column names or indexes separated by commas, e.g. rpm,road_speed.");
        // Without --size the request keeps the size PlotRequest starts with.
        if (parser.isSet(size)) {
            const auto plotSize = parsePlotSize(parser.value(size));
            if (!plotSize)
                refuse("--size takes WIDTHxHEIGHT, each 16 to 10000 pixels, e.g. 1600x900.");
            wanted.plot.size = *plotSize;
        }
        return wanted;
    }
    // Nothing is lost by leaving derived empty: --derive without an export or a plot was refused
    // above.
    return {files, {}, {}, {}};
}

} // namespace
} // namespace logscope

int main(int argc, char *argv[])
{
    using namespace logscope;

    // Name and version are set before parsing because --version prints them. Both setters are
    // static and work without an application object.
    QCoreApplication::setApplicationName(QStringLiteral("logscope"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (!commandLine.csv.isEmpty()) {
        const QCoreApplication app(argc, argv);
        const QString failure =
            exportLogFile(commandLine.logs.first(), commandLine.csv, derivedColumns(commandLine.derived));
        // An empty string means the export succeeded.
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "logscope: %s\n", qPrintable(failure));
            return 1;
        }
        return 0;
    }
    if (!commandLine.plot.plotPath.isEmpty()) {
        // Drawn off screen: no display is needed, and none is opened.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QGuiApplication app(argc, argv);
        const PlotResult result = plotLogFiles(commandLine.plot);
        // Printed before the failure is looked at, so the user learns what was left out either
        // way. Left out entries alone do not change the status: it stays 0 unless failure holds a
        // text.
        for (const QString &leftOut : result.leftOut)
            std::fprintf(stderr, "logscope: left out of the plot: %s\n", qPrintable(leftOut));
        if (!result.failure.isEmpty()) {
            std::fprintf(stderr, "logscope: %s\n", qPrintable(result.failure));
            return 1;
        }
        return 0;
    }
    // Widgets need a QApplication, and it must exist before the frame is built.
    QApplication app(argc, argv);
    // Declared before the frame, so it is destroyed after it and remains valid for as long as the
    // frame exists.
    DialogFilePrompts prompts;
    CMainFrame frame(prompts);
    frame.showMaximized();
    // Called with an empty list when no log was named.
    frame.openFiles(commandLine.logs);
    return app.exec();
}
