// The tree menu recorded under the model lock and replayed afterwards gets the same entries under the same parents as
// one built directly, also when the tree refuses a branch.
#include "services/MenuTreeRecording.h"
#include "session/MenuModel.h"
#include "simunit/MenuDescription.h"
#include "testing/RecordingMenuTree.h"

#include <QTest>

using namespace orbanex;

class TestMenuTreeRecording : public QObject {
    Q_OBJECT

private slots:
    // A row holds only the uploaded bytes of a menu. It needs no expected list because the direct
    // build serves as the reference.
    void replayMatchesTheDirectBuild_data()
    {
        QTest::addColumn<QByteArray>("description");

        QTest::newRow("nested branches") << simunit::MenuDescription()
                                                .branch("A")
                                                .item("a1", 1, 1)
                                                .branch("B")
                                                .item("b1", 2, 13)
                                                .endBranch()
                                                .item("a2", 3)
                                                .endBranch()
                                                .item("top", 4)
                                                .bytes();
        QTest::newRow("a refused branch takes its contents") << simunit::MenuDescription()
                                                                    .branch("FULL")
                                                                    .item("lost", 1)
                                                                    .branch("inner")
                                                                    .item("lost too", 2)
                                                                    .endBranch()
                                                                    .endBranch()
                                                                    .item("kept", 3)
                                                                    .bytes();
        // The tree numbers the branches after the refused one lower than the recording does.
        QTest::newRow("branches after a refused one") << simunit::MenuDescription()
                                                             .branch("A")
                                                             .endBranch()
                                                             .branch("FULL")
                                                             .endBranch()
                                                             .branch("B")
                                                             .branch("C")
                                                             .item("in C", 5)
                                                             .endBranch()
                                                             .item("in B", 6)
                                                             .bytes();
        // Ten branches are opened and one is closed, so "in nine" belongs under branch 9 and "too
        // deep" appears in neither list. Levels 1 to 9 are still open when the data ends.
        simunit::MenuDescription deep;
        for (int level = 1; level <= 10; ++level)
            deep.branch(QByteArray::number(level));
        deep.item("too deep", 1).endBranch().item("in nine", 2);
        QTest::newRow("deeper than nine levels") << deep.bytes();
    }

    // Walks the same parsed menu twice, once straight into a tree and once into a recording that
    // is replayed afterwards. This shows only that the two ways agree; whether the entries
    // themselves are right is checked in TestMenuTreeBuilder.
    void replayMatchesTheDirectBuild()
    {
        QFETCH(QByteArray, description);
        MenuModel menu;
        menu.append({reinterpret_cast<const std::uint8_t *>(description.constData()), std::size_t(description.size())});
        menu.parse();

        RecordingMenuTree direct;
        buildMenuTree(menu, direct);
        MenuTreeRecording recording;
        buildMenuTree(menu, recording);
        // A tree of its own, so that branch numbers start again at 1 and the calls do not mix with
        // those of the direct build.
        RecordingMenuTree replayed;
        // The replay must pass on the parent numbers this tree gives, not the recorded ones. With
        // A, FULL, B and C the tree numbers A 1, B 2 and C 3, so "in C" has to come out under 3
        // and "in B" under 2, although the recording counted FULL too.
        recording.replay(replayed);

        // Two empty lists would compare equal, so a menu that failed to parse could pass
        // unnoticed.
        QVERIFY(!direct.calls.isEmpty());
        QCOMPARE(replayed.calls, direct.calls);
    }
};

QTEST_GUILESS_MAIN(TestMenuTreeRecording)
#include "tst_menutreerecording.moc"
