// Interior-node rules: cutoff bookkeeping, the null move, mate scores, the stop flag, the ply guard.
#include "board/make_move.h"
#include "search/quiescence.h"
#include "search/search.h"
#include "search_fixture.h"

namespace {

struct CutoffCase {
    const char* fen;       // White to move; its first move in the list refutes a low beta
    int32_t history_fill;  // every entry of White's block before the search
    bool quiet_cutoff;
    int32_t raised;  // the refuting move's entry afterwards (quiet cutoffs)
    int32_t others;  // every other entry of White's block afterwards
};

const Move old_killer = pack_move(0, kind_quiet, 0, 1, ROOK);

const CutoffCase cutoff_cases[] = {
    // (depth - ply)^2 = 4 is added; above 99999 the whole block halves, the raised entry included.
    {"8/8/8/8/8/8/k7/4K2R w - - 0 1", 99996, true, 50000, 49998},
    {"8/8/8/8/8/8/k7/4K2R w - - 0 1", 1000, true, 1004, 1000},
    // An ordinary capture leaves killers and history alone.
    {"k7/8/8/8/8/8/7p/4K2R w - - 0 1", 1000, false, 1000, 1000},
};

TEST_F(SearchTest, BetaCutoffRaisesKillersAndHistory) {
    for (const CutoffCase& c : cutoff_cases) {
        SCOPED_TRACE(c.fen);
        Position& p = set_up(c.fen);
        main_worker.key_stack[1] = p.hash_key;
        for (auto& row : main_worker.history[WHITE])
            for (int32_t& h : row) h = c.history_fill;
        for (auto& row : main_worker.history[BLACK])
            for (int32_t& h : row) h = 7;
        main_worker.killer_1[1] = old_killer;

        const int32_t v = search_white(main_worker, -BEST_START, -5000, 1, 3, NodeKind::pv, kind_quiet, 0, 0);
        EXPECT_GE(v, -5000);

        const Move m = main_worker.killer_1[1];
        if (c.quiet_cutoff) {
            EXPECT_NE(m, old_killer);
            EXPECT_EQ(main_worker.killer_2[1], old_killer);
        } else {
            EXPECT_EQ(m, old_killer);
            EXPECT_EQ(main_worker.killer_2[1], 0);
        }
        for (int piece = 0; piece < 7; ++piece) {
            for (int to = 0; to < 64; ++to) {
                const bool refuter = c.quiet_cutoff && piece == move_piece(m) && to == move_to(m);
                EXPECT_EQ(main_worker.history[WHITE][piece][to], refuter ? c.raised : c.others) << piece << " " << to;
                EXPECT_EQ(main_worker.history[BLACK][piece][to], 7);
            }
        }
    }
}

struct NullMoveCase {
    uint8_t depth;  // at ply 1
    int32_t last_kind;
    uint8_t no_null;
    bool null_cutoff;  // a null-move cutoff returns beta itself, not a fail-soft score
};

const NullMoveCase null_move_cases[] = {
    {6, kind_quiet, 0, true},     // remaining 5: no verification
    {7, kind_quiet, 0, true},     // remaining 6: verified
    {5, kind_quiet, 0, false},    // remaining 4: too shallow
    {6, kind_capture, 0, false},  // not after an ordinary capture
    {6, kind_quiet, 1, false},    // not inside a null-move subtree
};

TEST_F(SearchTest, NullMoveCutsOffWhereAllowed) {
    // White is three queens up; Black has just made a double step.
    const char* fen = "4k3/8/8/3pP3/8/8/8/QQQ1K3 w - d6 0 1";
    for (const NullMoveCase& c : null_move_cases) {
        SCOPED_TRACE(testing::Message() << "depth " << int(c.depth) << " kind " << c.last_kind);
        Position& p = set_up(fen);
        ASSERT_EQ(p.taking_passage_yes, 1);
        const uint64_t key = p.hash_key;
        main_worker.key_stack[1] = key;
        main_worker.key_stack[2] = 2;

        const int32_t v = search_white(main_worker, -1, 0, 1, c.depth, NodeKind::non_pv, c.last_kind, 0, c.no_null);
        EXPECT_EQ(v == 0, c.null_cutoff) << v;
        EXPECT_EQ(p.hash_key, key);
        EXPECT_EQ(p.colour_move, WHITE);
        EXPECT_EQ(p.taking_passage_yes, 1);
        if (c.null_cutoff && c.depth == 6) {
            // The null-move child saw its own key, and its nodes are not counted.
            Position child = p;
            NullMoveUndo undo;
            make_null_move(child, undo);
            EXPECT_EQ(main_worker.key_stack[2], child.hash_key);
            EXPECT_EQ(main_worker.search_nodes, 0u);
        }
    }
}

struct MateCase {
    const char* fen;
    bool mated;  // else stalemate
};

const MateCase mate_cases[] = {
    {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", true},
    {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 1 1", true},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false},
    {"8/8/8/8/8/6k1/5q2/7K w - - 0 1", false},
};

TEST_F(SearchTest, MateAndStalemateScoreByPly) {
    for (const MateCase& c : mate_cases) {
        for (uint8_t ply : {uint8_t(1), uint8_t(3)}) {
            SCOPED_TRACE(testing::Message() << c.fen << " ply " << int(ply));
            Position& p = set_up(c.fen);
            main_worker.key_stack[ply] = p.hash_key;
            const bool white = p.colour_move == WHITE;
            const int32_t v =
                white
                    ? search_white(main_worker, -BEST_START, BEST_START, ply, ply + 2, NodeKind::pv, kind_quiet, 1, 0)
                    : search_black(main_worker, -BEST_START, BEST_START, ply, ply + 2, NodeKind::pv, kind_quiet, 1, 0);
            int32_t expected = 0;
            if (c.mated) expected = white ? ply * 1000 - MATE_SCORE : MATE_SCORE - ply * 1000;
            EXPECT_EQ(v, expected);
            EXPECT_EQ(PV_save::get_pv_best(main_worker).score_move, expected);
            EXPECT_EQ(PV_save::get_pv_best(main_worker).length, ply);
        }
    }
}

TEST_F(SearchTest, StoppedSearchWhiteReturnsZeroAtOnce) {
    Position& p = set_up("4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1");
    main_worker.key_stack[1] = p.hash_key;
    stop_search = 1;
    EXPECT_EQ(search_white(main_worker, -BEST_START, BEST_START, 1, 6, NodeKind::pv, kind_quiet, 0, 0), 0);
    EXPECT_EQ(main_worker.search_nodes, 0u);
    EXPECT_EQ(main_worker.quiescence_nodes, 0u);
}

// Checks and captures everywhere: lines run into the last ply the tables hold.
const char* const busy_positions[] = {
    "3qk3/8/8/8/8/8/8/3QK3 w - - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
};

TEST_F(SearchTest, LinesEndAtTheLastPly) {
    for (const char* fen : busy_positions) {
        SCOPED_TRACE(fen);
        Position& p = set_up(fen);
        const uint64_t key = p.hash_key;
        for (int k = 0; k < PLY_TABLE_SIZE; ++k) main_worker.current_line[k] = k + 1;

        main_worker.quiescence_nodes = 0;
        EXPECT_EQ(quiescence_white(main_worker, -BEST_START, BEST_START, MAX_PLY, NodeKind::pv),
                  static_score(p, main_worker.pawn_cache));
        EXPECT_EQ(main_worker.quiescence_nodes, 1u);
        EXPECT_EQ(PV_save::get_pv_best(main_worker).length, MAX_PLY);
        EXPECT_EQ(search_white(main_worker, -BEST_START, BEST_START, MAX_PLY, MAX_PLY, NodeKind::pv, kind_quiet, 0, 0),
                  static_score(p, main_worker.pawn_cache));

        // A few plies before the end, with check extensions and capture sequences under way.
        quiescence_white(main_worker, -BEST_START, BEST_START, MAX_PLY - 6, NodeKind::pv);
        main_worker.key_stack[MAX_PLY - 3] = key;
        const int32_t v =
            search_white(main_worker, -BEST_START, BEST_START, MAX_PLY - 3, MAX_PLY, NodeKind::pv, kind_quiet, 0, 0);
        EXPECT_LT(v, MATE_SCORE);
        EXPECT_GT(v, -MATE_SCORE);
        EXPECT_LE(PV_save::get_pv_best(main_worker).length, MAX_PLY);
        EXPECT_EQ(p.hash_key, key);
    }
}

}  // namespace
