#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DialogFilePrompts prompts;
    CMainFrame frame(prompts);
    frame.showMaximized();
    return app.exec();
}
