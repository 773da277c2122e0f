// Razoring and reverse futility at null-window nodes, by remaining depth, for both colours.
#include "search/search.h"
#include "search_fixture.h"

namespace {

enum class Expect { razor, futility, search };

struct PruningCase {
    int remaining;
    int32_t bound_offset;  // the node's bound relative to the static score, in White's terms
    uint8_t no_null;
    Expect expect;
};

// Margins 200, 300, 400 at remaining 1, 2, 3; each comparison strict as written.
const PruningCase pruning_cases[] = {
    {1, 201, 0, Expect::razor},   {1, 200, 0, Expect::search},  {1, -200, 0, Expect::futility},
    {2, 301, 0, Expect::razor},   {2, 300, 0, Expect::search},  {2, -300, 0, Expect::futility},
    {3, 401, 0, Expect::razor},   {3, 400, 0, Expect::search},  {3, -400, 0, Expect::futility},
    {3, -399, 0, Expect::search}, {3, -400, 1, Expect::search}, {3, 401, 1, Expect::razor},
};

TEST_F(SearchTest, RazoringAndReverseFutility) {
    for (const PruningCase& c : pruning_cases) {
        for (bool white : {true, false}) {
            SCOPED_TRACE(testing::Message() << (white ? "white" : "black") << " remaining " << c.remaining << " offset "
                                            << c.bound_offset << " no_null " << int(c.no_null));
            // Nothing to capture for either side, so a razoring quiescence call stands pat.
            Position& p =
                set_up(white ? "4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1" : "4k3/pppp4/8/8/8/8/PPPP4/4K3 b - - 0 1");
            main_worker.key_stack[1] = p.hash_key;
            const int32_t s = static_score(p, main_worker.pawn_cache);
            const uint8_t depth = uint8_t(1 + c.remaining);
            int32_t v;
            if (white) {
                const int32_t beta = s + c.bound_offset;
                v = search_white(main_worker, beta - 1, beta, 1, depth, NodeKind::non_pv, kind_quiet, 0, c.no_null);
            } else {
                const int32_t alpha = s - c.bound_offset;
                v = search_black(main_worker, alpha, alpha + 1, 1, depth, NodeKind::non_pv, kind_quiet, 0, c.no_null);
            }
            if (c.expect == Expect::search) {
                EXPECT_GT(main_worker.search_nodes, 0u);
            } else {
                EXPECT_EQ(v, s);
                EXPECT_EQ(main_worker.search_nodes, 0u);
                EXPECT_EQ(main_worker.quiescence_nodes, c.expect == Expect::razor ? 1u : 0u);
            }
        }
    }
}

}  // namespace
