// The Hash option, seen through the table's mask (entries - 1).
#include <gtest/gtest.h>

#include <string>

#include "driver/startup.h"
#include "hash/transposition_table.h"

TEST(Setoption, HashValueResizesTheTableSilently) {
    if (Transposition_table::p_hash_moves == nullptr) Transposition_table::allocate_default_hash_table();
    struct Case {
        const char* line;
        uint64_t mask;  // after this line
    };
    // Lines that change nothing follow a size other than the last one.
    const Case cases[] = {
        {"setoption name Hash value 3", 131071},
        {"setoption name Hash value 0", 131071},
        {"setoption name Hash value", 131071},
        {"setoption name Hash value ", 131071},
        {"setoption name Hash value abc", 131071},
        {"setoption name Threads value 4", 131071},
        {"setoption name Hash value 65536", 131071},  // low 16 bits: 0
        {"setoption name Hash value 1", 32767},
        {"setoption name Hash value  +16", 524287},
        {"setoption name Hash value 65539", 131071},  // low 16 bits: 3
        {"setoption name Hash value 4294967299", 131071},  // 2^32 + 3, also where long has 32 bits
        {"setoption name Hash value -99999999999999999999", 131071},  // saturates to a multiple of 2^16
        {"setoption Hash value 1x", 32767},
        {"setoption name Hash value 4096", 33554431},  // clamped to 1024
        {"setoption name Hash value 1", 32767},
        {"setoption name Hash value -1", 33554431},  // 65535, clamped
        {"setoption name Hash value -65535", 32767},  // 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        setoption_command(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(Transposition_table::hash_mask, c.mask);
    }
}
