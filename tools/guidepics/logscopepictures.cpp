// logscope's pictures: the main window on a drive with two cursors, the line options
// and the values panel.
#include "pictures.h"

#include "logscope_testing/MainFrameTestAccess.h"
#include "logscope_ui/clogscopeview.h"
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace logscope;

namespace {

constexpr int kRecords = 900;

// Fifteen minutes of a drive: the engine warms up, speed and boost follow the
// throttle, the battery charges.
bool writeDrive(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Two leading bytes, then one 64 byte record per second: 2 + 900 * 64 = 57602 bytes in all.
    QByteArray bytes("\x01\x02", 2);
    for (int second = 0; second < kRecords; ++second) {
        uchar record[64] = {};
        // Stores the high byte first: 2932, or 0x0B74, becomes 0x0B and 0x74.
        auto word = [&record](int offset, int value) {
            record[offset] = uchar(value >> 8);
            record[offset + 1] = uchar(value);
        };
        const double phase = second / 60.0;
        // The negative half of the sine is cut to 0, so the throttle rests at 0.1 and peaks near
        // 0.9; word 0 then runs from 1040 to about 2960.
        const double throttle = std::max(0.0, std::sin(phase)) * 0.8 + 0.1;
        word(0, int(800 + 2400 * throttle));
        record[2] = uchar(20 + 70 * throttle);
        // Rises from 2932 towards 3582, ever more slowly: after 200 seconds it has covered 410 of
        // the 650.
        word(3, 2732 + 200 + int(650 * (1 - std::exp(-second / 200.0))));
        word(7, 2732 + 250 + int(60 * std::sin(phase / 4)));
        word(15, 2732 + 300 + int(150 * (1 - std::exp(-second / 300.0))));
        // Twenty words, each shifted in phase by its offset so the curves differ; the values stay
        // between 3000 and 21000, within 16 bits.
        for (int offset = 19; offset <= 57; offset += 2)
            word(offset, int(12000 + 9000 * std::sin(phase + offset / 7.0)));
        word(61, 13600 + int(400 * (1 - std::exp(-second / 120.0))));
        bytes.append(reinterpret_cast<const char *>(record), 64);
    }
    // The flush brings out an error in writing buffered bytes while it can still be returned.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool takeLogscopePictures(PictureBook &book)
{
    // Declared before the frame, so the directory and the log in it are removed only after the
    // frame is gone.
    const QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("drive.fu1"));
    if (!folder.isValid() || !writeDrive(log)) {
        std::fprintf(stderr, "guide_pictures: logscope: cannot write the log\n");
        return false;
    }
    DialogFilePrompts prompts;
    CMainFrame frame(prompts);
    frame.resize(1000, 640);
    frame.show();
    frame.openFile(log);
    // The title is checked too, since "not opening" alone would also hold after a failed attempt.
    if (!PictureBook::waitFor(
            [&] { return !MainFrameTestAccess(frame).isOpening() && frame.windowTitle().contains(u"drive.fu1"); })) {
        std::fprintf(stderr, "guide_pictures: logscope: the log did not open\n");
        return false;
    }
    CLogscopeView &view = *MainFrameTestAccess(frame).view();
    // The cursors are put where the laid-out graph will be.
    if (!QTest::qWaitForWindowExposed(&frame)
        || !PictureBook::waitFor([&] { return view.width() > frame.width() / 2; })) {
        std::fprintf(stderr, "guide_pictures: logscope: the window was not laid out\n");
        return false;
    }
    const int middle = view.height() / 2;
    // The plain press and the Shift press place the two cursors, at a quarter and at three fifths
    // of the width.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(view.width() / 4, middle));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(view.width() * 3 / 5, middle));
    book.take(frame, QStringLiteral("logscope-main"));
    book.takeOpened(frame, QStringLiteral("logscope-line-options"), [&] { view.toggleLineOptions(); });
    book.takeOpened(frame, QStringLiteral("logscope-values"), [&] { view.showValues(); });
    return book.ok();
}
