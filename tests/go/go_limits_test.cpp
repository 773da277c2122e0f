// The keyword reader and the limit rules of the go command, without searching.
#include <gtest/gtest.h>

#include "driver/go_command.h"
#include "driver/poll_input.h"

namespace {

TEST(GoLimits, ReadsEveryKeyword) {
    GoLimits limits;
    read_go_limits("go wtime 1 btime 2 winc 3 binc 4 movestogo 5 movetime 6 depth 7 infinite", limits);
    EXPECT_EQ(limits.wtime, 1);
    EXPECT_EQ(limits.btime, 2);
    EXPECT_EQ(limits.winc, 3);
    EXPECT_EQ(limits.binc, 4);
    EXPECT_EQ(limits.movestogo, 5);
    EXPECT_EQ(limits.movetime, 6);
    EXPECT_EQ(limits.depth, 7);
    EXPECT_EQ(limits.infinite, 1);

    read_go_limits("go ponder searchmoves e2e4", limits);
    EXPECT_EQ(limits.wtime, -1);
    EXPECT_EQ(limits.btime, -1);
    EXPECT_EQ(limits.winc, 0);
    EXPECT_EQ(limits.binc, 0);
    EXPECT_EQ(limits.movetime, -1);
    EXPECT_EQ(limits.movestogo, 255);
    EXPECT_EQ(limits.depth, 255);
    EXPECT_EQ(limits.infinite, 0);
}

struct LimitCase {
    const char* line;
    uint8_t colour_move;
    uint16_t game_key_count;
    bool legal;
    uint8_t max_depth;
    double time_budget;
};

constexpr double THIRD = 0.3333333333333333;

const LimitCase limit_cases[] = {
    {"go depth 6", 1, 0, true, 6, -1},
    {"go depth 6 movetime 100", 1, 0, true, 6, -1},
    {"go depth 6 infinite wtime 100", 1, 0, true, 6, -1},
    {"go depth  7", 1, 0, true, 7, -1},             // whitespace before the number is skipped
    {"go depth", 1, 0, true, 0, -1},                // nothing behind the keyword reads as 0
    {"go depth x", 1, 0, true, 0, -1},              // no digits read as 0
    {"go depth 256", 1, 0, true, 0, -1},            // low 8 bits
    {"go depth 4294967302", 1, 0, true, 6, -1},     // wider than 32 bits, still the low 8 bits
    {"go depth 200", 1, 0, true, 100, -1},          // the per-ply tables end at 100
    {"go depth 255", 1, 0, false, 0, -1},           // 255 means "not given"
    {"go depth 99999999999999999999", 1, 0, false, 0, -1},  // saturates, low 8 bits 255
    {"go infinite", 1, 0, true, 50, -1},
    {"go infinite movetime 100", 1, 0, true, 50, -1},
    {"go movetime 1000", 1, 0, true, 50, 1.0},
    {"go movetime 1000 wtime 5000 btime 5000", 1, 0, true, 50, 1.0},
    {"go movetime 4294968296", 1, 0, true, 50, 1.0},  // low 32 bits
    {"go depth 5", 1, 0, true, 5, -1},                 // no budget left over from the line before
    {"go movetime -1", 1, 0, false, 0, -1},
    {"go wtime 60000 btime 60000", 1, 0, true, 50, 1000 * 0.001 * THIRD},
    {"go wtime 60000 btime 60000", 1, 2, true, 50, 60000.0 / 59 * 0.001 * THIRD},
    {"go wtime 60000 btime 60000", 1, 100, true, 50, 3000 * 0.001 * THIRD},  // at least 20 moves to go
    {"go wtime 60000 btime 60000 movestogo 5", 1, 0, true, 50, 1000 * 0.001 * THIRD},
    {"go wtime 60000 winc 1000", 1, 0, true, 50, 1200 * 0.001 * THIRD},
    {"go wtime 1000 winc 5000 btime 60000 binc 1000", 0, 0, true, 50, 1200 * 0.001 * THIRD},
    {"go btime 60000", 1, 0, true, 50, -1.0 / 60 * 0.001 * THIRD},  // only the opponent's clock
    {"go wtime  5000 btime 5000", 1, 0, true, 50, 0},  // the value text ends at the first space
    {"go wtime -2 btime 5000", 1, 0, true, 50, -2.0 / 60 * 0.001 * THIRD},
    {"go", 1, 0, false, 0, -1},
    {"go movestogo 5 winc 100 binc 100", 1, 0, false, 0, -1},
    {"go nodes 1000 mate 3", 1, 0, false, 0, -1},
};

TEST(GoLimits, RulesInTheirOrder) {
    for (const LimitCase& c : limit_cases) {
        SCOPED_TRACE(c.line);
        GoLimits limits;
        read_go_limits(c.line, limits);
        ASSERT_EQ(choose_limits(limits, c.colour_move, c.game_key_count), c.legal);
        if (!c.legal) continue;
        EXPECT_EQ(max_depth, c.max_depth);
        EXPECT_NEAR(time_budget, c.time_budget, 1e-12);
    }
}

TEST(GoLimits, ClockBudgetUsesTheSideToMove) {
    GoLimits limits{30000, 90000, 500, 2000, -1, 255, 255, 0};
    EXPECT_NEAR(clock_budget(limits, 1, 40), (30000.0 / 40 + 100) * 0.001 * THIRD, 1e-12);
    EXPECT_NEAR(clock_budget(limits, 0, 41), (90000.0 / 40 + 400) * 0.001 * THIRD, 1e-12);
    EXPECT_NEAR(clock_budget(limits, 0, 255), (90000.0 / 20 + 400) * 0.001 * THIRD, 1e-12);
}

TEST(GoLimits, ElapsedTimeHasAFloor) { EXPECT_EQ(seconds_since(clock()), 0.01); }

}  // namespace
