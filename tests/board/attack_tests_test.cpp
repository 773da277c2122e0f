#include <gtest/gtest.h>

#include "board/attack_tests.h"
#include "board/attacks.h"
#include "board/board_fixture.h"
#include "board/captures.h"
#include "board/generate_moves.h"
#include "board/make_move.h"
#include "board/quiet_moves.h"

TEST(AttackTests, KingTestsNameTheFirstAttackerInTestOrder) {
    struct Case {
        const char* fen;
        uint8_t white, black;
    } cases[] = {
        {start_fen, 0, 0},
        {"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", 4, 0},
        {"4q2k/8/8/8/8/8/8/4K3 w - - 0 1", 5, 0},
        {"4r2k/8/8/8/1b6/8/8/4K3 w - - 0 1", 4, 0},  // rook before bishop
        {"7k/8/8/8/1q6/8/8/4K3 w - - 0 1", 5, 0},    // queen on a diagonal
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

namespace {

// The attack test written out plainly in its documented order, to hold the fast one against.
uint8_t plain_attacker(int s, const Position& p, bool by_white) {
    const Bitboard* pieces = by_white ? p.white_piece : p.black_piece;
    const Bitboard rook_like = rook_attacks(s, p.all_piece), bishop_like = bishop_attacks(s, p.all_piece);
    if (rook_like & pieces[ROOK]) return ROOK;
    if (rook_like & pieces[QUEEN]) return QUEEN;
    if (bishop_like & pieces[BISHOP]) return BISHOP;
    if (bishop_like & pieces[QUEEN]) return QUEEN;
    if (knight_attack[s] & pieces[KNIGHT]) return KNIGHT;
    if (king_attack[s] & pieces[KING]) return KING;
    const PieceType* names = by_white ? p.white_name_from_coord : p.black_name_from_coord;
    const int file = s & 7;
    if (by_white) {
        if (s < 14) return 0;
        if (file != 7 && names[s - 7] == PAWN) return 1;
        return file != 0 && names[s - 9] == PAWN;
    }
    if (s > 55) return 0;
    if (file != 0 && names[s + 7] == PAWN) return 1;
    return file != 7 && names[s + 9] == PAWN;
}

// Every square of the position and of the positions one and two moves on.
void compare_every_square(Position& p, int depth, uint8_t ply, int& compared) {
    for (int s = 0; s < 64; ++s) {
        ASSERT_EQ(square_attacked_by_white(s, p), plain_attacker(s, p, true)) << "square " << s;
        ASSERT_EQ(square_attacked_by_black(s, p), plain_attacker(s, p, false)) << "square " << s;
    }
    ASSERT_EQ(white_in_check(p), plain_attacker(bit_scan_forward(p.white_piece[KING]), p, false));
    ASSERT_EQ(black_in_check(p), plain_attacker(bit_scan_forward(p.black_piece[KING]), p, true));
    ++compared;
    if (depth == 0) return;
    MoveList list;
    const bool white = p.colour_move;
    generate_moves(list, p);
    for (uint8_t i = 0; i < list.move_count; ++i) {
        white ? make_move_white(p, list.move, i, ply) : make_move_black(p, list.move, i, ply);
        compare_every_square(p, depth - 1, static_cast<uint8_t>(ply + 1), compared);
        white ? unmake_move_white(p, list.move, i, ply) : unmake_move_black(p, list.move, i, ply);
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace

// The shortcuts (one combined test, lookups only for sliders on a line, the pawn superset) must
// name the same attacker as the plain order on every square, pins and discovered lines included.
TEST(AttackTests, EverySquareAgreesWithThePlainOrder) {
    int compared = 0;
    for (const auto& c : read_epd()) {
        Position p = position_from_fen(c.fen);
        SCOPED_TRACE(c.name);
        compare_every_square(p, 2, 0, compared);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(compared, 10000);
}

namespace {

struct LegalityCounts {
    int compared = 0, checked_nodes = 0, turned_away = 0;
};

// Every move of the position and of the legal positions one and two moves on: the test after
// the move with the guard taken before it must say what the full king test says, and a move the
// guard turns away before it is made must be one that leaves the king attacked.
template <Colour C>
void compare_legality(Position& p, int depth, uint8_t ply, LegalityCounts& counts) {
    const bool in_check = king_attacked<C>(p) != 0;
    counts.checked_nodes += in_check;
    const KingGuard guard = guard_king<C>(p, in_check);
    MoveList list;
    generate_moves<C>(list, p);
    for (uint8_t i = 0; i < list.move_count; ++i) {
        const Move m = list.move[i];
        make_move<C>(p, list.move, i, ply);
        const bool attacked = king_attacked<C>(p) != 0;
        ASSERT_EQ(king_attacked_after<C>(p, m, guard), attacked)
            << "from " << move_from(m) << " to " << move_to(m) << " kind " << move_kind(m) << " ply " << int(ply);
        if (!may_answer_check(m, guard)) {
            ASSERT_TRUE(attacked) << "a legal answer to check turned away: from " << move_from(m) << " to "
                                  << move_to(m) << " ply " << int(ply);
            ++counts.turned_away;
        }
        ++counts.compared;
        if (!attacked && depth > 0)
            compare_legality<Side<C>::them>(p, depth - 1, static_cast<uint8_t>(ply + 1), counts);
        unmake_move<C>(p, list.move, i, ply);
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace

TEST(AttackTests, LegalityAfterTheMoveAgreesWithTheFullTest) {
    std::vector<std::string> fens = {
        "8/8/8/K1pP3r/8/8/8/7k w - c6 0 1",      // en passant uncovers a rank
        "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1",     // pinned rook, along and off its line
        "4k3/8/8/7b/8/8/4N3/3K4 w - - 0 1",      // pinned knight
        "4k3/8/8/1b6/8/3P4/4K3/8 w - - 0 1",     // a pawn step shields nothing new
        "3qk3/8/8/8/8/8/3R4/3K4 b - - 0 1",      // the other colour, a capture along the pin
        "4k3/8/8/3pP3/2K5/8/8/8 w - d6 0 1",     // en passant takes the checking pawn
        "4k3/8/8/8/8/2Nn4/2B5/r3K3 w - - 0 1",   // double check: only the king may move
        "4k3/8/8/8/8/5n2/4P3/R3K2R w KQ - 0 1",  // a knight's check is taken or run from, never blocked
    };
    for (const auto& c : read_epd()) fens.push_back(c.fen);
    LegalityCounts counts;
    for (const auto& fen : fens) {
        Position p = position_from_fen(fen);
        SCOPED_TRACE(fen);
        if (p.colour_move == WHITE) compare_legality<WHITE>(p, 2, 0, counts);
        else compare_legality<BLACK>(p, 2, 0, counts);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(counts.compared, 500'000);
    EXPECT_GT(counts.checked_nodes, 500);
    EXPECT_GT(counts.turned_away, 10'000);
}
