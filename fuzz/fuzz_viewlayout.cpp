// Fuzz target: the text of a layout file. Whatever it holds, a layout is either
// accepted whole, with every value inside its bounds and no palette entry used
// twice, and then written and read back unchanged, or refused with a reason that
// quotes the file's own words as written: text from the file never stands in for
// a value of the message.
#include "FuzzCheck.h"
#include "logscope_core/viewlayout.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    const logscope::LayoutReadResult read = logscope::parseLayout(text);
    if (!read.layout) {
        require(!read.error.isEmpty());
        // The file's words are quoted as written: with every '%' of the file read as
        // another character that means nothing to a message, the reason is the same.
        // A message that inserted its values one after the other would let a "%1"
        // of the file take the place of a later value.
        if (!text.contains('\x01')) {
            QByteArray plain = text.toByteArray();
            plain.replace('%', '\x01');
            QString again = logscope::parseLayout(plain).error;
            require(again.replace(QChar(1), u'%') == read.error);
        }
        return 0;
    }
    std::set<int> colours;
    for (const logscope::ChannelLayout &channel : read.layout->channels) {
        require(channel.low >= logscope::kLowestLayoutBound && channel.low <= logscope::kHighestLayoutBound);
        require(channel.high >= logscope::kLowestLayoutBound && channel.high <= logscope::kHighestLayoutBound);
        require(colours.insert(channel.colourIndex).second);
    }
    const logscope::LayoutReadResult again = logscope::parseLayout(logscope::layoutText(*read.layout));
    require(again.layout && *again.layout == *read.layout);
    return 0;
}
