// The fifty-move rule: a node 100 half-moves after the last capture or pawn move is drawn
// unless its side to move is mated, and the table hands no such draw to a lower clock.
#include <cstdlib>
#include <string>

#include "search_fixture.h"

namespace {

struct FiftyCase {
    const char* fen;
    int32_t score;  // White's point of view; ANY_WIN: a win for White, whatever its size
};
constexpr int32_t ANY_WIN = 1;

const FiftyCase fifty_cases[] = {
    // The clock runs out long before the mate: 0, the only honest score.
    {"8/8/8/3k4/8/8/8/Q3K3 w - - 99 1", 0},
    {"8/8/8/3k4/8/8/8/Q3K3 w - - 95 1", 0},
    {"8/8/8/4k3/8/8/8/R3K3 w - - 96 1", 0},
    {"q3k3/8/8/8/3K4/8/8/8 b - - 97 1", 0},
    // Blocked pawns: no move resets the clock before it runs out.
    {"8/8/3k4/1p1p4/1P1P4/3K4/8/Q7 w - - 98 1", 0},
    // A capture resets the clock: the win stands.
    {"8/8/8/3k4/8/8/3r4/Q3K3 w - - 99 1", ANY_WIN},
    // A mate on the hundredth half-move is a mate.
    {"7k/8/5K2/8/8/8/8/6Q1 w - - 99 1", mate_score_at(1)},
    {"6k1/8/5K2/8/8/8/8/7Q w - - 97 1", mate_score_at(3)},
};

TEST_F(SearchTest, FiftyMoveRuleDrawsWhatTheClockEnds) {
    for (const FiftyCase& c : fifty_cases) {
        SCOPED_TRACE(c.fen);
        set_up(c.fen);
        go_command("go depth 8");
        const int32_t score = PV_save::get_pv_best(main_worker).score_move;
        if (c.score == ANY_WIN) EXPECT_GT(score, 500);
        else EXPECT_EQ(score, c.score);
    }
}

TEST_F(SearchTest, FiftyMoveDrawsAreNotStoredForLowerClocks) {
    // The same position, first deep with the clock near its end, then fresh: the second search
    // reads the table the first one left (stored as a draw, its score came out 12 here).
    const char* const positions[] = {"8/8/8/3k4/8/8/8/Q3K3 w - -", "q3k3/8/8/8/3K4/8/8/8 b - -"};
    for (const std::string position : positions) {
        SCOPED_TRACE(position);
        set_up((position + " 0 1").c_str());
        go_command("go depth 6");
        const int32_t fresh = PV_save::get_pv_best(main_worker).score_move;
        ASSERT_GT(std::abs(fresh), 1000);

        set_up((position + " 94 1").c_str());
        go_command("go depth 14");
        EXPECT_EQ(PV_save::get_pv_best(main_worker).score_move, 0);
        // Not cleared: the fixture's set_up would clear the table.
        position_command(("position fen " + position + " 0 1").c_str());
        go_command("go depth 6");
        // The entries the draws did not decide may steer it a little.
        EXPECT_NEAR(PV_save::get_pv_best(main_worker).score_move, fresh, 50);
    }
}

}  // namespace
