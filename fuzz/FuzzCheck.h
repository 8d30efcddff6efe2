#pragma once

#include <cstdlib>

// A broken invariant ends the run as a crash does, so the fuzzer keeps the input
// and the corpus replay fails.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

// Marks harness code that runs per byte and is no code under test: the fuzzer's
// tracing of its comparisons would slow every input and guide the fuzzer nowhere.
#if defined(__clang__)
#define HARNESS_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define HARNESS_UNTRACED
#endif
