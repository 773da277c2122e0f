// The keyword reader and the limit rules of the go command, without searching.
#include <gtest/gtest.h>

#include "driver/engine_options.h"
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
    EXPECT_EQ(limits.ponder, 0);
    read_go_limits("go nodes 20000 mate 3", limits);
    EXPECT_EQ(limits.nodes, 20000);
    EXPECT_EQ(limits.mate, 3);

    read_go_limits("go ponder searchmoves e2e4", limits);
    EXPECT_EQ(limits.wtime, -1);
    EXPECT_EQ(limits.btime, -1);
    EXPECT_EQ(limits.winc, 0);
    EXPECT_EQ(limits.binc, 0);
    EXPECT_EQ(limits.movetime, -1);
    EXPECT_EQ(limits.movestogo, 255);
    EXPECT_EQ(limits.depth, 255);
    EXPECT_EQ(limits.infinite, 0);
    EXPECT_EQ(limits.nodes, -1);
    EXPECT_EQ(limits.mate, -1);
    EXPECT_EQ(limits.ponder, 1);
}

struct LimitCase {
    const char* line;
    uint8_t colour_move;
    uint16_t game_key_count;
    uint8_t max_depth;
    double time_budget;
    double deadline_ms = -1;  // wall clock, after the go line was read
    uint64_t node_limit = UINT64_MAX;
};

constexpr double THIRD = 0.3333333333333333;

const LimitCase limit_cases[] = {
    {"go depth 6", 1, 0, 6, -1},
    {"go depth 6 movetime 100", 1, 0, 6, -1},
    {"go depth 6 infinite wtime 100", 1, 0, 6, -1},
    {"go depth  7", 1, 0, 7, -1},                     // whitespace before the number is skipped
    {"go depth", 1, 0, 0, -1},                        // nothing behind the keyword reads as 0
    {"go depth x", 1, 0, 0, -1},                      // no digits read as 0
    {"go depth 256", 1, 0, 0, -1},                    // low 8 bits
    {"go depth 4294967302", 1, 0, 6, -1},             // wider than 32 bits, still the low 8 bits
    {"go depth 200", 1, 0, 100, -1},                  // the per-ply tables end at 100
    {"go depth 255", 1, 0, 50, -1},                   // 255 means "not given": until stop
    {"go depth 99999999999999999999", 1, 0, 50, -1},  // saturates, low 8 bits 255
    {"go infinite", 1, 0, 50, -1},
    {"go infinite movetime 100", 1, 0, 50, -1},
    {"go movetime 1000", 1, 0, 50, 1.0, 990},
    {"go movetime 1000 wtime 5000 btime 5000", 1, 0, 50, 1.0, 990},
    {"go movetime 4294968296", 1, 0, 50, 1.0, 990},  // low 32 bits
    {"go movetime 8", 1, 0, 50, 0.008, 4},
    {"go movetime 0", 1, 0, 50, 0, 0},
    {"go depth 5", 1, 0, 5, -1},       // no budget left over from the line before
    {"go movetime -1", 1, 0, 50, -1},  // -1 means "not given"
    {"go wtime 60000 btime 60000", 1, 0, 50, 1000 * 0.001 * THIRD, 29990},
    {"go wtime 60000 btime 60000", 1, 2, 50, 60000.0 / 59 * 0.001 * THIRD, 29990},
    {"go wtime 60000 btime 60000", 1, 100, 50, 3000 * 0.001 * THIRD, 29990},  // at least 20 moves to go
    {"go wtime 60000 btime 60000 movestogo 5", 1, 0, 50, 1000 * 0.001 * THIRD, 29990},
    {"go wtime 60000 winc 1000", 1, 0, 50, 1200 * 0.001 * THIRD, 29990},
    {"go wtime 1000 winc 5000 btime 60000 binc 1000", 0, 0, 50, 1200 * 0.001 * THIRD, 29990},
    // an increment larger than the clock: never more than half of what is left
    {"go wtime 300 btime 300 winc 5000 binc 5000", 1, 0, 50, 1005 * 0.001 * THIRD, 140},
    {"go wtime 100 btime 100 winc 3000 binc 3000", 0, 0, 50, (100.0 / 60 + 600) * 0.001 * THIRD, 40},
    {"go btime 60000", 1, 0, 50, -1.0 / 60 * 0.001 * THIRD},  // only the opponent's clock
    {"go wtime  5000 btime 5000", 1, 0, 50, 0, 0},            // the value text ends at the first space
    {"go wtime -2 btime 5000", 1, 0, 50, -2.0 / 60 * 0.001 * THIRD, 0},
    // no known limit: until stop or quit
    {"go", 1, 0, 50, -1},
    {"go ponder", 1, 0, 50, -1},
    {"go searchmoves e2e4 d2d4", 1, 0, 50, -1},
    {"go movestogo 5 winc 100 binc 100", 1, 0, 50, -1},
    // nodes and mate combine with the other limits
    {"go nodes 20000", 1, 0, 50, -1, -1, 20000},
    {"go nodes 0", 1, 0, 50, -1, -1, 0},
    {"go nodes -5", 1, 0, 50, -1},
    {"go nodes 99999999999", 1, 0, 50, -1, -1, 99999999999},
    {"go mate 2", 1, 0, 4, -1},
    {"go mate 30", 1, 0, 50, -1},
    {"go mate 0", 1, 0, 50, -1},
    {"go depth 3 mate 2", 1, 0, 3, -1},
    {"go movetime 500 mate 1", 1, 0, 2, 0.5, 490},
    {"go wtime 1000 btime 1000 nodes 500", 1, 0, 50, 1000.0 / 60 * 0.001 * THIRD, 490, 500},
};

TEST(GoLimits, RulesInTheirOrder) {
    for (const LimitCase& c : limit_cases) {
        SCOPED_TRACE(c.line);
        GoLimits limits;
        read_go_limits(c.line, limits);
        choose_limits(limits, c.colour_move, c.game_key_count);
        EXPECT_EQ(max_depth, c.max_depth);
        EXPECT_NEAR(time_budget, c.time_budget, 1e-12);
        EXPECT_EQ(wall_deadline_ms, c.deadline_ms);
        EXPECT_EQ(node_limit, c.node_limit);
    }
}

TEST(GoLimits, ClockBudgetUsesTheSideToMove) {
    GoLimits limits{30000, 90000, 500, 2000, -1, 255, 255, 0, -1, -1, 0};
    EXPECT_NEAR(clock_budget(limits, 1, 40), (30000.0 / 40 + 100) * 0.001 * THIRD, 1e-12);
    EXPECT_NEAR(clock_budget(limits, 0, 41), (90000.0 / 40 + 400) * 0.001 * THIRD, 1e-12);
    EXPECT_NEAR(clock_budget(limits, 0, 255), (90000.0 / 20 + 400) * 0.001 * THIRD, 1e-12);
}

// Up to 10 ms of Move Overhead is the margin of old (at most half the limit); the rest comes off in full.
TEST(GoLimits, MoveOverheadComesOffEveryDeadline) {
    struct Case {
        int overhead;
        const char* line;
        double time_budget;
        double deadline_ms;
    };
    const Case cases[] = {
        {0, "go movetime 1000", 1.0, 1000},
        {0, "go movetime 8", 0.008, 8},
        {4, "go movetime 8", 0.008, 4},
        {10, "go movetime 8", 0.008, 4},
        {110, "go movetime 1000", 1.0, 890},
        {5000, "go movetime 1000", 1.0, 0},  // more than the whole limit: at once
        {0, "go wtime 60000 btime 60000", 1000 * 0.001 * THIRD, 30000},
        {1010, "go wtime 61000 btime 61000", 1000 * 0.001 * THIRD, 29490},
        {5000, "go wtime 3000 btime 3000 winc 100", 20 * 0.001 * THIRD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.overhead) + " " + c.line);
        engine_options.move_overhead = c.overhead;
        GoLimits limits;
        read_go_limits(c.line, limits);
        choose_limits(limits, 1, 0);
        EXPECT_NEAR(time_budget, c.time_budget, 1e-12);
        EXPECT_EQ(wall_deadline_ms, c.deadline_ms);
    }
    engine_options.move_overhead = MOVE_OVERHEAD_DEFAULT;
}

TEST(GoLimits, ElapsedTimeHasAFloor) { EXPECT_EQ(seconds_since(search_clock()), 0.01); }

}  // namespace
