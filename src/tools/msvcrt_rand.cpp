/*
 * Steps a 32-bit linear congruential generator, whose unsigned arithmetic wraps, and can feed it
 * to the Zobrist keys.
 */
#include "tools/msvcrt_rand.h"

#include <cstdint>

#include "board/zobrist.h"

namespace {
uint32_t msvcrt_state = 1;
}

int msvcrt_rand() {
    msvcrt_state = msvcrt_state * 214013u + 2531011u;
    // From state 1 the step gives 2745024, and 2745024 >> 16 is 41.
    return static_cast<int>((msvcrt_state >> 16) & 0x7FFF);
}

bool tool_msvcrt_keys = false;

void init_tool_zobrist_keys() {
    if (tool_msvcrt_keys) {
        msvcrt_state = 1;  // the same keys however often the tables are filled
        init_zobrist_keys_from(&msvcrt_rand);
    } else {
        init_zobrist_keys();
    }
}
