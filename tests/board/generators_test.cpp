/*
 * Pins down the exact output of the move generators: order, packed move words, sort keys and the
 * split between captures and quiet moves. Most tests set up a FEN, generate the whole list and
 * compare entries by index, so a changed generation order fails here even if the set of moves
 * stays right. Entries below capture_count are captures and promotions; those from there up to
 * move_count are quiet moves, castling among them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/board_fixture.h"
#include "board/captures.h"
#include "board/generate_moves.h"
#include "board/quiet_moves.h"

namespace {

// No history scores are passed, so ordinary quiet moves get key 0. Moves that leave the own king
// attacked may be in the list.
MoveList generate_all(const Position& p) {
    MoveList list;
    generate_moves(list, p);
    return list;
}

// The low three bits are the file and the rest the rank: 18 has file 2 and rank 2, which gives
// "c3".
std::string square_name(int s) { return {static_cast<char>('a' + (s & 7)), static_cast<char>('1' + (s >> 3))}; }

// "e2e4" per move, in list order, from index `first` to `last` - 1.
std::vector<std::string> names(const MoveList& list, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i < last; ++i)
        out.push_back(square_name(move_from(list.move[i])) + square_name(move_to(list.move[i])));
    return out;
}

}  // namespace

TEST(Generators, StartPositionOrder) {
    const MoveList white = generate_all(position_from_fen(start_fen));
    EXPECT_EQ(white.capture_count, 0);
    // Knights come before pawns, and each piece's targets rise by square number. That puts White's
    // single step first (a2a3, a2a4) but Black's double step first (a7a5, a7a6).
    std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3"};
    for (char f = 'a'; f <= 'h'; ++f)
        for (char r : {'3', '4'}) expected.push_back(std::string{f, '2', f, r});
    EXPECT_EQ(names(white, 0, white.move_count), expected);

    const MoveList black =
        generate_all(position_from_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    expected = {"b8a6", "b8c6", "g8f6", "g8h6"};
    for (char f = 'a'; f <= 'h'; ++f)
        for (char r : {'5', '6'}) expected.push_back(std::string{f, '7', f, r});  // double step first
    EXPECT_EQ(names(black, 0, black.move_count), expected);
}

TEST(Generators, MoveWordsAndSortKeys) {
    constexpr int to_queen = promotion_kind(kind_promotion, QUEEN), to_knight = promotion_kind(kind_promotion, KNIGHT);
    constexpr int taking_to_queen = promotion_kind(kind_capture_promotion, QUEEN);
    constexpr int taking_to_knight = promotion_kind(kind_capture_promotion, KNIGHT);
    constexpr int32_t special = SPECIAL_MOVE_KEY;
    struct Case {
        const char* fen;
        // Castling is expected at index 5 because the king's five single steps fill 0 to 4 and the
        // rook's moves come later.
        int index;
        // Packed as captured piece (0 for none), kind, from, to, moving piece: the knight on f4
        // taking the queen on d5 is QUEEN, kind_capture, 29, 35, KNIGHT.
        Move move;
        // The plain captures below fit ten times the captured piece less the moving one, so the
        // cheapest attacker of the best victim sorts highest: pawn (1) takes queen (5) is 49,
        // knight (2) takes queen 48, king (6) takes queen 44.
        int32_t key;
    } cases[] = {
        // a7-a8 promotions queen, rook, bishop, knight, then a7xb8 the same way.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", 0, pack_move(0, to_queen, 48, 56, PAWN), special},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", 3, pack_move(0, to_knight, 48, 56, PAWN), special},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", 4, pack_move(ROOK, taking_to_queen, 48, 57, PAWN), special},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", 7, pack_move(ROOK, taking_to_knight, 48, 57, PAWN), special},
        {"4k3/8/8/3q4/5N2/8/8/4K3 w - - 0 1", 0, pack_move(QUEEN, kind_capture, 29, 35, KNIGHT), 48},
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", 0, pack_move(QUEEN, kind_capture, 28, 35, PAWN), 49},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 5, pack_move(0, kind_castling_short, 4, 6, KING), special},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", 5, pack_move(0, kind_castling_long, 60, 58, KING), special},
        {"4k3/8/8/8/8/8/5q2/4K3 w - - 0 1", 0, pack_move(QUEEN, kind_capture, 4, 13, KING), 44},
        {"4k3/8/8/8/8/8/8/4RK2 w - - 0 1", 0, pack_move(KING, kind_capture, 4, 60, ROOK), 56},
    };
    for (const auto& c : cases) {
        const MoveList list = generate_all(position_from_fen(c.fen));
        ASSERT_LT(c.index, list.move_count) << c.fen;
        EXPECT_EQ(list.move[c.index], c.move) << c.fen << " #" << c.index;
        EXPECT_EQ(list.sort_key[c.index], c.key) << c.fen << " #" << c.index;
    }
}

TEST(Generators, EnPassantFollowsEachPawnsOwnCaptures) {
    const MoveList list = generate_all(position_from_fen("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1"));
    ASSERT_EQ(list.capture_count, 2);
    // The captured piece is PAWN although d6 is empty; the pawn being taken stands on d5.
    EXPECT_EQ(list.move[0], pack_move(PAWN, kind_taking_passage, 34, 43, PAWN));  // c5xd6 first
    EXPECT_EQ(list.move[1], pack_move(PAWN, kind_taking_passage, 36, 43, PAWN));
    EXPECT_EQ(list.sort_key[1], SPECIAL_MOVE_KEY);
    const MoveList black = generate_all(position_from_fen("4k3/8/8/8/pP6/8/8/4K3 b - b3 0 1"));
    ASSERT_EQ(black.capture_count, 1);
    EXPECT_EQ(black.move[0], pack_move(PAWN, kind_taking_passage, 24, 17, PAWN));
}

TEST(Generators, CapturesFollowTheEnemySetAndBlockers) {
    // The d2 pawn shields d7; only d1xh5 for the queen.
    MoveList list = generate_all(position_from_fen("4k3/3r4/8/7b/8/8/3P4/3QK3 w - - 0 1"));
    ASSERT_EQ(list.capture_count, 1);
    EXPECT_EQ(list.move[0], pack_move(BISHOP, kind_capture, 3, 39, QUEEN));
    // Removing Black pawns from the target set keeps en passant but drops the pawn captures.
    Position p = position_from_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    // Only the combined set changes. The pawn stays in the other fields, and the en passant
    // capture is found from the recorded target square instead.
    p.all_black_piece &= ~p.black_piece[PAWN];
    // The list still holds the moves of the position above, so the count of 1 also requires the
    // generator to start again at index 0.
    generate_captures_white(list, p);
    ASSERT_EQ(list.capture_count, 1);
    EXPECT_EQ(move_kind(list.move[0]), kind_taking_passage);
    // A blocked push onto the last rank gives no promotion.
    list = generate_all(position_from_fen("n3k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_EQ(list.capture_count, 0);
}

TEST(Generators, CastlingNeedsEmptyAndUnattackedSquares) {
    // On the long side the b, c and d files must be empty, but attacks count only on c, d and e,
    // because the king never crosses b. A rook on b8 therefore leaves long castling allowed, while
    // one on c8 forbids it.
    struct Case {
        const char* fen;
        bool long_castle, short_castle;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", false, true},   // b1 occupied
        {"4k3/8/8/8/8/8/b7/R3K2R w KQ - 0 1", true, true},    // b1 attacked only
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},   // b1 attacked, empty
        {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},  // c1 attacked
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},   // d1 attacked
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},    // f1 attacked
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},   // g1 attacked
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false},  // e1 attacked: in check
        {"4k3/8/8/8/8/8/6p1/R3K2R w KQ - 0 1", true, false},   // g2 pawn attacks f1
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", true, false},
        {"r3k2r/8/8/8/B7/8/8/4K3 b kq - 0 1", false, false},  // e8 attacked
        {"r3k2r/1P6/8/8/8/8/8/4K3 b kq - 0 1", false, true},  // b7 pawn attacks c8
    };
    for (const auto& c : cases) {
        const MoveList list = generate_all(position_from_fen(c.fen));
        bool found_long = false, found_short = false;
        for (int i = list.capture_count; i < list.move_count; ++i) {
            found_long |= move_kind(list.move[i]) == kind_castling_long;
            found_short |= move_kind(list.move[i]) == kind_castling_short;
        }
        EXPECT_EQ(found_long, c.long_castle) << c.fen;
        EXPECT_EQ(found_short, c.short_castle) << c.fen;
    }
}

TEST(Generators, QuietKeysComeFromHistoryAndPawnPushesStop) {
    int32_t scores[7][64] = {};
    // Indexed by moving piece and target square, so 18 is c3 and 40 is a6.
    scores[KNIGHT][18] = 777;
    scores[PAWN][40] = 55;
    MoveList list;
    // Captures are generated before quiet moves. Neither side has one here, so the indexes below
    // count quiet moves from 0.
    generate_captures<WHITE>(list, position_from_fen(start_fen));
    generate_quiet<WHITE>(list, position_from_fen(start_fen), scores);
    EXPECT_EQ(list.sort_key[1], 777);  // b1c3
    const Position black = position_from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    list = MoveList{};
    generate_captures<BLACK>(list, black);
    generate_quiet<BLACK>(list, black, scores);
    // Four knight moves take 0 to 3 and a7a5 takes 4.
    EXPECT_EQ(list.sort_key[5], 55);                // a7a6 after a7a5
    EXPECT_EQ(generate_all(black).sort_key[5], 0);  // a list without scores
    // e2 with e4 blocked: only e2e3; with e3 blocked: nothing; e7 pushes are promotions.
    list = generate_all(position_from_fen("k7/4P3/8/8/4p3/8/4P3/K7 w - - 0 1"));
    std::vector<std::string> pawn_moves;
    for (int i = list.capture_count; i < list.move_count; ++i)
        if (move_piece(list.move[i]) == PAWN) pawn_moves.push_back(names(list, i, i + 1)[0]);
    EXPECT_EQ(pawn_moves, std::vector<std::string>{"e2e3"});
    list = generate_all(position_from_fen("k7/8/8/8/8/4p3/4P3/K7 w - - 0 1"));
    for (int i = list.capture_count; i < list.move_count; ++i) EXPECT_NE(move_piece(list.move[i]), PAWN);
}

TEST(Generators, OnlyTheLowestKingMoves) {
    Position p = position_from_fen("4k3/8/8/8/8/8/8/K7 w - - 0 1");
    // The bitboards and the name table are changed together, so the h1 king is fully on the board
    // and is passed over only because a1 is the lower square.
    p.white_piece[KING] |= square_bit[7];  // a second king on h1, outside any legal position
    p.white_name_from_coord[7] = KING;
    p.all_white_piece |= square_bit[7];
    p.all_piece |= square_bit[7];
    const MoveList list = generate_all(p);
    for (int i = 0; i < list.move_count; ++i) EXPECT_EQ(move_from(list.move[i]), 0);
}

TEST(Generators, CrowdedPositionsStayInsideTheList) {
    // 218 moves: the most any legal position has; counts must match exactly.
    const MoveList list = generate_all(position_from_fen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"));
    EXPECT_EQ(list.move_count, 218);
}
