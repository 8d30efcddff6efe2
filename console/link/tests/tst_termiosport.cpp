// The termios serial port: open failures carry the system's error number and text and
// leak nothing, an opened terminal is put into the link's raw 57600 8N1 mode with stale
// input gone, a device the system takes away is reported gone, and a waiting read can be
// cut short.
#include "link/TermiosPort.h"

#include <QFile>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace orbanex;
using Bytes = std::vector<std::uint8_t>;

namespace {

int openDescriptorCount()
{
    return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

struct Pty {
    Pty()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = name;
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    int master = -1;
    int slave = -1;
    std::string path;
};

// Makes this process an ordinary user until destroyed, when it runs as root: root
// opens files whatever their mode and may open an exclusive terminal twice.
class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;

    AsOrdinaryUser() : m_wasRoot(::geteuid() == 0)
    {
        if (m_wasRoot)
            m_dropped = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_wasRoot) {
            [[maybe_unused]] const int uid = ::seteuid(0);
            [[maybe_unused]] const int gid = ::setegid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    bool ok() const { return !m_wasRoot || m_dropped; }

private:
    bool m_wasRoot = false;
    bool m_dropped = false;
};

bool readAll(int fd, std::size_t count, Bytes &out)
{
    out.clear();
    std::uint8_t buffer[256];
    while (out.size() < count) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - out.size()));
        if (got <= 0)
            return false;
        out.insert(out.end(), buffer, buffer + got);
    }
    return true;
}

} // namespace

class TestTermiosPort : public QObject {
    Q_OBJECT
private slots:
    void failedOpensLeaveNothingOpen_data();
    void failedOpensLeaveNothingOpen();
    void terminalIsSetUpForTheLink();
    void bytesTravelBothWays();
    void readWaitsAtMostTheByteTimeout();
    void hangUpMeansGone();
    void pathThatStopsLeadingToTheDevice_data();
    void pathThatStopsLeadingToTheDevice();
    void cancelledWaitEndsAtOnce();
};

namespace {
enum class Refusal { MissingDevice, NotATerminal, NamedPipe, Folder, TerminalNotForThisUser, TerminalInUse };
} // namespace

void TestTermiosPort::failedOpensLeaveNothingOpen_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<int>("error");
    QTest::newRow("missing device") << Refusal::MissingDevice << ENOENT;
    QTest::newRow("not a terminal") << Refusal::NotATerminal << ENOTTY;
    // Nobody writes to the pipe: opening it must not wait for a writer.
    QTest::newRow("named pipe") << Refusal::NamedPipe << ENOTTY;
    QTest::newRow("a folder") << Refusal::Folder << EISDIR;
    QTest::newRow("terminal this user may not open") << Refusal::TerminalNotForThisUser << EACCES;
    QTest::newRow("terminal another port holds") << Refusal::TerminalInUse << EBUSY;
}

void TestTermiosPort::failedOpensLeaveNothingOpen()
{
    QFETCH(Refusal, refusal);
    QFETCH(int, error);
    Pty pty;
    QVERIFY(!pty.path.empty());
    TermiosPort holder;
    QTemporaryDir pipeFolder;
    QVERIFY(pipeFolder.isValid());
    QVERIFY(::chmod(QFile::encodeName(pipeFolder.path()).constData(), 0777) == 0);
    std::string path = pty.path;
    switch (refusal) {
    case Refusal::MissingDevice:
        path = "/dev/orbanex-no-such-tty";
        break;
    case Refusal::NotATerminal:
        path = "/dev/null";
        break;
    case Refusal::NamedPipe:
        path = QFile::encodeName(pipeFolder.filePath(QStringLiteral("pipe"))).toStdString();
        QVERIFY(::mkfifo(path.c_str(), 0666) == 0 && ::chmod(path.c_str(), 0666) == 0);
        break;
    case Refusal::Folder:
        path = "/";
        break;
    case Refusal::TerminalNotForThisUser:
        QVERIFY(::chmod(pty.path.c_str(), 0) == 0);
        break;
    case Refusal::TerminalInUse:
        QVERIFY(::chmod(pty.path.c_str(), 0666) == 0);
        QVERIFY(holder.open(pty.path));
        break;
    }
    // The port keeps a descriptor of its own for cutting waits short; the open adds none.
    TermiosPort port;
    const int before = openDescriptorCount();
    {
        const AsOrdinaryUser user;
        if (!user.ok())
            QSKIP("cannot act as an ordinary user");
        QVERIFY(!port.open(path));
    }
    QVERIFY(!port.isOpen());
    QCOMPARE(port.error().code, error);
    QCOMPARE(port.error().text, SystemError::fromCode(error).text);
    QVERIFY(!port.error().text.isEmpty());
    QCOMPARE(openDescriptorCount(), before);
    QVERIFY(port.close());
}

void TestTermiosPort::terminalIsSetUpForTheLink()
{
    Pty pty;
    QVERIFY(!pty.path.empty());
    termios before{};
    QVERIFY(::tcgetattr(pty.slave, &before) == 0);
    cfsetispeed(&before, B9600);
    cfsetospeed(&before, B9600);
    before.c_cflag = (before.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | CSTOPB | HUPCL | CLOCAL;
    before.c_iflag |= ICRNL | IXON | IXOFF | ISTRIP;
    before.c_oflag |= OPOST;
    before.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    QVERIFY(::tcsetattr(pty.slave, TCSANOW, &before) == 0);
    QVERIFY(::write(pty.master, "stale\n", 6) == 6);

    TermiosPort port;
    QVERIFY2(port.open(pty.path), qPrintable(port.error().text));
    termios after{};
    QVERIFY(::tcgetattr(pty.slave, &after) == 0);
    QCOMPARE(cfgetispeed(&after), speed_t(B57600));
    QCOMPARE(cfgetospeed(&after), speed_t(B57600));
    QCOMPARE(after.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(after.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    QVERIFY(after.c_cflag & CREAD);
    QCOMPARE(after.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP), tcflag_t(0));
    QCOMPARE(after.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(after.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), tcflag_t(0));
    // Modem-line settings stay as found.
    QCOMPARE(after.c_cflag & (HUPCL | CLOCAL), tcflag_t(HUPCL | CLOCAL));

    // Whatever waited before the open was discarded.
    std::uint8_t byte = 0;
    QVERIFY(::write(pty.master, "\x00", 1) == 1);
    QVERIFY(port.readByte(byte));
    QCOMPARE(byte, std::uint8_t(0));
}

void TestTermiosPort::bytesTravelBothWays()
{
    Pty pty;
    TermiosPort port;
    QVERIFY(port.open(pty.path));
    // Bytes a cooked terminal would change or swallow: CR, LF, XON, XOFF, DEL, 0xFF.
    const Bytes frame = encodeFrame('E', 2, Bytes{0x0D, 0x0A, 0x11, 0x13, 0x7F, 0xFF, 0x00, 0x03});
    QVERIFY(::write(pty.master, frame.data(), frame.size()) == ssize_t(frame.size()));
    ReceivedFrame received;
    QCOMPARE(readFrame(port, received), FrameError::None);
    QCOMPARE(received.rxLength, 8);
    QCOMPARE(received.rxData[2], std::uint8_t(0x11));

    const Bytes reply = encodeFrame('K', 1, {});
    QVERIFY(port.write(reply));
    Bytes echoed;
    QVERIFY(readAll(pty.master, reply.size(), echoed));
    QCOMPARE(echoed, reply);

    QVERIFY(port.close());
    QVERIFY(!port.isOpen());
    std::uint8_t byte = 0;
    QVERIFY(!port.readByte(byte));
    QVERIFY(!port.write(reply));
}

void TestTermiosPort::readWaitsAtMostTheByteTimeout()
{
    Pty pty;
    TermiosPort port;
    QVERIFY(port.open(pty.path));
    QElapsedTimer clock;
    clock.start();
    std::uint8_t byte = 0;
    QVERIFY(!port.readByte(byte));
    const qint64 waited = clock.elapsed();
    // The upper bound is loose so a busy machine cannot break it; a read without a
    // timeout would not return at all.
    QVERIFY2(waited >= kByteTimeoutMs - 50 && waited < 20 * kByteTimeoutMs, qPrintable(QString::number(waited)));
}

// The other side of the line closing is what pulling a USB adapter looks like: the read
// fails at once and the device counts as gone.
void TestTermiosPort::hangUpMeansGone()
{
    Pty pty;
    TermiosPort port;
    QVERIFY(port.open(pty.path));
    QVERIFY(!port.deviceGone());
    ::close(pty.master);
    pty.master = -1;
    std::uint8_t byte = 0;
    QVERIFY(!port.readByte(byte));
    QVERIFY(port.deviceGone());
    QVERIFY(port.close());
    QVERIFY(!port.deviceGone());
}

namespace {
enum class LinkChange { LeftAlone, Removed, MovedToAnotherTerminal, RemadeToTheSameTerminal };
}

void TestTermiosPort::pathThatStopsLeadingToTheDevice_data()
{
    QTest::addColumn<LinkChange>("change");
    QTest::addColumn<bool>("gone");
    QTest::newRow("left alone") << LinkChange::LeftAlone << false;
    QTest::newRow("removed") << LinkChange::Removed << true;
    QTest::newRow("moved to another terminal") << LinkChange::MovedToAnotherTerminal << true;
    QTest::newRow("made again to the same terminal") << LinkChange::RemadeToTheSameTerminal << false;
}

// A port opened through a path that is removed, or comes to name another device, is
// gone although its descriptor still works.
void TestTermiosPort::pathThatStopsLeadingToTheDevice()
{
    QFETCH(LinkChange, change);
    QFETCH(bool, gone);
    QTemporaryDir folder;
    Pty first;
    Pty second;
    const QString link = folder.filePath(QStringLiteral("unit"));
    QVERIFY(QFile::link(QString::fromStdString(first.path), link));
    TermiosPort port;
    QVERIFY(port.open(link.toStdString()));
    switch (change) {
    case LinkChange::LeftAlone:
        break;
    case LinkChange::Removed:
        QVERIFY(QFile::remove(link));
        break;
    case LinkChange::MovedToAnotherTerminal:
        QVERIFY(QFile::remove(link) && QFile::link(QString::fromStdString(second.path), link));
        break;
    case LinkChange::RemadeToTheSameTerminal:
        QVERIFY(QFile::remove(link) && QFile::link(QString::fromStdString(first.path), link));
        break;
    }
    QCOMPARE(port.deviceGone(), gone);
}

// A read that would wait a minute ends as soon as its waits are cancelled; after
// resumeWaits reads wait for bytes again.
void TestTermiosPort::cancelledWaitEndsAtOnce()
{
    int ends[2] = {-1, -1};
    QVERIFY(::pipe(ends) == 0);
    FdChannel channel(ends[0], 60000);
    std::atomic<bool> done{false};
    bool gotByte = true;
    std::thread reader([&] {
        std::uint8_t byte = 0;
        gotByte = channel.readByte(byte);
        done = true;
    });
    channel.cancelWaits();
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 20000);
    reader.join();
    QVERIFY(!gotByte);
    QVERIFY(!channel.hungUp());

    channel.resumeWaits();
    const std::uint8_t sent = 0x5A;
    QVERIFY(::write(ends[1], &sent, 1) == 1);
    std::uint8_t byte = 0;
    QVERIFY(channel.readByte(byte));
    QCOMPARE(byte, sent);
    ::close(ends[0]);
    ::close(ends[1]);
}

QTEST_GUILESS_MAIN(TestTermiosPort)
#include "tst_termiosport.moc"
