#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/perft.h"

namespace {

// Deepest depth of the case whose count stays within the budget.
void run_suite(bool check, uint64_t budget) {
    const auto cases = read_epd();
    ASSERT_GE(cases.size(), 20u);
    for (const auto& c : cases) {
        // counts[d - 1] belongs to depth d; the first count above the budget ends the case.
        for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= budget; ++d) {
            Position position = position_from_fen(c.fen);
            PerftResult result = perft(position, static_cast<int>(d), check);
            EXPECT_EQ(result.leaves, c.counts[d - 1]) << c.name << " depth " << d;
            EXPECT_EQ(result.failures, 0u) << c.name << " depth " << d;
        }
    }
}

}  // namespace

TEST(Perft, EveryEpdPositionMatchesItsCounts) { run_suite(false, 2'500'000); }

TEST(Perft, CheckModeFindsNoKeyOrUnmakeDifference) { run_suite(true, 120'000); }

// Stockfish's counts (UCI_Chess960 true, tests/data/make_perft960.py): the 960 start positions,
// positions from random play, built ones with sliders on the castling king's way, and X-FEN ones
// with a third rook outside a castling rook.
TEST(Perft, Chess960PositionsMatchStockfish) {
    const auto cases = read_epd("perft960.epd");
    ASSERT_GE(cases.size(), 1200u);
    for (const auto& c : cases) {
        Position position{};
        ASSERT_TRUE(set_up_fen(position, c.fen.c_str(), FenRules::game, true)) << c.name;
        EXPECT_EQ(perft(position, c.depths[0], false).leaves, c.counts[0]) << c.name << ": " << c.fen;
        // The key and unmake checks, shallower.
        EXPECT_EQ(perft(position, 2, true).failures, 0u) << c.name << ": " << c.fen;
    }
}
