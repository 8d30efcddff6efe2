#pragma once

namespace orbanex {

// The picture beside the console's status line: the unit ready for a key, or busy
// (not connected, or a function running).
enum class StatusPicture { Ready, Busy };

} // namespace orbanex
