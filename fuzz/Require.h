#pragma once

#include <cstdio>
#include <cstdlib>

// A property the fuzzed code must keep; libFuzzer saves the input that broke it.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
