// The root: scores without legal moves, the line of a forced mate, the line kept after a stop.
#include <cstdio>
#include <ctime>
#include <string>

#include "driver/iterative_deepening.h"
#include "driver/move_text.h"
#include "search/search_root.h"
#include "search_fixture.h"

namespace {

struct RootCase {
    const char* fen;
    int32_t score;
};

const RootCase no_move_cases[] = {
    {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", -MATE_SCORE},
    {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 1 1", MATE_SCORE},
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},
    {"8/8/8/8/8/6k1/5q2/7K w - - 0 1", 0},
};

TEST_F(SearchTest, RootWithoutLegalMoves) {
    for (const RootCase& c : no_move_cases) {
        SCOPED_TRACE(c.fen);
        Position& p = set_up(c.fen);
        PV_save::get_pv_best(main_worker).length = 5;
        const int32_t v =
            p.colour_move == WHITE ? search_root_white(main_worker, 3) : search_root_black(main_worker, 3);
        EXPECT_EQ(v, c.score);
        EXPECT_EQ(PV_save::get_pv_best(main_worker).score_move, c.score);
        EXPECT_EQ(PV_save::get_pv_best(main_worker).length, 0);
        EXPECT_EQ(main_worker.root_nodes, 0u);
    }
}

std::string line_text(const PVLine& line) {
    std::string text;
    for (int k = 0; k < line.length; ++k) {
        char move[6];
        move_text(line.moves[k], move);
        if (k) text += ' ';
        text += move;
    }
    return text;
}

struct MateLineCase {
    const char* fen;
    int32_t score;
    const char* line;
};

// Mate in two for White and its mirror image for Black.
const MateLineCase mate_line_cases[] = {
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", MATE_SCORE - 3000, "d5f6 g7f6 c4f7"},
    {"r2Bk2r/ppp2ppp/3p4/2bNp3/2Pnn1b1/3P4/PP2NPPP/R2QKB1R b KQkq - 1 1", 3000 - MATE_SCORE, "d4f3 g2f3 c5f2"},
};

TEST_F(SearchTest, ForcedMateLeavesItsLine) {
    for (const MateLineCase& c : mate_line_cases) {
        SCOPED_TRACE(c.fen);
        set_up(c.fen);
        go_command("go depth 5");
        const PVLine& line = PV_save::get_pv_best(main_worker);
        EXPECT_EQ(line.score_move, c.score);
        EXPECT_EQ(line_text(line), c.line);
    }
}

TEST_F(SearchTest, StoppedRootAnswersItsOwnMoveAndStoresNoLine) {
    // The poll's line read must not wait on the test's input.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    // Black is lost, so the zeros of the stopped children look best to it.
    set_up("4k3/8/8/8/8/8/8/QQ2K3 b - - 0 1");
    PVLine& best = PV_save::get_pv_best(main_worker);
    const Move stale = pack_move(0, kind_quiet, 0, 1, ROOK);
    best.moves[0] = stale;
    best.length = 1;
    best.score_move = 0;
    // The first poll comes at the first search_white call and finds the hard limit passed.
    main_worker.poll_counter = 50001;
    hard_time_limit = 0.001;
    iteration_start = search_clock();

    search_root_black(main_worker, 4);
    EXPECT_EQ(stop_search.load(), 1);
    // The best line is as the stop found it; the root's own choice is its first legal move.
    EXPECT_EQ(best.length, 1);
    EXPECT_EQ(best.moves[0], stale);
    const PVLine& cut_short = PV_save::cut_short_root_line(main_worker);
    ASSERT_EQ(cut_short.length, 1);
    EXPECT_EQ(move_from(cut_short.moves[0]), 60);  // the Black king's move
}

}  // namespace
