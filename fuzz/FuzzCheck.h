#pragma once

#include <cstdlib>

// A broken invariant ends the run as a crash does, so the fuzzer keeps the input
// and the corpus replay fails.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}
