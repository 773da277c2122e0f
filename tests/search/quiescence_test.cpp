// Stand pat, delta pruning by hidden target classes, king captures.
#include "search/quiescence.h"
#include "search_fixture.h"

namespace {

struct DeltaCase {
    int32_t shortfall;   // how far the stand pat lies outside the window
    int32_t best_start;  // what a fail-low without captures returns, relative to the stand pat
};

// Each threshold is strict: a shortfall equal to it still keeps the class.
const DeltaCase delta_cases[] = {
    {0, 0},     {300, 0},   {301, 300},  {623, 300},   {624, 623},
    {850, 623}, {851, 850}, {1468, 850}, {1469, 1468}, {5000, 1468},
};

TEST_F(SearchTest, QuiescenceFailLowStartsAtTheDeltaOfTheHiddenClass) {
    for (const DeltaCase& c : delta_cases) {
        SCOPED_TRACE(testing::Message() << "shortfall " << c.shortfall);
        // Neither side has a capture.
        Position& white = set_up("4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1");
        const int32_t stand = static_score(white, main_worker.pawn_cache);
        EXPECT_EQ(quiescence_white(main_worker, stand + c.shortfall, stand + c.shortfall + 10, 1, NodeKind::non_pv),
                  stand + c.best_start);

        Position& black = set_up("4k3/pppp4/8/8/8/8/PPPP4/4K3 b - - 0 1");
        const int32_t black_stand = static_score(black, main_worker.pawn_cache);
        EXPECT_EQ(quiescence_black(main_worker, black_stand - c.shortfall - 10, black_stand - c.shortfall, 1,
                                   NodeKind::non_pv),
                  black_stand - c.best_start);
    }
}

struct HiddenCase {
    const char* white_fen;  // White to move with exactly one capture
    const char* black_fen;  // the same mirrored, Black to move
    int32_t hidden_from;    // smallest shortfall that hides its target
};

// The number of quiescence calls tells whether the capture was generated.
const HiddenCase hidden_cases[] = {
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/4p3/3P4/8/8/4K3 b - - 0 1", 301},
    {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/4p3/3N4/8/8/4K3 b - - 0 1", 624},
    {"4k3/8/8/3b4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/4p3/3B4/8/8/4K3 b - - 0 1", 624},
    {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/4p3/3R4/8/8/4K3 b - - 0 1", 851},
    {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "4k3/8/8/4p3/3Q4/8/8/4K3 b - - 0 1", 1469},
};

TEST_F(SearchTest, QuiescenceHidesOnlyTheClassesBelowTheShortfall) {
    for (const HiddenCase& c : hidden_cases) {
        for (int32_t shortfall : {c.hidden_from - 1, c.hidden_from}) {
            for (bool white : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.white_fen << (white ? " white" : " black") << " shortfall " << shortfall);
                Position& p = set_up(white ? c.white_fen : c.black_fen);
                const Bitboard white_all = p.all_white_piece, black_all = p.all_black_piece;
                const int32_t stand = static_score(p, main_worker.pawn_cache);
                main_worker.quiescence_nodes = 0;
                if (white) quiescence_white(main_worker, stand + shortfall, stand + shortfall + 1, 1, NodeKind::non_pv);
                else quiescence_black(main_worker, stand - shortfall - 1, stand - shortfall, 1, NodeKind::non_pv);
                const bool generated = main_worker.quiescence_nodes > 1;
                EXPECT_EQ(generated, shortfall < c.hidden_from);
                // The hidden targets are back before anything else happens.
                EXPECT_EQ(p.all_white_piece, white_all);
                EXPECT_EQ(p.all_black_piece, black_all);
            }
        }
    }
}

TEST_F(SearchTest, QuiescenceCapturesTheKingWhateverTheShortfall) {
    // Black's king stays in check from the rook with White to move: a pseudo-legal
    // king move leaves it there, as inside a search.
    for (uint8_t ply : {uint8_t(1), uint8_t(7)}) {
        Position& p = set_up("4k3/8/8/8/8/8/8/K3R3 b - - 0 1", "e8e7");
        const int32_t stand = static_score(p, main_worker.pawn_cache);
        EXPECT_EQ(quiescence_white(main_worker, stand + 5000, stand + 5001, ply, NodeKind::non_pv),
                  MATE_SCORE - ply * 1000);
        Position& q = set_up("k3r3/8/8/8/8/8/8/4K3 w - - 0 1", "e1e2");
        EXPECT_EQ(quiescence_black(main_worker, -MATE_SCORE, static_score(q, main_worker.pawn_cache) - 5000, ply,
                                   NodeKind::non_pv),
                  ply * 1000 - MATE_SCORE);
    }
}

TEST_F(SearchTest, QuiescenceStandPatLeavesThePathAsTheLine) {
    Position& p = set_up("4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1");
    for (int k = 0; k < 3; ++k) main_worker.current_line[k] = 500 + k;
    const int32_t stand = static_score(p, main_worker.pawn_cache);
    EXPECT_EQ(quiescence_white(main_worker, stand - 50, stand + 50, 3, NodeKind::pv), stand);
    const PVLine& line = PV_save::get_pv_best(main_worker);
    EXPECT_EQ(line.score_move, stand);
    ASSERT_EQ(line.length, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(line.moves[k], 500 + k);
}

}  // namespace
