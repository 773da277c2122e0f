#include <gtest/gtest.h>

#include <string>

#include "board/board_fixture.h"

namespace {
bool read(Position& p, const std::string& line) { return parse_fen(p, line.c_str()); }
}  // namespace

TEST(ParseFen, StartPositionFields) {
    const Position p = position_from_fen(start_fen);
    EXPECT_EQ(p.all_white_piece, 0xFFFFu);
    EXPECT_EQ(p.all_black_piece, 0xFFFFull << 48);
    EXPECT_EQ(p.all_piece, p.all_white_piece | p.all_black_piece);
    EXPECT_EQ(p.white_piece[PAWN], 0xFF00u);
    EXPECT_EQ(p.black_piece[KING], 1ull << 60);
    EXPECT_EQ(p.white_name_from_coord[4], KING);
    EXPECT_EQ(p.black_name_from_coord[59], QUEEN);
    EXPECT_EQ(p.colour_move, 1);
    EXPECT_EQ(p.castling_K + p.castling_Q + p.castling_k + p.castling_q, 4);
    EXPECT_EQ(p.taking_passage_yes, 0);
    EXPECT_EQ(p.hash_key, 0u);
    EXPECT_EQ(p.value_white_material + p.value_black_material, 0);
}

TEST(ParseFen, FieldsAsWritten) {
    Position p{};
    ASSERT_TRUE(read(p, "position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQ e3 0 1"));
    EXPECT_EQ(p.colour_move, 0);
    EXPECT_EQ(p.castling_K + p.castling_Q, 2);
    EXPECT_EQ(p.castling_k + p.castling_q, 0);
    EXPECT_EQ(p.taking_passage_yes, 1);
    EXPECT_EQ(p.taking_passage_x, 4);
    EXPECT_EQ(p.taking_passage_y, 2);
    ASSERT_TRUE(read(p, "position fen 4k3/8/8/8/8/8/8/4K3 x - -"));  // any letter but w: Black
    EXPECT_EQ(p.colour_move, 0);
    ASSERT_TRUE(read(p, "position fen 4k3/8/8/8/8/8/8/4K3 w"));  // nothing after the side to move
    EXPECT_EQ(p.castling_K + p.castling_Q + p.castling_k + p.castling_q + p.taking_passage_yes, 0);
    ASSERT_TRUE(read(p, "position fen 4k3/8/8/8/8/8/8/1x11K3 w - -"));  // "1" and odd letters are one square each
    EXPECT_EQ(p.white_name_from_coord[4], KING);
}

TEST(ParseFen, RefusesWhatCannotBePlayedOrReadSafely) {
    const char* bad[] = {
        "",
        "position fen",
        "position fen ",
        "position fen 4k3/8/8/8/8/8/8/4K3",          // ends inside the placement
        "position fen 4k3/8/8/8/8/8/8/4K3 ",         // no side to move
        "position fen 4k3/8/8/8/8/8/8/4K2NN w - -",  // nine squares in a rank
        "position fen 4k3/8/8/8/8/8/8/4K3p w - -",
        "position fen 4k3/8/8/8/8/8/8/8/K7 w - -",  // a ninth rank
        "position fen 4k3/8/8/8/8/8/8/8K w - -",
        "position fen 8/8/8/8/8/8/8/4K3 w - -",  // no Black king
        "position fen 4k3/8/8/8/8/8/8/8 w - -",
        "position fen 4k2k/8/8/8/8/8/8/4K3 w - -",  // two kings
        "position fen P3k3/8/8/8/8/8/8/4K3 w - -",  // pawn on the last rank
        "position fen 4k3/8/8/8/8/8/8/p3K3 w - -",
        "position  fen 4k3/8/8/8/8/8/8/4K3 w - -",  // read from character 13: empty placement
    };
    for (const char* line : bad) {
        Position p{};
        EXPECT_FALSE(read(p, line)) << '"' << line << '"';
    }
}

// No game reaches these; a search tree does, so the board's own tests may still set them up.
TEST(ParseFen, RefusesWhatNoGameReaches) {
    struct Case {
        const char* fen;
        bool game;
    } cases[] = {
        {"4k3/4Q3/8/8/8/8/8/4K3 w - -", false},  // the side not to move in check
        {"4k3/8/8/8/8/8/4q3/4K3 b - -", false},
        {"4k3/3P4/8/8/8/8/8/6K1 w - -", false},  // by a pawn
        {"4k3/3P4/8/8/8/8/8/6K1 b - -", true},   // the side to move may be in check
        {"8/8/8/8/8/8/4k3/4K3 w - -", false},    // kings side by side
        {"QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/K6k w - -", false},
        {"rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/RNBQKBNR w KQkq -", false},  // 17 men
        {"4k3/8/8/8/P7/8/PPPPPPPP/4K3 w - -", false},                       // 9 pawns
        {"4k3/8/8/8/8/8/PPPPPPPP/3QKQ2 w - -", false},                      // a second queen, no pawn missing
        {"4k3/8/8/8/8/8/PPPPPPP1/3QKQ2 w - -", true},                       // one pawn missing
        {"nnn1k3/pppppppp/8/8/8/8/8/4K3 w - -", false},                     // a third knight
        {"rrr1k3/ppppppp1/8/8/8/8/8/4K3 w - -", true},
        {"4k3/8/8/8/8/8/PPPPPPP1/1BBBK1B1 w - -", false},  // four bishops, one pawn missing
        {"4k3/8/8/8/8/8/PPPPPP2/1BBBK1B1 w - -", true},    // two missing
        // the most promoted pieces one side can have: 9 queens, 2 rooks, 2 bishops, 2 knights
        {"qqqqkqqq/rrbbnnqq/8/8/8/8/RRBBNNQQ/QQQQKQQQ w - -", true},
    };
    for (const Case& c : cases) {
        const std::string line = std::string("position fen ") + c.fen;
        Position p{};
        EXPECT_EQ(parse_fen(p, line.c_str()), c.game) << c.fen;
        EXPECT_TRUE(parse_fen(p, line.c_str(), FenRules::in_search)) << c.fen;
    }
}

TEST(ParseFen, DropsCastlingWithoutKingAndRookAtHome) {
    struct Case {
        const char* fen;
        int K, Q, k, q;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 1, 1, 1, 1},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq -", 0, 0, 1, 1},
        {"1r2k2r/8/8/8/8/8/8/R3K2B w KQkq -", 0, 1, 1, 0},
        {"r3k1r1/8/8/8/8/8/8/R3K2R w KQkq -", 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        const Position p = position_from_fen(c.fen);
        EXPECT_EQ(p.castling_K, c.K) << c.fen;
        EXPECT_EQ(p.castling_Q, c.Q) << c.fen;
        EXPECT_EQ(p.castling_k, c.k) << c.fen;
        EXPECT_EQ(p.castling_q, c.q) << c.fen;
    }
}

TEST(ParseFen, KeepsOnlyAnEnPassantSquareADoubleStepCanHaveMade) {
    struct Case {
        const char* fen;
        bool kept;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", true},    {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3", false},    // wrong rank for White to move
        {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3", false},    // White to move, d3 was White's own step
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6", false},     // no pawn in front
        {"4k3/8/8/3NP3/8/8/8/4K3 w - d6", false},    // a knight, not a pawn
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", false},  // target occupied
        {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6", false},  // origin occupied
        {"4k3/8/8/3pP3/8/8/8/4K3 w - j6", false},    // bad letter
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d", false},     // the text ends inside the field
    };
    for (const auto& c : cases) {
        const Position p = position_from_fen(c.fen);
        EXPECT_EQ(p.taking_passage_yes, c.kept ? 1 : 0) << c.fen;
        if (!c.kept) {
            EXPECT_EQ(p.taking_passage_x + p.taking_passage_y, 0) << c.fen;
        }
    }
}
