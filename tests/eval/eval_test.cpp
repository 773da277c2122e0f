/*
 * Checks the evaluation against sums worked out by hand, term by term, so a changed weight or rule
 * shows up as a named row. Each test turns a piece placement into a position through one helper,
 * which also counts the material, and may then overwrite fields to reach a state the board alone
 * would not give. Most tests score through the pawn cache of the fixture and compare whole
 * centipawns; the last one calls the piece terms directly and compares raw units.
 */
#include "eval/eval.h"

#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/parse_fen.h"
#include "eval/pawn_cache.h"

namespace {

class EvalTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the attack tables are filled before any
    // position is scored.
    static void SetUpTestSuite() { init_attack_tables(); }
    // googletest builds a new fixture for each test, so the cache starts empty there but is shared
    // by all rows of that test.
    PawnCache cache{};
};

// Material as the go command counts it: the FEN reader leaves it 0.
Position board(const char* fen) {
    Position p{};
    // The rows give only the placement; the suffix adds White to move, no castling rights and no
    // en passant square. A refused FEN is recorded as a failure but does not stop the test, since
    // the fatal ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(set_up_fen(p, (std::string(fen) + " w - - 0 1").c_str(), FenRules::in_search)) << fen;
    count_material(p);
    return p;
}

// The material fields are unsigned, so -1 can never be mistaken for a real count.
constexpr int from_board = -1;
constexpr int middlegame = 2000;  // both sides above 1918, whatever stands on the board

struct EvalCase {
    const char* fen;
    int material;  // both material fields, or from_board
    int expected;
    // Printed only when the row fails and never compared, so it must be updated by hand together
    // with the expected score.
    const char* working;  // in 1/32 centipawn
};

// The score is the sum of units divided by 32 with the fraction dropped: 1141 / 32 = 35.66 gives
// 35, and -1141 gives -35. An arithmetic shift right by five would give -36 and fail the mirrored
// row.
TEST_F(EvalTest, ScoresInCentipawns) {
    const EvalCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", from_board, 0, "every term cancels"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", from_board, 30,
         "1. e4: Bf1 +5 squares 745, Qd1 +4 216, Ng1 +1 14 = 975; e7 blocks the e-pawn's file"},
        {"4k3/8/8/8/8/8/4P3/4K3", from_board, 35, "kings cancel; pawn 181 + 3 x 320 + passed 0 = 1141"},
        {"4k3/4P3/8/8/8/8/8/4K3", from_board, 137, "pawn 255 + 960 + passed 3200 = 4415"},
        {"4k3/4p3/8/8/8/8/8/4K3", from_board, -35, "-1141, truncated toward zero"},

        // King beside its rook (middlegame only); the rook's own terms are part of each sum.
        {"4k3/8/8/8/8/8/8/5K1R", middlegame, 13, "Kf1 938 - 960 = -22; Rh1 -208 + 8 x 84 = 464: 442"},
        {"4k3/8/8/8/8/8/8/6KR", middlegame, 40, "Kg1 1876 - 960 = 916; Rh1 -208 + 7 x 84 = 380: 1296"},
        {"4k3/8/8/8/8/8/8/4K2R", middlegame, 17, "Ke1 0, no penalty; Rh1 -208 + 9 x 84 = 548"},
        {"4k3/8/8/8/8/8/8/6KR", from_board, -13, "endgame, no penalty: Kg1 -1604 + Ke8 802 + 380 = -422"},
        {"4k3/8/8/8/8/8/8/R1K5", middlegame, 23, "Kc1 938 - 640 = 298; Ra1 -208 + 8 x 84 = 464: 762"},
        {"r1k5/8/8/8/8/8/8/4K3", middlegame, -23, "mirror: -(938 - 640) - 464 = -762"},
        {"5k1r/8/8/8/8/8/8/4K3", middlegame, -13, "mirror: -(938 - 960) - 464 = -442"},

        // Pawn tables by king square; a lone pawn also earns 960 and its passed bonus.
        {"4k3/8/8/3P4/8/8/8/6K1", middlegame, 104, "Kg1 1876; kingside d5 255 + 960 + 255 = 3346"},
        {"4k3/8/8/3P4/8/8/8/1K6", middlegame, 102, "Kb1 1876; queenside d5 181 + 960 + 255 = 3272"},
        {"4k3/8/8/3P4/8/8/8/4K3", middlegame, 45, "Ke1 0; centre d5 255 + 960 + 255 = 1470"},
        {"4k3/8/8/8/P7/8/8/4K3", middlegame, 8, "centre a4 -543 + 640 + passed 181 = 278"},
        {"4k3/8/8/8/P7/8/8/6K1", middlegame, 84, "Kg1 1876; kingside a4 0 + 640 + 181 = 2697"},
        {"6k1/8/8/8/3p4/8/8/4K3", middlegame, -102,
         "Kg8 -1876; Black's kingside table holds 181 on d4: -(181 + 960 + 255) = -3272"},
        {"1k6/8/8/8/3p4/8/8/4K3", middlegame, -102, "Kb8 -1876; queenside d4 -(181 + 1215) = -3272"},
        {"4k3/8/8/8/3p4/8/8/4K3", middlegame, -45, "Ke8 0; centre d4 -(255 + 1215) = -1470"},

        // Free files, passed pawns on the edge, doubled pawns (endgame tables, kings cancel).
        {"4k3/8/P7/8/8/8/8/4K3", from_board, 70, "a6: 0 + 640 (edge earns nothing) + passed 1600 = 2240"},
        {"4k3/8/7P/8/8/8/8/4K3", from_board, 70, "h6: the same on the other edge"},
        {"4k3/5p2/8/8/4P3/8/8/4K3", from_board, 5,
         "e4 181 + 320 (e) + 320 (d), f7 ahead: not passed = 821; f7 0 + 320 (f) + 320 (g), e4 below: 640"},
        {"4k3/8/8/8/8/4P3/4P3/4K3", from_board, 66, "e3 and e2 1141 each, doubled -158 = 2124"},
        {"4k3/8/8/8/4P3/4P3/4P3/4K3", from_board, 107, "e4 181 + 960 + 181, 2 x 1141, doubled once -158 = 3446"},
        {"4k3/4p3/4p3/8/8/8/8/4K3", from_board, -66, "mirror: -2282 + 158 = -2124"},
    };
    for (const EvalCase& c : cases) {
        Position p = board(c.fen);
        // Must follow the material count in board(), which would otherwise overwrite it. It lets a
        // board with a single rook be scored as a middlegame.
        if (c.material != from_board) p.value_white_material = p.value_black_material = uint16_t(c.material);
        // Rows with the same pawns but other kings, such as the three with a pawn on d5, go
        // through one cache, so an entry reused across them would give a wrong score.
        EXPECT_EQ(p.eval(cache), c.expected) << c.fen << "  (" << c.working << ")";
    }
}

TEST_F(EvalTest, MissingKingGetsNoKingTerm) {
    Position p = board("4k3/8/8/8/8/8/8/4K3");
    // The king is taken out of every field that records it: its bitboard, square 60 (e8) and the
    // occupancy sets. Black had nothing else, so its whole set becomes 0.
    p.black_piece[KING] = 0;
    p.black_name_from_coord[60] = NO_PIECE;
    p.all_black_piece = 0;
    p.all_piece = p.all_white_piece;
    EXPECT_EQ(p.eval(cache), -25) << "Ke1 -802 alone";
}

TEST_F(EvalTest, PhaseReadsTheUnsignedMaterialFields) {
    // Kg1 against Ke8: middlegame 1876 - 0, endgame -1604 + 802.
    const struct {
        uint16_t white, black;
        int expected;
    } cases[] = {{1919, 1919, 58}, {1918, 1919, -25}, {1919, 1918, -25}, {1918, 1918, -25}, {65535, 65535, 58}};
    // Both sides must be above 1918 for the middlegame score, 1876 / 32 = 58; one side at the
    // limit is enough for -802 / 32 = -25. Read as signed 16-bit values, 65535 would be -1 and
    // wrongly select the endgame.
    for (const auto& c : cases) {
        Position p = board("4k3/8/8/8/8/8/8/6K1");
        p.value_white_material = c.white;
        p.value_black_material = c.black;
        EXPECT_EQ(p.eval(cache), c.expected) << c.white << " " << c.black;
    }
    // Exactly queen and rook is already the endgame.
    EXPECT_EQ(board("3qk3/8/8/8/8/8/8/R2QK3").value_white_material, 1918);
}

TEST_F(EvalTest, PieceTermsInUnits) {
    const struct {
        const char* fen;
        int expected;
        const char* working;
    } cases[] = {
        {"8/8/8/8/3N4/8/8/K6k", 1164, "Nd4 1052 + 8 x 14"},
        {"8/3k4/8/8/3N4/8/8/K7", 2105, "Nd4 reaches c6 and e6 beside Kd7: 941 once"},
        {"8/8/8/8/3B4/8/8/K6k", 2878, "Bd4 672 + 12 x 149 (a1 own, not counted) + g1 beside Kh1 418"},
        {"7k/8/3p4/8/1P1R4/8/8/K7", 944, "Rd4 104 + 10 x 84: d6 enemy counts, b4 own does not"},
        {"7k/8/8/8/8/8/8/Q6K", 823, "Qa1 -789 + 20 x 54 (h8 enemy king counts) + g7 beside Kh8 532"},
        {"q6k/8/8/8/8/8/8/7K", -823, "mirror: Black's queen subtracts"},
    };
    for (const auto& c : cases) {
        const Position p = board(c.fen);
        // Starting from 1000 instead of 0 proves that the terms are added to the accumulator and
        // do not replace it.
        int accumulator = 1000;
        // The king squares are found by scanning the king bitboards, so every row needs both kings
        // on the board.
        eval_pieces(p, bit_scan_forward(p.white_piece[KING]), bit_scan_forward(p.black_piece[KING]), accumulator);
        EXPECT_EQ(accumulator, 1000 + c.expected) << c.fen << "  (" << c.working << ")";
    }
}

}  // namespace
