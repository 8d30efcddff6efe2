// After a save dialog: the default suffix is added to a bare name, and a file that name then finds is replaced only
// after the user agreed; No goes back to the dialog.
#include "safefile/SaveChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using safefile::DialogAnswer;
using safefile::SaveChoice;

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once for
// each of its rows. Lambdas play the dialog and the question, so no window is needed.
class TestSaveChoice : public QObject {
    Q_OBJECT

private slots:
    void completesAnswer_data()
    {
        QTest::addColumn<QStringList>("typed"); // one name a dialog; empty ends with cancel
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("offered");
        const QStringList none;
        QTest::newRow("bare new name gets the suffix")
            << QStringList{"new"} << QList<bool>{} << "new.map" << none << QStringList{"proposed.map"};
        QTest::newRow("name with the suffix finds a file, Yes")
            << QStringList{"old.map"} << QList<bool>{true} << "old.map" << QStringList{"old.map"}
            << QStringList{"proposed.map"};
        QTest::newRow("other extension kept")
            << QStringList{"new.bin"} << QList<bool>{} << "new.bin" << none << QStringList{"proposed.map"};
        QTest::newRow("suffix finds a file, Yes") << QStringList{"old"} << QList<bool>{true} << "old.map"
                                                  << QStringList{"old.map"} << QStringList{"proposed.map"};
        // The typed "old" becomes "old.map", which exists, so the question is asked. After No the
        // dialog opens again offering "old", the name as typed without the suffix; "other" becomes
        // "other.map", which is free, so nothing more is asked.
        QTest::newRow("suffix finds a file, No, then another name")
            << QStringList{"old", "other"} << QList<bool>{false} << "other.map" << QStringList{"old.map"}
            << QStringList{"proposed.map", "old"};
        QTest::newRow("suffix finds a file, No, then cancel")
            << QStringList{"old", QString()} << QList<bool>{false} << QString() << QStringList{"old.map"}
            << QStringList{"proposed.map", "old"};
        QTest::newRow("cancel") << QStringList{QString()} << QList<bool>{} << QString() << none
                                << QStringList{"proposed.map"};
    }
    void completesAnswer()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        // Both names exist, so the rows typing "old" show that the question is about the completed
        // name: asked holds "old.map" and not "old".
        for (const char *name : {"old.map", "old"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList offered;
        QStringList asked;
        const SaveChoice choice(
            [&](const QString &name) {
                offered << name;
                // takeFirst needs a list that isn't empty, so a row must hold one name for every
                // dialog it causes, with an empty one last where the user cancels.
                const QString next = typed.takeFirst();
                // An empty name must stay an empty path, because filePath would turn it into a
                // path that isn't empty and the cancel would be lost.
                return DialogAnswer{next.isEmpty() ? QString() : dir.filePath(next), dir.path()};
            },
            [&](const QString &path) {
                asked << QFileInfo(path).fileName();
                return answers.takeFirst();
            },
            QStringLiteral("map"));

        const DialogAnswer answer = choice.run(QStringLiteral("proposed.map"));
        QCOMPARE(answer.path, chosen.isEmpty() ? QString() : dir.filePath(chosen));
        QTEST(asked, "asked");
        QTEST(offered, "offered");
        // A name left over would mean that run stopped before opening all the dialogs the row
        // expects.
        QVERIFY(typed.isEmpty());
    }

    // Names are cut in the local encoding (UTF-8 here), where é takes two bytes and
    // a character beyond the basic plane four, held as a surrogate pair.
    void fittingFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fitted");
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("fits") << "REPORT.TXT"
                              << "REPORT.TXT";
        QTest::newRow("exactly the limit") << QString(255, u'a') << QString(255, u'a');
        QTest::newRow("one byte over, extension kept") << QString(252, u'a') + ".fu1" << QString(251, u'a') + ".fu1";
        // The limit is 255 bytes, which leaves 251 beside ".FU1", room for 125 letters of two
        // bytes. The name ends at 254 bytes, as one more letter would make 256.
        QTest::newRow("two-byte letters") << QString(200, QChar(0xE9)) + ".FU1" << QString(125, QChar(0xE9)) + ".FU1";
        // 1 + 63 * 4 is 253 bytes and a further character would make 257, so two bytes stay unused
        // rather than being filled with part of one.
        QTest::newRow("never half a surrogate pair") << "a" + smile.repeated(127) << "a" + smile.repeated(63);
        // The part after the dot alone takes 400 bytes, so the name is cut at its end like one
        // without an extension: 2 + 126 * 2 is 254 bytes.
        QTest::newRow("extension too long to keep")
            << "a." + QString(200, QChar(0xE9)) << "a." + QString(126, QChar(0xE9));
        QTest::newRow("thousands of characters") << QString(100000, u'x') + ".map" << QString(251, u'x') + ".map";
    }
    void fittingFileName()
    {
        QFETCH(QString, name);
        QTEST(safefile::fittingFileName(name), "fitted");
    }

    void liesInside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("in the folder") << "/data/logs/a.fu1"
                                       << "/data/logs" << true;
        QTest::newRow("in a subfolder") << "/data/logs/2024/a.fu1"
                                        << "/data/logs" << true;
        // The ".." has to be resolved before comparing: the path starts with the folder's text but
        // means /data/a.fu1.
        QTest::newRow("climbing out") << "/data/logs/../a.fu1"
                                      << "/data/logs" << false;
        QTest::newRow("home folder") << "/root"
                                     << "/data/logs" << false;
        // A bare prefix comparison would accept this; the match has to end at a slash.
        QTest::newRow("sibling sharing the prefix") << "/data/logs2/a.fu1"
                                                    << "/data/logs" << false;
        QTest::newRow("folder given with a slash") << "/data/logs/a.fu1"
                                                   << "/data/logs/" << true;
        // The root already ends in its slash, so adding another before comparing would look for
        // "//" and miss the file.
        QTest::newRow("root folder") << "/a.fu1"
                                     << "/" << true;
    }
    void liesInside()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QTEST(safefile::liesInside(path, folder), "inside");
    }

    // Where the file is written counts, not how its path is spelt.
    void liesInsideFollowsLinks_data()
    {
        QTest::addColumn<QString>("path"); // in the fixture of liesInsideFollowsLinks
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain file") << "folder/a.fu1"
                                    << "folder" << true;
        // The target doesn't exist yet, but writing through the link would create it in outside,
        // so a missing target still counts as outside the folder.
        QTest::newRow("dangling link out of the folder") << "folder/DANGLING.FU1"
                                                         << "folder" << false;
        QTest::newRow("link to an existing file outside") << "folder/EXISTING.FU1"
                                                          << "folder" << false;
        QTest::newRow("link to a file beside it") << "folder/BESIDE.FU1"
                                                  << "folder" << true;
        // Here the link is a folder on the way and a.fu1 doesn't exist, so looking at the last
        // part of the path alone isn't enough.
        QTest::newRow("subfolder that is a link out") << "folder/away/a.fu1"
                                                      << "folder" << false;
        QTest::newRow("folder reached through a link") << "linked/a.fu1"
                                                       << "folder" << true;
        // The link points to itself and so leads to no file; following it has to end, with false
        // as the answer.
        QTest::newRow("links in a loop") << "folder/LOOP.FU1"
                                         << "folder" << false;
    }
    void liesInsideFollowsLinks()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkdir(QStringLiteral("folder")) && root.mkdir(QStringLiteral("outside")));
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement. outside/new.fu1 is not created, so that its link dangles.
        QFile(dir.filePath(QStringLiteral("outside/x.fu1"))).open(QIODevice::WriteOnly);
        QFile(dir.filePath(QStringLiteral("folder/b.fu1"))).open(QIODevice::WriteOnly);
        // Relative targets are read from the folder holding the link, so "../outside" leads from
        // folder to its sibling.
        const QList<std::pair<const char *, const char *>> links{{"folder/DANGLING.FU1", "../outside/new.fu1"},
                                                                 {"folder/EXISTING.FU1", "../outside/x.fu1"},
                                                                 {"folder/BESIDE.FU1", "b.fu1"},
                                                                 {"folder/away", "../outside"},
                                                                 {"linked", "folder"},
                                                                 {"folder/LOOP.FU1", "LOOP.FU1"}};
        for (const auto &[name, target] : links)
            QVERIFY(QFile::link(QLatin1String(target), dir.filePath(QLatin1String(name))));
        QTEST(safefile::liesInside(dir.filePath(path), dir.filePath(folder)), "inside");
    }
};

QTEST_GUILESS_MAIN(TestSaveChoice)
#include "tst_savechoice.moc"
