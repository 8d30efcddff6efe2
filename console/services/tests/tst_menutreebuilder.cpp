// Building the tree menu from the uploaded entries with the stack of parents, including nesting beyond its depth.
#include "services/MenuTreeBuilder.h"
#include "session/MenuModel.h"
#include "simunit/MenuDescription.h"
#include "testing/RecordingMenuTree.h"

#include <QTest>

using namespace orbanex;

namespace {

QStringList build(const simunit::MenuDescription &description)
{
    MenuModel menu;
    const QByteArray &bytes = description.bytes();
    menu.append({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    menu.parse();
    RecordingMenuTree tree;
    buildMenuTree(menu, tree);
    return tree.calls;
}

} // namespace

class TestMenuTreeBuilder : public QObject {
    Q_OBJECT

private slots:
    void branchItemEndItem()
    {
        simunit::MenuDescription menu;
        menu.branch("A").item("B", 5, 1).endBranch().item("C", 6, 13);
        // B sits under branch 1 because A is still open; the end then puts C back under 0.
        QCOMPARE(build(menu), (QStringList{"B A<0", "I B#5<1@157", "I C#6<0@156"}));
    }

    void iconTypesGiveTheirResources_data()
    {
        QTest::addColumn<int>("iconType");
        QTest::addColumn<int>("resource");
        // Entry type - 1 belongs to that type, and the numbers follow no order: type 1 gives 157,
        // type 13 gives 156.
        const int resources[] = {157, 160, 158, 161, 162, 159, 154, 152, 153, 155, 163, 164, 156};
        for (int type = 1; type <= 13; ++type)
            QTest::addRow("type %d", type) << type << resources[type - 1];
        QTest::newRow("none (255)") << 255 << 0;
        QTest::newRow("14 unknown") << 14 << 0;
    }
    void iconTypesGiveTheirResources()
    {
        QFETCH(int, iconType);
        QFETCH(int, resource);
        simunit::MenuDescription menu;
        menu.item("X", 3, quint8(iconType));
        QCOMPARE(build(menu), QStringList{QStringLiteral("I X#3<0@%1").arg(resource)});
    }

    void nestingBeyondNineLevelsDropsTheDeeperBranch()
    {
        simunit::MenuDescription menu;
        for (int level = 1; level <= 10; ++level)
            menu.branch(QByteArray::number(level));
        menu.item("deep", 1);
        // Closes level 10, which never reached the tree. The end still has to be counted against
        // the dropped branch, or "in nine" would land under 8 instead of 9.
        menu.endBranch();
        menu.item("in nine", 2);
        for (int level = 9; level >= 1; --level)
            menu.endBranch();
        menu.item("top", 3);
        QStringList expected;
        for (int level = 1; level <= 9; ++level)
            expected << QStringLiteral("B %1<%2").arg(level).arg(level - 1);
        expected << "I in nine#2<9@0"
                 << "I top#3<0@0";
        QCOMPARE(build(menu), expected);
    }

    // The recording tree refuses a branch named FULL. The accepted name "inner" must go with it,
    // and both ends must be matched so that "kept" lands at the top level.
    void refusedBranchTakesItsContents()
    {
        simunit::MenuDescription menu;
        menu.branch("FULL").item("lost", 1).branch("inner").item("lost too", 2).endBranch().endBranch().item("kept", 3);
        QCOMPARE(build(menu), QStringList{"I kept#3<0@0"});
    }

    void endWithoutBranchIsIgnored()
    {
        simunit::MenuDescription menu;
        // The first end comes with nothing open and the last one follows A's own, so neither may
        // move the parent away from 0.
        menu.endBranch().item("top", 1).branch("A").endBranch().endBranch().item("still top", 2);
        QCOMPARE(build(menu), (QStringList{"I top#1<0@0", "B A<0", "I still top#2<0@0"}));
    }
};

QTEST_GUILESS_MAIN(TestMenuTreeBuilder)
#include "tst_menutreebuilder.moc"
