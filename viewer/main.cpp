#include "logscope_core/csvexport.h"
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption exportCsv(QStringLiteral("export-csv"),
                                       QStringLiteral("Write the log LOG as semicolon-separated text to the file CSV "
                                                      "and end, without a window."),
                                       QStringLiteral("LOG"));
    parser.addOption(exportCsv);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The log to open; with --export-csv, the CSV file to write."));
    // Parsed before the application object: an export needs no display.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "logscope: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(exportCsv)) {
        const QCoreApplication app(argc, argv);
        if (files.size() != 1) {
            std::fprintf(stderr, "logscope: usage: logscope --export-csv LOG CSV\n");
            return 2;
        }
        const QString failure = exportLogFile(parser.value(exportCsv), files.first());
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
    if (!files.isEmpty())
        frame.openFile(files.first());
    return app.exec();
}
