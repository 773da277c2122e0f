// The levels of UCI_LimitStrength: budgets that grow with the Elo, and the draw among the best lines.
#include <gtest/gtest.h>

#include <set>

#include "driver/strength_level.h"

TEST(StrengthLevel, BudgetGrowsAndSpreadShrinksWithTheElo) {
    for (int elo = UCI_ELO_MIN; elo < UCI_ELO_MAX; elo += 50) {
        SCOPED_TRACE(elo);
        EXPECT_LT(strength_level(elo).nodes, strength_level(elo + 50).nodes);
        EXPECT_GE(strength_level(elo).spread, strength_level(elo + 50).spread);
    }
    EXPECT_GT(strength_level(UCI_ELO_MIN).spread, strength_level(1700).spread);
    EXPECT_EQ(strength_level(UCI_ELO_MAX).spread, 0);
    EXPECT_EQ(strength_level(UCI_ELO_MAX).lines, 1);
    // Out of range counts as the nearer end.
    EXPECT_EQ(strength_level(-5).nodes, strength_level(UCI_ELO_MIN).nodes);
    EXPECT_EQ(strength_level(99999).nodes, strength_level(UCI_ELO_MAX).nodes);
}

TEST(StrengthLevel, DrawsOnlyLinesWithinTheSpread) {
    const int32_t losses[] = {0, 10, 60, 30000};
    std::set<int> drawn;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        drawn.insert(choose_line(losses, 4, 50, seed));
        EXPECT_EQ(choose_line(losses, 4, 0, seed), 0);  // no spread: always the best
        EXPECT_EQ(choose_line(losses, 4, 50, seed), choose_line(losses, 4, 50, seed));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
    EXPECT_EQ(choose_line(losses, 1, 50, 7), 0);
}
