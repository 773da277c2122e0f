// The Hash option, seen through the table's mask (entries - 1).
#include <gtest/gtest.h>

#include <string>

#include "driver/engine_options.h"
#include "driver/startup.h"
#include "hash/transposition_table.h"

TEST(Setoption, HashValueResizesTheTableSilently) {
    // The test may run before anything else has made a table. The size it starts with does not
    // matter, as the first line sets its own.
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
        {"setoption name Hash value 65539", 131071},                  // low 16 bits: 3
        {"setoption name Hash value 4294967299", 131071},             // 2^32 + 3, also where long has 32 bits
        {"setoption name Hash value -99999999999999999999", 131071},  // saturates to a multiple of 2^16
        {"setoption Hash value 1x", 32767},
        {"setoption name Hash value 4096", 33554431},  // clamped to 1024
        {"setoption name Hash value 1", 32767},
        {"setoption name Hash value -1", 33554431},    // 65535, clamped
        {"setoption name Hash value -65535", 32767},   // 1
        {"setoption name Clear Hash value 3", 32767},  // the button, not a size
        {"setoption name Clear Hash", 32767},
    };
    // The rows share one table and build on each other, so a line that changes nothing must show
    // the mask of the row before it, and reordering the rows breaks them. Sizes 1, 16 and 1024
    // give 2^15, 2^19 and 2^25 entries; 3 gives 2^17, the power of two above 3 * 2^15 = 98304. The
    // value is cut to its low 16 bits before the test for 0 and the clamp: 65539 becomes 3, -65535
    // becomes 1, and -1 becomes 65535 and then 1024.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        setoption_command(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(Transposition_table::hash_mask, c.mask);
    }
}

TEST(Setoption, MultiPVAndPonderTakeTheirValuesSilently) {
    struct Case {
        const char* line;
        int multi_pv;  // after this line
        bool ponder;
    };
    // The first row names only MultiPV, so ponder must be false when the test starts. MultiPV is
    // held between 1 and 16, and text ends at the lower bound: abc turns 16 into 1, where the Hash
    // option ignores it.
    const Case cases[] = {
        {"setoption name MultiPV value 3", 3, false},
        {"setoption name Ponder value true", 3, true},
        {"setoption name MultiPV value 0", 1, true},    // below the minimum
        {"setoption name MultiPV value 99", 16, true},  // above the maximum
        {"setoption name MultiPV value abc", 1, true},
        {"setoption name Ponder value yes", 1, true},  // neither word: unchanged
        {"setoption name Ponder value false", 1, false},
        {"setoption name MultiPV value 16", 16, false},
        {"setoption name Threads value 4", 16, false},  // another option leaves both alone
        {"setoption name MultiPV value 1", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        setoption_command(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // Both fields are checked after every line, so a line that also touches the other option
        // fails here.
        EXPECT_EQ(engine_options.multi_pv, c.multi_pv);
        EXPECT_EQ(engine_options.ponder, c.ponder);
    }
}

// The spins clamp, text and empty values leave them alone.
TEST(Setoption, MoveOverheadAndLevelTakeTheirValuesSilently) {
    struct Case {
        const char* line;
        int overhead;  // after this line
        bool limit_strength;
        int elo;
    };
    // The first row sets the overhead alone, so limit_strength must be false and uci_elo 2000
    // beforehand. The overhead is held between 0 and 5000 and uci_elo between 1000 and 2000; a
    // number with too many digits ends at the nearer bound and is not cut to 16 bits as Hash is.
    // Reading stops at the decimal point, so 1720.5 gives 1720. uci_elo takes new values whether
    // the limit is on or off, and the last two rows put both back to where they began.
    const Case cases[] = {
        {"setoption name Move Overhead value 250", 250, false, 2000},
        {"setoption name Move Overhead value abc", 250, false, 2000},
        {"setoption name Move Overhead value ", 250, false, 2000},
        {"setoption name Move Overhead value", 250, false, 2000},
        {"setoption name Move Overhead value -5", 0, false, 2000},
        {"setoption name Move Overhead value 99999999999999999999", 5000, false, 2000},
        {"setoption name Move Overhead value 10", 10, false, 2000},
        {"setoption name UCI_LimitStrength value true", 10, true, 2000},
        {"setoption name UCI_LimitStrength value yes", 10, true, 2000},
        {"setoption name UCI_Elo value 1500", 10, true, 1500},
        {"setoption name UCI_Elo value 999", 10, true, 1000},
        {"setoption name UCI_Elo value 1500", 10, true, 1500},
        {"setoption name UCI_Elo value 2001", 10, true, 2000},
        {"setoption name UCI_Elo value -99999999999999999999", 10, true, 1000},
        {"setoption name UCI_Elo value strong", 10, true, 1000},
        {"setoption name UCI_Elo value ", 10, true, 1000},
        {"setoption name UCI_Elo value", 10, true, 1000},
        {"setoption name UCI_Elo value 1720.5", 10, true, 1720},
        {"setoption name UCI_LimitStrength value false", 10, false, 1720},
        {"setoption name UCI_Elo value 2000", 10, false, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        setoption_command(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(engine_options.move_overhead, c.overhead);
        EXPECT_EQ(engine_options.limit_strength, c.limit_strength);
        EXPECT_EQ(engine_options.uci_elo, c.elo);
    }
}
