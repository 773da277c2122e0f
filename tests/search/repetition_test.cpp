// Repetitions count against the game before the root at plies 1 to 3, against the path from ply 4.
#include "search/search.h"
#include "search_fixture.h"

namespace {

struct RepetitionCase {
    uint8_t ply;
    uint16_t game_count;
    bool in_game;  // the repeated key sits in game_keys, else in main_worker.key_stack
    int index;
    bool repeats;
};

const RepetitionCase repetition_cases[] = {
    {1, 10, true, 7, true},                                                        // four plies back
    {1, 10, true, 5, true},                                                        // six plies back
    {1, 10, true, 8, false},                                                       // three back: the other side to move
    {2, 10, true, 8, true},   {3, 10, true, 9, true},   {3, 10, true, 10, false},  // the root, an odd distance away
    {3, 10, false, 1, false},                                                      // two back on the path
    {1, 2, true, 0, false},                                                        // the game is too short to reach
    {4, 10, false, 0, true},  {4, 10, true, 8, false},  // the game is not consulted from ply 4 on
    {5, 10, false, 1, true},  {6, 10, false, 0, true},  {6, 10, false, 2, true},
    {5, 10, false, 2, false}, {5, 10, false, 3, false},
};

TEST_F(SearchTest, RepetitionAgainstGameAndPath) {
    for (const RepetitionCase& c : repetition_cases) {
        SCOPED_TRACE(testing::Message() << "ply " << int(c.ply) << " index " << c.index);
        // A queen up and nothing to capture: any search result but a repetition is far from 0.
        Position& p = set_up("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
        const uint64_t repeated_key = 0x123456789ABCDEF0ULL;
        for (int i = 0; i < 1000; ++i) game_keys[i] = 5000000 + uint64_t(i);
        game_key_count = c.game_count;
        for (int i = 0; i < PLY_TABLE_SIZE; ++i) main_worker.current_line[i] = 1000 + i;
        if (c.in_game) game_keys[c.index] = repeated_key;
        else main_worker.key_stack[c.index] = repeated_key;
        main_worker.key_stack[c.ply] = repeated_key;
        PV_save::get_pv_best(main_worker).length = 0;
        PV_save::get_pv_best(main_worker).score_move = 77;

        const int32_t v =
            search_white(main_worker, -BEST_START, BEST_START, c.ply, c.ply, NodeKind::pv, kind_quiet, 0, 0);
        if (c.repeats) {
            EXPECT_EQ(v, 0);
            const PVLine& line = PV_save::get_pv_best(main_worker);
            EXPECT_EQ(line.score_move, 0);
            ASSERT_EQ(line.length, c.ply);
            for (int k = 0; k < c.ply; ++k) EXPECT_EQ(line.moves[k], 1000 + k);
        } else {
            EXPECT_EQ(v, static_score(p, main_worker.pawn_cache));
        }
    }
    game_key_count = 0;
}

}  // namespace
