// The pawn cache must never change a value: cached and uncached evaluations of many boards
// agree, also when the boards share a cache slot and evict each other in turn.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/generate_moves.h"
#include "board/make_move.h"
#include "board/parse_fen.h"
#include "eval/eval.h"
#include "eval/pawn_cache.h"

namespace {

// Material as the go command counts it: the FEN reader leaves it 0, make keeps it up to date.
bool set_up(Position& p, const std::string& fen) {
    if (!set_up_fen(p, fen.c_str())) return false;
    count_material(p);
    return true;
}

// The epd positions, their children and their grandchildren (pseudo-legal moves: eval takes any board).
std::vector<Position> perft_tree_positions() {
    std::vector<Position> positions;
    std::ifstream in(TARSK_TEST_DATA "/perft.epd");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        Position root{};
        if (!set_up(root, line.substr(0, line.find(" ;")))) continue;
        positions.push_back(root);
        auto expand = [&](Position& p, uint8_t ply, auto& self) -> void {
            MoveList list;
            generate_moves(list, p);
            for (uint8_t i = 0; i < list.move_count; ++i) {
                const bool white = p.colour_move == WHITE;
                if (white) make_move_white(p, list.move, i, ply);
                else make_move_black(p, list.move, i, ply);
                positions.push_back(p);
                if (ply == 0) self(p, 1, self);
                if (white) unmake_move_white(p, list.move, i, ply);
                else unmake_move_black(p, list.move, i, ply);
            }
        };
        expand(root, 0, expand);
    }
    return positions;
}

class PawnCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        init_attack_tables();
        positions = new std::vector<Position>(perft_tree_positions());
    }
    static void TearDownTestSuite() { delete positions; }
    static std::vector<Position>* positions;
    PawnCache cache{};  // empty for each test
};
std::vector<Position>* PawnCacheTest::positions = nullptr;

TEST_F(PawnCacheTest, CachedValuesEqualComputedOnes) {
    ASSERT_GT(positions->size(), 5000u);
    // Twice over: the first pass fills the cache, the second reads it back.
    for (int pass = 0; pass < 2; ++pass)
        for (const Position& p : *positions) ASSERT_EQ(p.eval(cache), eval_uncached(p)) << "pass " << pass;
}

// Only the fastest copy runs in the engine, so each other copy is checked here against it.
TEST_F(PawnCacheTest, EveryInstructionSetGivesTheSameValues) {
    for (InstructionSet set : {InstructionSet::baseline, InstructionSet::popcnt, InstructionSet::bmi2}) {
        if (!instruction_set_available(set)) continue;
        for (const Position& p : *positions) ASSERT_EQ(eval_uncached_by(set, p), eval_uncached(p)) << int(set);
    }
}

// Boards that land on one slot, evaluated in turn, each evicting the other.
int alternate_within_slots(const std::vector<Position>& positions, PawnCache& cache) {
    std::map<uint32_t, std::vector<const Position*>> slots;
    for (const Position& p : positions) slots[pawn_cache_slot(p)].push_back(&p);
    int pairs = 0;
    for (const auto& [slot, group] : slots)
        for (size_t i = 1; i < group.size(); ++i) {
            const Position& a = *group[i - 1];
            const Position& b = *group[i];
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(a.eval(cache), eval_uncached(a));
                EXPECT_EQ(b.eval(cache), eval_uncached(b));
            }
            ++pairs;
        }
    return pairs;
}

TEST_F(PawnCacheTest, BoardsSharingASlotKeepTheirOwnValues) {
    EXPECT_GT(alternate_within_slots(*positions, cache), 1000)
        << "too few boards share a slot for the test to mean anything";
}

// What the board does not show: the phase comes from the material fields, the pawn tables from the kings.
TEST_F(PawnCacheTest, SameBoardOrPawnsInAnotherSettingIsAnotherEntry) {
    const struct {
        const char* fen;
        uint16_t white, black;
    } cases[] = {
        {"4k3/pp6/8/8/8/8/PP3PPP/R4RK1 w - - 0 1", 1918, 2000},  // endgame
        {"4k3/pp6/8/8/8/8/PP3PPP/R4RK1 w - - 0 1", 2000, 2000},  // the same board in the middlegame
        {"4k3/pp6/8/8/8/8/PP3PPP/R1K4R w - - 0 1", 2000, 2000},  // the same pawns, another pawn table
        {"4k3/pp6/8/8/8/8/PP3PPP/R4RK1 b - - 0 1", 2000, 2000},  // another side to move, the same value
    };
    std::vector<Position> boards;
    for (const auto& c : cases) {
        Position p{};
        ASSERT_TRUE(set_up(p, c.fen)) << c.fen;
        p.value_white_material = c.white;
        p.value_black_material = c.black;
        boards.push_back(p);
    }
    for (int round = 0; round < 3; ++round)
        for (const Position& p : boards) EXPECT_EQ(p.eval(cache), eval_uncached(p)) << "round " << round;
    EXPECT_NE(eval_uncached(boards[0]), eval_uncached(boards[1])) << "the phase must change this value";
    EXPECT_NE(eval_uncached(boards[1]), eval_uncached(boards[2]));
}

}  // namespace
