// Frame codec: the bytes a frame is written as, and how reading copes with good,
// damaged and misaligned input.
#include "link/FrameCodec.h"
#include "testing/DequeByteSource.h"

#include <QtTest>

using namespace orbanex;
using Bytes = std::vector<std::uint8_t>;
// Checks encodeFrame and readFrame against byte sequences written out by hand, then against each
// other. The _data slots fill tables, and Qt Test runs the matching slot once per row, fetching
// columns by name; the two metatype declarations let byte vectors and error lists be column
// values. Streams are played through a DequeByteSource, so a damaged frame and the good one after
// it can be read in successive calls.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(std::vector<FrameError>)

namespace {

// Joins stream pieces inside a table row. Since + binds tighter than <<, the whole sum arrives as
// one column value. The left operand is a copy, so appending to it changes no caller's vector.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The shortest valid frame: start pair 00 0A, length 2 for command and flag, 'S', flag 0, and the
// checksum 02+53+00 = 55.
Bytes frameS()
{
    return {0x00, 0x0A, 0x02, 0x53, 0x00, 0x55};
}

} // namespace

class TestFrameCodec : public QObject {
    Q_OBJECT
private slots:
    void encodesFrames_data();
    void encodesFrames();
    void refusesOversizedData();
    void readsStreams_data();
    void readsStreams();
    void roundTripsEverySize();
};

void TestFrameCodec::encodesFrames_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("flag");
    QTest::addColumn<Bytes>("data");
    QTest::addColumn<Bytes>("expected");
    QTest::newRow("acknowledgement K") << int('K') << 1 << Bytes{} << Bytes{0x00, 0x0A, 0x02, 0x4B, 0x01, 0x4E};
    QTest::newRow("opening answer H") << int('H') << 1 << Bytes{} << Bytes{0x00, 0x0A, 0x02, 0x48, 0x01, 0x4B};
    QTest::newRow("status A, menu loaded")
        << int('A') << 1 << Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x5E}
        << Bytes{0x00, 0x0A, 0x09, 0x41, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x5E, 0xA5};
    // The sum keeps only its low byte: 04+49+01+FF+FF = 24C, sent as 4C.
    QTest::newRow("checksum wraps") << int('I') << 1 << Bytes{0xFF, 0xFF}
                                    << Bytes{0x00, 0x0A, 0x04, 0x49, 0x01, 0xFF, 0xFF, 0x4C};
    // Data equal to the start pair is written unescaped; the length byte alone tells where the
    // frame ends.
    QTest::newRow("start pair inside data")
        << int('E') << 0 << Bytes{0x00, 0x0A} << Bytes{0x00, 0x0A, 0x04, 0x45, 0x00, 0x00, 0x0A, 0x53};
}

void TestFrameCodec::encodesFrames()
{
    QFETCH(int, command);
    QFETCH(int, flag);
    QFETCH(Bytes, data);
    QFETCH(Bytes, expected);
    QCOMPARE(encodeFrame(std::uint8_t(command), std::uint8_t(flag), data), expected);
}

void TestFrameCodec::refusesOversizedData()
{
    FrameBytes out{};
    const Bytes largest(kMaxTxDataBytes, 0x41);
    // Six bytes surround the data: two start bytes, length, command, flag and checksum.
    QCOMPARE(encodeFrame('I', 1, largest, out), kMaxTxDataBytes + 6);
    QCOMPARE(out[2], std::uint8_t(kMaxTxDataBytes + 2));
    const Bytes tooLong(kMaxTxDataBytes + 1, 0x41);
    QCOMPARE(encodeFrame('I', 1, tooLong, out), 0);
    // The unit's frames may be longer, up to what the receive buffer holds.
    QCOMPARE(encodeFrame('E', 0, Bytes(kMaxRxDataBytes, 0x41)).size(), std::size_t(kMaxRxDataBytes + 6));
    QVERIFY(encodeFrame('E', 0, Bytes(kMaxRxDataBytes + 1, 0x41)).empty());
}

void TestFrameCodec::readsStreams_data()
{
    QTest::addColumn<Bytes>("stream");
    QTest::addColumn<std::vector<FrameError>>("results"); // one per call until the stream is used up
    QTest::addColumn<int>("command");                     // of the last good frame
    QTest::addColumn<Bytes>("data");

    using E = FrameError;
    const Bytes maxData(kMaxRxDataBytes, 0x7E);
    QTest::newRow("S without data") << frameS() << std::vector{E::None} << int('S') << Bytes{};
    QTest::newRow("stray byte before a frame")
        << Bytes{0x55} + frameS() << std::vector{E::BadStart, E::None} << int('S') << Bytes{};
    // A failed start check consumes the byte that failed. 00 00 is used up first, then 0A, 02 and
    // 53 singly, then 00 55: five BadStart results before the second frame is met aligned.
    QTest::newRow("stray 00 costs the following frame")
        << Bytes{0x00} + frameS() + frameS()
        << std::vector{E::BadStart, E::BadStart, E::BadStart, E::BadStart, E::BadStart, E::None} << int('S') << Bytes{};
    QTest::newRow("start pair inside data is data")
        << encodeFrame('E', 0, Bytes{0x00, 0x0A, 0x02}) << std::vector{E::None} << int('E') << Bytes{0x00, 0x0A, 0x02};
    QTest::newRow("checksum off by one") << Bytes{0x00, 0x0A, 0x02, 0x53, 0x00, 0x56} + frameS()
                                         << std::vector{E::BadChecksum, E::None} << int('S') << Bytes{};
    // A bad length is rejected before anything after it is read, which leaves the next frame
    // whole.
    QTest::newRow("length 0xFF fails at once, next frame still read")
        << Bytes{0x00, 0x0A, 0xFF} + frameS() << std::vector{E::BadLength, E::None} << int('S') << Bytes{};
    QTest::newRow("length 1 is too short")
        << Bytes{0x00, 0x0A, 0x01} + frameS() << std::vector{E::BadLength, E::None} << int('S') << Bytes{};
    QTest::newRow("length 0 is too short")
        << Bytes{0x00, 0x0A, 0x00} + frameS() << std::vector{E::BadLength, E::None} << int('S') << Bytes{};
    QTest::newRow("length 252 is too long")
        << Bytes{0x00, 0x0A, 252} + frameS() << std::vector{E::BadLength, E::None} << int('S') << Bytes{};
    // The length counts command and flag too, so 251 means 249 data bytes, the most a frame may
    // carry.
    Bytes largest{0x00, 0x0A, 251, 'C', 1};
    largest.insert(largest.end(), maxData.begin(), maxData.end());
    largest.push_back(frameChecksum(251, 'C', 1, maxData));
    QTest::newRow("length 251 carries 249 data bytes") << largest << std::vector{E::None} << int('C') << maxData;
    // Length 5 promises three data bytes and a checksum, but the stream ends after one data byte.
    QTest::newRow("truncated frame times out")
        << Bytes{0x00, 0x0A, 0x05, 'D', 0x00, 0x01} << std::vector{E::NoByte} << 0 << Bytes{};
    QTest::newRow("silent line") << Bytes{} << std::vector{E::NoByte} << 0 << Bytes{};
}

void TestFrameCodec::readsStreams()
{
    QFETCH(Bytes, stream);
    QFETCH(std::vector<FrameError>, results);
    QFETCH(int, command);
    QFETCH(Bytes, data);

    DequeByteSource source(stream);
    ReceivedFrame frame;
    ReceivedFrame lastGood;
    std::vector<FrameError> got;
    // The body runs before the test, so an empty stream still gets its one call. Good frames are
    // copied aside because a later failed read reuses the same object.
    do {
        got.push_back(readFrame(source, frame));
        if (got.back() == FrameError::None)
            lastGood = frame;
    } while (source.left() > 0);
    QCOMPARE(got, results);
    QCOMPARE(int(lastGood.rxCommand), command);
    QCOMPARE(Bytes(lastGood.data().begin(), lastGood.data().end()), data);
}

void TestFrameCodec::roundTripsEverySize()
{
    for (int size = 0; size <= kMaxRxDataBytes; ++size) {
        Bytes data(static_cast<std::size_t>(size));
        // 37 is odd, so no value repeats within a frame of up to 249 bytes, and a swapped or
        // shifted byte shows. Adding the size varies the pattern between frames.
        for (int i = 0; i < size; ++i)
            data[std::size_t(i)] = std::uint8_t(i * 37 + size);
        DequeByteSource source(encodeFrame('F', 2, data));
        ReceivedFrame frame;
        QCOMPARE(readFrame(source, frame), FrameError::None);
        QCOMPARE(frame.rxFlag, std::uint8_t(2));
        QCOMPARE(frame.rxLength, size);
        QVERIFY(std::equal(data.begin(), data.end(), frame.data().begin(), frame.data().end()));
        QCOMPARE(frame.rxSum, frameChecksum(std::uint8_t(size + 2), 'F', 2, data));
    }
}

QTEST_GUILESS_MAIN(TestFrameCodec)
#include "tst_framecodec.moc"
