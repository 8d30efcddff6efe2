// What the console's replies put on the line: the key bytes of page, automatic and
// transport keys, the request state with the chosen line, typed text or offered file,
// the read-back, and a key dropped while the session stays busy.
#include "SessionFixture.h"

#include <QtTest>

#include <future>
#include <optional>
#include <thread>

using namespace orbanex;

namespace {

// The six status bytes and the reply text of an 'A' reply.
Bytes status(const Bytes &key, std::uint8_t state, std::uint8_t choice, const char *text = "")
{
    return key + Bytes{state, choice, 0xFF} + bytesOf(text) + Bytes{'^'};
}

const Bytes kNoKey{0xFF, 0xFF, 0xFF};

} // namespace

Q_DECLARE_METATYPE(orbanex::TransportKey)
Q_DECLARE_METATYPE(std::optional<orbanex::ListSelection>)

class TestReplies : public QObject {
    Q_OBJECT

private slots:
    void pageKeyBytes_data()
    {
        QTest::addColumn<quint32>("autoKey");
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("FF FF 01 reads 1") << quint32(0x000001) << Bytes{0xFF, 0xFF, 0x01};
        QTest::newRow("1 2 3") << quint32(0x010203) << Bytes{1, 2, 3};
        QTest::newRow("middle zero") << quint32(0x0A000B) << Bytes{0x0A, 0xFF, 0x0B};
    }
    void pageKeyBytes()
    {
        QFETCH(quint32, autoKey);
        QFETCH(Bytes, bytes);
        SessionFixture f;
        f.start();
        f.session->pressPageKey(autoKey);
        QCOMPARE(f.exchange('S')->data, status(bytes, 0xFF, 0xFF));
    }

    void transportKeyBytes_data()
    {
        QTest::addColumn<TransportKey>("key");
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow(">>") << TransportKey::SlowForward << Bytes{0xFE, 0x04, 0xFF};
        QTest::newRow("START") << TransportKey::Start << Bytes{0xFE, 0x07, 0xFF};
        QTest::newRow("ESC") << TransportKey::Esc << Bytes{0xFE, 0x09, 0xFF};
        QTest::newRow("STOP empties the key") << TransportKey::Stop << kNoKey;
    }
    void transportKeyBytes()
    {
        QFETCH(TransportKey, key);
        QFETCH(Bytes, bytes);
        SessionFixture f;
        f.start();
        // A page key with a list line before: the transport key takes its choice and text away.
        QVERIFY(f.session->pressKey(0x010203, ListSelection{2, "two"}));
        QVERIFY(f.session->pressTransportKey(key));
        QCOMPARE(f.exchange('S')->data, status(bytes, 0xFF, 0xFF));
    }

    void keyWithListLine_data()
    {
        QTest::addColumn<std::optional<ListSelection>>("line");
        QTest::addColumn<Bytes>("reply");
        QTest::newRow("no list on the page") << std::optional<ListSelection>() << status({1, 2, 3}, 0xFF, 0xFF);
        QTest::newRow("line 2 selected") << std::optional<ListSelection>(ListSelection{2, "B-LINE"})
                                         << status({1, 2, 3}, 0xFF, 2, "B-LINE");
        QTest::newRow("nothing selected")
            << std::optional<ListSelection>(ListSelection{0, {}}) << status({1, 2, 3}, 0xFF, 0xFF);
    }
    void keyWithListLine()
    {
        QFETCH(std::optional<ListSelection>, line);
        SessionFixture f;
        f.start();
        QVERIFY(f.session->pressKey(0x010203, line));
        QTEST(f.exchange('S')->data, "reply");
        // The unit takes the key: the key bytes empty, the rest stays.
        f.exchange('Y');
        QFETCH(Bytes, reply);
        std::fill_n(reply.begin(), 3, std::uint8_t(0xFF));
        QCOMPARE(f.exchange('S')->data, reply);
    }

    void requestAnswers()
    {
        SessionFixture f;
        f.start();
        f.exchange('L', 1, Bytes{0} + bytesOf("FIRST|SECOND|THIRD^"));
        f.session->requestOpened();
        QCOMPARE(f.exchange('S')->data, status(kNoKey, 1, 0xFF));
        // The chosen line's text is the unit's own line, whatever the window showed.
        f.session->answerRequest(RequestState::Done, ChosenLine{3});
        QCOMPARE(f.exchange('S')->data, status(kNoKey, 2, 3, "THIRD"));
        // A cancel leaves the earlier reply as it was.
        f.session->answerRequest(RequestState::Cancelled);
        QCOMPARE(f.exchange('S')->data, status(kNoKey, 4, 3, "THIRD"));
        f.session->answerRequest(RequestState::Done, ChosenLine{0});
        QCOMPARE(f.exchange('S')->data, status(kNoKey, 2, 0xFF));
        f.session->answerRequest(RequestState::Done, TypedText{"1234"});
        QCOMPARE(f.exchange('S')->data, status(kNoKey, 2, 0xFF, "1234"));
        // The unit's close request empties state, choice and text.
        f.exchange('Z');
        QCOMPARE(f.exchange('S')->data, kIdleStatus);
    }

    void offeredFileIsFetched()
    {
        SessionFixture f;
        f.start();
        f.session->answerRequest(RequestState::Done, FileForUnit{"0123456789", "MAP.BIN"});
        QCOMPARE(f.exchange('S')->data, status(kNoKey, 2, 0xFF));
        QCOMPARE(f.exchange('G', 1)->data, bytesOf("MAP.BIN|10^"));
        QCOMPARE(f.exchange('F', 1)->data, bytesOf("0123456789"));
    }

    void readbackGivenBySentHandler()
    {
        SessionFixture f;
        f.start(12); // a text is taken while the read-back stays below 7 bytes
        f.events.setSentHandler([&](DeviceEvent event, qintptr, qintptr) {
            if (event == WM_DEV_READBACK)
                f.session->giveReadback({"ABCD", "EFGHIJ", "K"});
        });
        QCOMPARE(f.exchange('R', 1, {1, 3})->data, bytesOf("ABCD|K^"));
    }

    void reportCodesUpToTheFirstZero()
    {
        SessionFixture f;
        f.start();
        QByteArray seen;
        f.events.setSentHandler([&](DeviceEvent event, qintptr, qintptr) {
            if (event == WM_DEV_REPORT)
                seen = f.session->reportCodes();
        });
        f.exchange('W', 1, {5, 252, 6, 0, 7});
        QCOMPARE(seen, QByteArray("\x05\xFC\x06", 3));
        // Taken once: after the report the codes are gone.
        QVERIFY(f.session->reportCodes().isEmpty());
    }

    void keyDroppedWhileTheSessionStaysBusy()
    {
        SessionFixture f;
        f.start();
        // Another thread holds the session until the test lets go, longer than a key waits.
        std::promise<bool> held;
        std::promise<void> release;
        std::thread holder([&] {
            const auto lock = f.session->lockSession(std::chrono::seconds(30));
            held.set_value(lock.owns_lock());
            release.get_future().wait();
        });
        QVERIFY(held.get_future().get());
        QVERIFY(!f.session->pressKey(0x010203, std::nullopt));
        QVERIFY(!f.session->pressTransportKey(TransportKey::Start));
        release.set_value();
        holder.join();
        QCOMPARE(f.exchange('S')->data, kIdleStatus);
    }
};

QTEST_GUILESS_MAIN(TestReplies)
#include "tst_replies.moc"
