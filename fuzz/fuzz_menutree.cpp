// Fuzz target: a menu description as the unit uploads it, parsed by the menu model and
// built into the tree menu. The model stays within its fixed tables, and the tree
// gets no entry the description does not hold, each under a branch added before it.
#include "FuzzCheck.h"
#include "services/MenuTreeBuilder.h"
#include "session/MenuModel.h"
#include "testing/RecordingMenuTree.h"

#include <QList>

#include <memory>

using namespace orbanex;

namespace {

void checkModel(const MenuModel &menu)
{
    require(menu.entryCount() >= 0 && menu.entryCount() <= kMaxMenuEntries);
    require(menu.pageCount() >= 0 && menu.pageCount() <= kMaxPages);
    for (int i = 0; i < menu.entryCount(); ++i) {
        const MenuEntry &entry = menu.entry(i);
        require(entry.kind >= MenuEntry::Item && entry.kind <= MenuEntry::EndOfBranch);
        require(entry.caption().size() <= kMaxMenuTextChars);
        require(entry.value <= 0xFFFF);
    }
    for (int p = 0; p < menu.pageCount(); ++p) {
        const Page &page = menu.page(p);
        require(page.elementCount >= 0 && page.elementCount <= kMaxPageElements);
        require(page.autoKey <= 0xFFFFFF);
        for (const auto &element : page.used()) {
            require(element != nullptr);
            // An element without text may point past the description; one with text may not.
            require(element->text.size() == std::max(0, element->textEnd - element->textStart + 1));
            require(element->text.isEmpty() || (element->textStart > 0 && element->textEnd < menu.rawLength()));
            require(element->text.size() < 250);
            require(element->keyCode <= 0xFFFFFF);
        }
    }
}

// The number at the end of a recorded call, after the last `mark` before `end`.
int numberAfter(const QString &call, char16_t mark, qsizetype end, qsizetype *at)
{
    *at = call.lastIndexOf(mark, end - 1);
    require(*at > 0);
    bool ok = false;
    const int number = call.mid(*at + 1, end - *at - 1).toInt(&ok);
    require(ok);
    return number;
}

void checkTree(const MenuModel &menu, const RecordingMenuTree &tree)
{
    int allowed = 0;
    for (int i = 0; i < menu.entryCount(); ++i)
        allowed += menu.entry(i).kind != MenuEntry::EndOfBranch;
    require(tree.calls.size() <= allowed);

    // Tree index of each branch added, and its nesting depth (the root is depth 0).
    QList<int> depthOfIndex{0};
    QList<bool> isBranch{true};
    for (const QString &call : tree.calls) {
        qsizetype at = 0;
        int parent = 0;
        if (call.startsWith(u"B ")) {
            parent = numberAfter(call, u'<', call.size(), &at);
        } else {
            require(call.startsWith(u"I "));
            qsizetype iconAt = 0;
            numberAfter(call, u'@', call.size(), &iconAt);
            parent = numberAfter(call, u'<', iconAt, &at);
            qsizetype commandAt = 0;
            const int command = numberAfter(call, u'#', at, &commandAt);
            require(command >= 0 && command <= 0xFFFF);
            at = commandAt;
        }
        require(at - 2 <= kMaxMenuTextChars);
        require(parent >= 0 && parent < depthOfIndex.size() && isBranch[parent]);
        const bool branch = call.startsWith(u"B ");
        const int depth = depthOfIndex[parent] + 1;
        require(!branch || depth < kMenuParentStackDepth);
        depthOfIndex << depth;
        isBranch << branch;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    auto menu = std::make_unique<MenuModel>();
    menu->append({data, size});
    menu->parse();
    checkModel(*menu);

    RecordingMenuTree tree;
    buildMenuTree(*menu, tree);
    checkTree(*menu, tree);
    return 0;
}
