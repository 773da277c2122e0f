#include "tools/msvcrt_rand.h"

#include <cstdint>

namespace {
uint32_t msvcrt_state = 1;
}

int msvcrt_rand() {
    msvcrt_state = msvcrt_state * 214013u + 2531011u;
    return static_cast<int>((msvcrt_state >> 16) & 0x7FFF);
}
