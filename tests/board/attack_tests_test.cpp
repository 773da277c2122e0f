#include <gtest/gtest.h>

#include "board/attack_tests.h"
#include "board/board_fixture.h"

TEST(AttackTests, KingTestsNameTheFirstAttackerInTestOrder) {
    struct Case {
        const char* fen;
        uint8_t white, black;
    } cases[] = {
        {start_fen, 0, 0},
        {"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", 4, 0},
        {"4q2k/8/8/8/8/8/8/4K3 w - - 0 1", 5, 0},
        {"4r2k/8/8/8/1b6/8/8/4K3 w - - 0 1", 4, 0},   // rook before bishop
        {"7k/8/8/8/1q6/8/8/4K3 w - - 0 1", 5, 0},     // queen on a diagonal
        {"7k/8/8/8/8/3n4/8/4K3 w - - 0 1", 2, 0},
        {"7k/8/8/8/8/8/3p4/4K3 w - - 0 1", 1, 0},
        {"8/8/8/8/8/8/4k3/4K3 w - - 0 1", 6, 6},
        {"4k3/4p3/8/8/8/8/4P3/4R1K1 w - - 0 1", 0, 0},  // blocked by either colour
        {"4k3/8/8/8/8/8/4P3/4R1K1 w - - 0 1", 0, 0},
        {"4k3/3P4/8/8/8/8/8/6K1 w - - 0 1", 0, 1},
    };
    for (const auto& c : cases) {
        const Position p = position_from_fen(c.fen);
        EXPECT_EQ(white_in_check(p), c.white) << c.fen;
        EXPECT_EQ(black_in_check(p), c.black) << c.fen;
    }
}

TEST(AttackTests, PawnAttacksRespectTheEdgeFiles) {
    const Position p = position_from_fen("4k3/8/8/p7/3P3P/8/8/4K3 w - - 0 1");  // White d4 h4, Black a5
    struct Case {
        int square;
        uint8_t by_white, by_black;
    } cases[] = {
        {34, 1, 0}, {36, 1, 0}, {35, 0, 0},  // c5 e5 d5
        {38, 1, 0}, {40, 0, 0},              // g5; a6 (its s - 9 is h4, but a6 is on file a)
        {25, 0, 1}, {23, 0, 0},              // b4; h3 (its s + 7 is a5, but h3 is on file h)
    };
    for (const auto& c : cases) {
        EXPECT_EQ(square_attacked_by_white(c.square, p), c.by_white) << c.square;
        EXPECT_EQ(attacked_by_white_pawn(c.square, p), c.by_white) << c.square;
        EXPECT_EQ(square_attacked_by_black(c.square, p), c.by_black) << c.square;
        EXPECT_EQ(attacked_by_black_pawn(c.square, p), c.by_black) << c.square;
    }
    // Nothing above 55 is attacked by a Black pawn, nothing below 14 by a White one.
    EXPECT_EQ(attacked_by_black_pawn(62, p), 0);
    EXPECT_EQ(attacked_by_white_pawn(6, p), 0);
}
