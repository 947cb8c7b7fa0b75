// A fuzz target's own findings: a property of the reader that failed ends
// the run with what failed, so that the artifact says which one.
#pragma once
#include <cstdio>
#include <cstdlib>

namespace platform::fuzz {

inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace platform::fuzz
