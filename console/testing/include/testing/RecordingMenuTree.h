#pragma once

#include "services/MenuTreeBuilder.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orbanex {

// A tree menu that records the calls it gets, as "B text<parent" and
// "I text#command<parent@icon", and numbers its entries as a tree does; a branch named
// "FULL" is refused, as a full tree would refuse it.
class RecordingMenuTree final : public MenuTreeTarget {
public:
    QStringList calls;

    int addBranch(const QString &text, int parentIndex) override
    {
        if (text == u"FULL")
            return 0;
        // One arg() call for all fields: a caption holding "%2" must not take the next field.
        calls << QStringLiteral("B %1<%2").arg(text, QString::number(parentIndex));
        return ++m_last;
    }
    int addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId) override
    {
        calls << QStringLiteral("I %1#%2<%3@%4")
                     .arg(text, QString::number(commandId), QString::number(parentIndex), QString::number(iconId));
        return ++m_last;
    }

private:
    int m_last = 0;
};

} // namespace orbanex
