/*
 * Makes moves, compares the result with a position or key obtained another way, then takes them
 * back and compares with a saved copy. Recursive walks cover the EPD positions three plies deep,
 * while tables of single moves pin down each kind and its fields. The general make leaves hash_key
 * alone, so the new key comes from key_after before the make or update_hash_key after it, and the
 * tests put the old key back by hand. Undo data is kept by ply, so a make and its unmake must use
 * the same ply with no other make there in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "board/attack_tests.h"
#include "board/board_fixture.h"
#include "board/captures.h"
#include "board/generate_moves.h"
#include "board/make_move.h"
#include "board/self_test.h"
#include "board/zobrist.h"
#include "tools/msvcrt_rand.h"

namespace {

// Unmake takes the move array and an index, so the whole list is kept along with the position of
// the move played.
struct Played {
    MoveList list;
    uint8_t index;
};

// Finds the move from-to of the given kind among the side to move's moves and makes it at ply 0.
Played play(Position& p, int from, int to, int kind) {
    Played played{};
    // Read before the make, which flips colour_move.
    const bool white = p.colour_move;
    generate_moves(played.list, p);
    for (int i = 0; i < played.list.move_count; ++i) {
        const Move m = played.list.move[i];
        if (move_from(m) == from && move_to(m) == to && move_kind(m) == kind) {
            played.index = static_cast<uint8_t>(i);
            white ? make_move_white(p, played.list.move, played.index, 0)
                  : make_move_black(p, played.list.move, played.index, 0);
            return played;
        }
    }
    ADD_FAILURE() << "no move " << from << "-" << to << " kind " << kind;
    return played;
}

void take_back(Position& p, const Played& played) {
    // After the make colour_move names the opponent, so the test is the reverse of the one in
    // play: 1 means Black moved. Each play uses ply 0, so only the latest one can be taken back.
    p.colour_move ? unmake_move_black(p, played.list.move, played.index, 0)
                  : unmake_move_white(p, played.list.move, played.index, 0);
}

// Every move of p and, for `plies` > 1, of its legal children: the key taken before make must be
// the made position's computed key, illegal moves included. Answers the moves checked.
template <Colour C>
uint64_t check_keys_before_make(Position& p, int plies, uint8_t ply, const std::string& fen) {
    MoveList list{};
    generate_moves(list, p);
    uint64_t checked = 0;
    for (uint8_t i = 0; i < list.move_count; ++i) {
        const Move m = list.move[i];
        // key_after reads the board as it stands before the move, so it must run ahead of
        // make_move.
        const uint64_t before = p.hash_key, key = key_after<C>(p.hash_key, p, m);
        make_move<C>(p, list.move, i, ply);
        // compute_hash_key writes into the position it is given; a copy keeps p's own key out of
        // the comparison.
        Position fresh = p;
        compute_hash_key(fresh);
        ++checked;
        if (key != fresh.hash_key) {
            ADD_FAILURE() << fen << " ply " << int(ply) << " move " << move_from(m) << "-" << move_to(m) << " kind "
                          << move_kind(m);
        } else if (plies > 1 && !king_attacked<C>(p)) {
            // Children build on the key derived here, so an error that shows only after several
            // updates is found too. A wrong key stops the descent, which keeps one fault from
            // being reported again at every child.
            p.hash_key = key;
            checked += check_keys_before_make<Side<C>::them>(p, plies - 1, uint8_t(ply + 1), fen);
        }
        unmake_move<C>(p, list.move, i, ply);
        p.hash_key = before;
    }
    return checked;
}

// The fields in which a and b differ, as report_position_differences writes them; "" when none do.
// The report runs only when the bytes differ: capturing its output costs far more than a compare.
std::string differences(const Position& a, const Position& b) {
    // The byte compare also sees padding. If only padding differs, the report counts zero fields
    // and the answer is still empty.
    if (std::memcmp(&a, &b, sizeof a) == 0) return "";
    testing::internal::CaptureStdout();
    const int count = report_position_differences(a, b);
    const std::string report = testing::internal::GetCapturedStdout();
    return count == 0 ? "" : report;
}

// Every capture and promotion of p and, for `plies` > 1, of its legal children: quiescence's
// make must leave what the general make leaves but the castling rights (kept as they were), and
// its unmake the position as it was. Answers the moves checked.
template <Colour C>
uint64_t check_capture_make(Position& p, int plies, uint8_t ply, const std::string& fen) {
    uint64_t checked = 0;
    MoveList captures{};
    generate_captures<C>(captures, p);
    for (uint8_t i = 0; i < captures.capture_count; ++i) {
        const Position before = p;
        make_move<C>(p, captures.move, i, ply);
        // The general result is copied before it is unmade, so both makes start from the same
        // position and can share the undo slot of this ply.
        Position general = p;
        unmake_move<C>(p, captures.move, i, ply);
        make_capture_move<C>(p, captures.move, i, ply);
        // Only plain captures are excused from updating castling rights. For h1xh8 the general
        // make clears K and k while the capture make keeps them, so the old rights are put back
        // before comparing. Promotions and en passant must match in full.
        if (move_kind(captures.move[i]) == kind_capture) {
            general.castling_Q = before.castling_Q, general.castling_K = before.castling_K;
            general.castling_q = before.castling_q, general.castling_k = before.castling_k;
        }
        const std::string made = differences(general, p);
        unmake_capture_move<C>(p, captures.move, i, ply);
        const std::string taken_back = differences(before, p);
        ++checked;
        if (!made.empty() || !taken_back.empty()) {
            ADD_FAILURE() << fen << " ply " << int(ply) << " capture " << move_from(captures.move[i]) << "-"
                          << move_to(captures.move[i]) << " kind " << move_kind(captures.move[i]) << "\n"
                          << made << taken_back;
            // Restoring the saved copy keeps one failed pair from spoiling the captures after it.
            p = before;
        }
    }
    if (plies <= 1) return checked;
    MoveList list{};
    // The descent uses the full move list, so positions reached by quiet moves have their captures
    // checked as well. Captures that leave the king attacked are compared above but not followed.
    generate_moves(list, p);
    for (uint8_t i = 0; i < list.move_count; ++i) {
        make_move<C>(p, list.move, i, ply);
        if (!king_attacked<C>(p)) checked += check_capture_make<Side<C>::them>(p, plies - 1, uint8_t(ply + 1), fen);
        unmake_move<C>(p, list.move, i, ply);
    }
    return checked;
}

}  // namespace

TEST(MakeMove, QuiescenceCaptureMakeMatchesTheGeneralPair) {
    uint64_t checked = 0;
    for (const EpdCase& c : read_epd()) {
        Position p = position_from_fen(c.fen);
        checked += p.colour_move == WHITE ? check_capture_make<WHITE>(p, 3, 0, c.fen)
                                          : check_capture_make<BLACK>(p, 3, 0, c.fen);
    }
    // An EPD file that cannot be opened gives no cases; this floor stops the test from passing on
    // nothing.
    EXPECT_GT(checked, 50000u);
}

TEST(MakeMove, KeyBeforeMakeIsTheMadePositionsKeyUnderBothKeyTables) {
    for (const bool msvcrt : {false, true}) {
        SCOPED_TRACE(msvcrt ? "msvcrt keys" : "C library keys");
        // Seeding with 1 puts the C library generator in its initial state, so each pass starts
        // alike.
        std::srand(1);
        tool_msvcrt_keys = msvcrt;
        init_tool_zobrist_keys();
        uint64_t checked = 0;
        for (const EpdCase& c : read_epd()) {
            Position p = position_from_fen(c.fen);
            // The starting key must come from the tables just filled, since key_after builds on
            // it.
            compute_hash_key(p);
            checked += p.colour_move == WHITE ? check_keys_before_make<WHITE>(p, 3, 0, c.fen)
                                              : check_keys_before_make<BLACK>(p, 3, 0, c.fen);
        }
        EXPECT_GT(checked, 100000u);
    }
    // The key tables are global and the environment does not refill them between tests, so the
    // usual keys are put back here.
    tool_msvcrt_keys = false;
    std::srand(1);
    init_zobrist_keys();
}

TEST(MakeMove, EveryKindKeepsKeyAndUnmakeExact) {
    struct Case {
        const char* fen;
        int from, to, kind;
    } cases[] = {
        {start_fen, 12, 28, kind_quiet},  // double step
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 51, 35, kind_quiet},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 7, 63, kind_capture},  // rook takes rook in the corner
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 56, 0, kind_capture},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 4, 2, kind_castling_long},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 4, 6, kind_castling_short},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 60, 58, kind_castling_long},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 60, 62, kind_castling_short},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 4, 5, kind_quiet},  // king loses both rights
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 36, 43, kind_taking_passage},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 28, 19, kind_taking_passage},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", 48, 56, 13},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", 48, 57, 25},
        {"4k3/8/8/8/8/8/p7/1R2K3 b - - 0 1", 8, 1, 22},
        {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", 49, 56, 24},  // promotion takes a corner rook
    };
    for (const auto& c : cases) {
        Position p = position_from_fen(c.fen);
        compute_hash_key(p);
        const Position before = p;
        const Played played = play(p, c.from, c.to, c.kind);
        EXPECT_EQ(p.hash_key, before.hash_key) << c.fen;  // make leaves the key alone
        // By now p has changed sides, so the mover comes from the saved copy. Ply 0 of the undo
        // stack holds what the move overwrote.
        update_hash_key(p, before.colour_move, played.index, played.list.move, undo_stack[0]);
        Position fresh = p;
        compute_hash_key(fresh);
        EXPECT_EQ(p.hash_key, fresh.hash_key) << c.fen << " move " << c.from << "-" << c.to;
        take_back(p, played);
        p.hash_key = before.hash_key;
        // The report prints what it finds; capturing the output lets the test require silence as
        // well as a zero count.
        testing::internal::CaptureStdout();
        EXPECT_EQ(report_position_differences(before, p), 0) << c.fen;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

TEST(MakeMove, FieldsAfterTheMove) {
    Position p = position_from_fen(start_fen);
    play(p, 12, 28, kind_quiet);
    EXPECT_EQ(p.taking_passage_yes, 1);
    // File 4 and rank 2, both counted from zero, give e3 (2 * 8 + 4 = 20), the square the pawn
    // passed over.
    EXPECT_EQ(p.taking_passage_x, 4);
    EXPECT_EQ(p.taking_passage_y, 2);
    EXPECT_EQ(p.colour_move, 0);
    const Played reply = play(p, 62, 45, kind_quiet);  // g8f6
    EXPECT_EQ(p.taking_passage_yes, 0);
    EXPECT_EQ(p.taking_passage_x, 4);  // stale coordinates stay
    EXPECT_EQ(p.taking_passage_y, 2);
    take_back(p, reply);
    EXPECT_EQ(p.taking_passage_yes, 1);

    p = position_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play(p, 7, 63, kind_capture);
    // One move costs two rights: White's rook leaves h1 and Black's is taken on h8. The queen side
    // keeps both.
    EXPECT_EQ(p.castling_K + p.castling_k, 0);
    EXPECT_EQ(p.castling_Q + p.castling_q, 2);

    p = position_from_fen("4k2b/8/8/8/8/8/8/4K2R w Kk - 0 1");
    p.castling_k = 1;  // kept on purpose: a bishop taken on h8 costs no right
    play(p, 7, 63, kind_capture);
    EXPECT_EQ(p.castling_k, 1);

    p = position_from_fen("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    play(p, 48, 57, promotion_kind(kind_capture_promotion, QUEEN));
    EXPECT_EQ(p.value_white_material, 1168);
    // The total is an unsigned 16-bit value, so going below zero wraps: -423 is held as 65113.
    EXPECT_EQ(p.value_black_material, static_cast<uint16_t>(-423));
    EXPECT_EQ(p.white_name_from_coord[57], QUEEN);

    p = position_from_fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    const Played ep = play(p, 36, 43, kind_taking_passage);
    // The taken pawn stood on d5 (35), one rank behind the landing square d6 (43), so that is the
    // square to be emptied and later refilled.
    EXPECT_EQ(p.black_name_from_coord[35], 0);
    EXPECT_EQ(p.value_black_material, static_cast<uint16_t>(-100));
    take_back(p, ep);
    EXPECT_EQ(p.black_name_from_coord[35], PAWN);

    p = position_from_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    play(p, 4, 6, kind_castling_short);
    EXPECT_EQ(p.white_name_from_coord[6], KING);
    EXPECT_EQ(p.white_name_from_coord[5], ROOK);
    EXPECT_EQ(p.white_name_from_coord[7], 0);
    EXPECT_EQ(p.castling_K + p.castling_Q, 0);
    EXPECT_EQ(p.castling_k + p.castling_q, 2);
}

TEST(MakeMove, NullMoveKeyFromScratchAndUnmakeExact) {
    for (const char* fen : {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "r3k2r/8/8/8/4P3/8/8/R3K2R b KQkq e3 0 1",
                            "4k3/8/8/8/8/8/8/4K3 w - - 0 1"}) {
        SCOPED_TRACE(fen);
        Position p = position_from_fen(fen);
        compute_hash_key(p);
        const Position before = p;
        NullMoveUndo undo;
        make_null_move(p, undo);
        EXPECT_EQ(p.colour_move, before.colour_move ? BLACK : WHITE);
        // A null move clears the coordinates too, unlike an ordinary move, which leaves them
        // stale.
        EXPECT_EQ(p.taking_passage_yes + p.taking_passage_x + p.taking_passage_y, 0);
        Position fresh = p;
        compute_hash_key(fresh);
        // Unlike the general make, make_null_move updates the key itself, so no separate update
        // comes before this comparison.
        EXPECT_EQ(p.hash_key, fresh.hash_key);
        unmake_null_move(p, undo);
        EXPECT_EQ(report_position_differences(before, p), 0);
    }
}
