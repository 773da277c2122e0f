/*
 * Tests the transposition table through its public functions and by looking straight into its
 * entries. An entry has two halves, one for a move and one for a score, each with its own key,
 * depth and age, and each replaced by its own rule. The low bits of a position key choose the slot
 * and its upper 32 bits are stored as the check value that a probe compares. The table pointer,
 * mask and age are globals shared by all tests, so a test sets the age it depends on, and the
 * fixture renews the table.
 */
#include "hash/transposition_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace Transposition_table;

namespace {

constexpr Move old_move = pack_move(0, kind_quiet, 12, 28, 1);  // e2e4
constexpr Move new_move = pack_move(0, kind_quiet, 6, 21, 2);   // g1f3
// Any index up to 32767 would do, the mask of the start-up table; it must stay within that size
// because the tests index the table directly.
constexpr uint32_t slot = 1234;

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table outlives a single test, so the old one is freed before the default one is
        // allocated; entries from an earlier test cannot be found again.
        free_hash_table();
        allocate_default_hash_table();
    }
};

// Serves both halves: the stored values go into the half under test while the other is left zero,
// which lets the tests see whether a save touched it. A stored key of 0 means an empty half.
struct ReplaceCase {
    const char* name;
    uint32_t stored_key;
    uint8_t stored_depth;
    uint8_t stored_age;
    uint8_t current_age;
    uint8_t new_depth;
    bool replaced;
};

TEST_F(TableTest, MoveHalfReplacement) {
    // The move half gives way when it is empty, when its age differs from the current one, or when
    // the new depth is at least the stored one. Only a deeper move from the same search stays.
    const ReplaceCase cases[] = {
        {"empty half", 0, 9, 4, 4, 1, true},
        {"earlier search", 77, 9, 3, 4, 1, true},
        {"much earlier search", 77, 9, 1, 200, 1, true},
        {"this search, shallower", 77, 5, 4, 4, 4, false},
        {"this search, equal", 77, 5, 4, 4, 5, true},
        {"this search, deeper", 77, 5, 4, 4, 6, true},
        {"wrap from 251 to 1", 77, 9, 251, 1, 1, true},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        p_hash_moves[slot] = hash_entry{c.stored_key, old_move, c.stored_depth, c.stored_age, 0, 0, 0, 0, 0};
        hash_age = c.current_age;
        const Move moves[] = {0, new_move};
        // The first argument is an index into the move list, so 1 picks new_move and not the 0
        // before it.
        save_best_hash_move(1, 99, moves, c.new_depth, slot);
        const hash_entry& e = p_hash_moves[slot];
        if (c.replaced) {
            EXPECT_EQ(e.move_key, 99u);
            EXPECT_EQ(e.move, new_move);
            EXPECT_EQ(e.move_depth, c.new_depth);
            EXPECT_EQ(e.move_age, c.current_age);
        } else {
            EXPECT_EQ(e.move_key, c.stored_key);
            EXPECT_EQ(e.move, old_move);
            EXPECT_EQ(e.move_depth, c.stored_depth);
            EXPECT_EQ(e.move_age, c.stored_age);
        }
        EXPECT_EQ(e.score_key, 0u) << "the score half is separate";
    }
}

TEST_F(TableTest, ScoreHalfReplacement) {
    // The score half lasts one search longer than the move half. All rows fit one rule: a filled
    // half gives way if the new depth is at least as great, or if its age plus 1 is below the
    // current age. Age 2 at 4 gives 3 < 4 and is replaced; age 3 at 4 gives 4 < 4 and stays. After
    // the wrap, 250 and 251 are not below 1, so those entries stay too.
    const ReplaceCase cases[] = {
        {"empty half", 0, 9, 4, 4, 1, true},
        {"previous search, shallower", 77, 5, 3, 4, 4, false},
        {"previous search, equal", 77, 5, 3, 4, 5, true},
        {"this search, shallower", 77, 5, 4, 4, 4, false},
        {"this search, deeper", 77, 5, 4, 4, 6, true},
        {"two searches back", 77, 9, 2, 4, 1, true},
        {"start-up age 0 at age 2", 77, 9, 0, 2, 1, true},
        {"written at 251, now 1", 77, 9, 251, 1, 1, false},
        {"written at 250, now 1", 77, 9, 250, 1, 1, false},
        {"written at 1 after the wrap, now 2", 77, 9, 1, 2, 1, false},
        {"written at 1 after the wrap, now 3", 77, 9, 1, 3, 1, true},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        p_hash_moves[slot] = hash_entry{0, 0, 0, 0, c.stored_key, -50, 4, c.stored_depth, c.stored_age};
        hash_age = c.current_age;
        save_best_hash_score(99, 123, 3, c.new_depth, slot);
        const hash_entry& e = p_hash_moves[slot];
        if (c.replaced) {
            EXPECT_EQ(e.score_key, 99u);
            EXPECT_EQ(e.score, 123);
            EXPECT_EQ(e.score_bound, 3);
            EXPECT_EQ(e.score_depth, c.new_depth);
            EXPECT_EQ(e.score_age, c.current_age);
        } else {
            EXPECT_EQ(e.score_key, c.stored_key);
            EXPECT_EQ(e.score, -50);
            EXPECT_EQ(e.score_bound, 4);
            EXPECT_EQ(e.score_depth, c.stored_depth);
            EXPECT_EQ(e.score_age, c.stored_age);
        }
        EXPECT_EQ(e.move_key, 0u) << "the move half is separate";
    }
}

TEST_F(TableTest, SaveHashAddressesByKeyAndStoresDepthMinusPly) {
    hash_age = 7;
    // With 32768 entries the mask covers bits 0 to 14, so 5 << 15 lies just above it, and the slot
    // is still 1234.
    const uint64_t key = 0xDEADBEEF00000000ull | (5u << 15) | slot;  // bits above the mask do not address
    const Move moves[] = {old_move, new_move};
    // Ply 3 is taken from depth 10, hence the stored depth of 7 in both halves.
    save_hash(1, key, moves, -321, 6, 3, 10);
    const hash_entry& e = p_hash_moves[slot];
    EXPECT_EQ(e.move_key, 0xDEADBEEFu);
    EXPECT_EQ(e.move, new_move);
    EXPECT_EQ(e.move_depth, 7);
    EXPECT_EQ(e.move_age, 7);
    EXPECT_EQ(e.score_key, 0xDEADBEEFu);
    EXPECT_EQ(e.score, -321);
    EXPECT_EQ(e.score_bound, 6);
    EXPECT_EQ(e.score_depth, 7);
    EXPECT_EQ(e.score_age, 7);
    EXPECT_EQ(look_hash_move(key), new_move);
    // Bit 40 belongs to the check value, so this probe reaches the same slot and fails on the key;
    // flipping bit 0 reaches a different, empty slot.
    EXPECT_EQ(look_hash_move(key ^ (1ull << 40)), 0) << "another check value";
    EXPECT_EQ(look_hash_move(key ^ 1), 0) << "another slot";

    // A deeper store of another position from this search takes both halves.
    save_hash(0, key ^ (1ull << 40), moves, 55, 2, 0, 8);
    EXPECT_EQ(look_hash_move(key ^ (1ull << 40)), old_move);
    EXPECT_EQ(p_hash_moves[slot].score, 55);
}

TEST_F(TableTest, CheckValueZeroReadsAsEmpty) {
    hash_age = 4;
    const Move moves[] = {old_move, new_move};
    // The stored keys are 0, the mark of an empty half, so the depth of 20 does not protect this
    // entry: the store at depth 1 from the same search replaces both halves.
    save_hash(0, slot, moves, 10, 2, 0, 20);  // upper 32 bits 0
    save_hash(1, (9ull << 32) | slot, moves, 20, 2, 0, 1);
    EXPECT_EQ(look_hash_move((9ull << 32) | slot), new_move);
    EXPECT_EQ(p_hash_moves[slot].score, 20);
    EXPECT_EQ(p_hash_moves[slot].score_depth, 1);
}

TEST_F(TableTest, ScoreProbes) {
    struct ProbeCase {
        uint8_t bound;
        int32_t score;
        int32_t alpha, beta;
        uint8_t stored_depth;
        int remaining;
        bool white_hit, black_hit;
    };
    // White's probe answers bounds 2 to 4: 2 needs alpha < score < beta, 3 needs score >= beta, 4
    // needs score < alpha. Black's answers 5 to 7: 5 is strictly inside the window, 6 needs score
    // <= alpha, 7 needs score > beta. The stored depth must also be at least the remaining one, so
    // 4 fails for 5 while 0 serves for -2.
    const ProbeCase cases[] = {
        {2, 50, 0, 100, 5, 5, true, false},    {2, 0, 0, 100, 5, 5, false, false},
        {2, 100, 0, 100, 5, 5, false, false},  {3, 100, 0, 100, 5, 5, true, false},
        {3, 99, 0, 100, 5, 5, false, false},   {4, -1, 0, 100, 5, 5, true, false},
        {4, 0, 0, 100, 5, 5, false, false},    {5, 50, 0, 100, 5, 5, false, true},
        {5, 0, 0, 100, 5, 5, false, false},    {6, 0, 0, 100, 5, 5, false, true},
        {6, 1, 0, 100, 5, 5, false, false},    {7, 101, 0, 100, 5, 5, false, true},
        {7, 100, 0, 100, 5, 5, false, false},  {3, 500, 0, 100, 4, 5, false, false},
        {6, -500, 0, 100, 4, 5, false, false}, {3, 500, 0, 100, 0, -2, true, false},
        {0, 50, 0, 100, 5, 5, false, false},
    };
    const uint64_t key = (42ull << 32) | slot;
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bound " + std::to_string(c.bound) << " score " << c.score << " depth "
                                          << int(c.stored_depth) << " remaining " << c.remaining);
        p_hash_moves[slot] = hash_entry{0, 0, 0, 0, 42, c.score, c.bound, c.stored_depth, 1};
        // An arbitrary marker: a probe that misses must leave the caller's variable untouched.
        int32_t found = 12345;
        EXPECT_EQ(look_hash_score_white(key, c.alpha, c.beta, c.remaining, found), c.white_hit);
        EXPECT_EQ(found, c.white_hit ? c.score : 12345);
        found = 12345;
        EXPECT_EQ(look_hash_score_black(key, c.alpha, c.beta, c.remaining, found), c.black_hit);
        EXPECT_EQ(found, c.black_hit ? c.score : 12345);
        // Flipping bit 33 turns the check value 42 into 40, so the slot is the same but neither
        // colour may use its score.
        EXPECT_FALSE(look_hash_score_white(key ^ (1ull << 33), c.alpha, c.beta, c.remaining, found));
        EXPECT_FALSE(look_hash_score_black(key ^ (1ull << 33), c.alpha, c.beta, c.remaining, found));
    }
}

TEST(HashAge, CyclesFromOneTo251) {
    // Age 0 exists only at start-up; the cycle goes from 251 back to 1.
    hash_age = 0;
    advance_hash_age();
    EXPECT_EQ(hash_age, 1);
    hash_age = 250;
    advance_hash_age();
    EXPECT_EQ(hash_age, 251);
    advance_hash_age();
    EXPECT_EQ(hash_age, 1);
}

TEST_F(TableTest, ClearResetsOnlyTheKeys) {
    // The last entry of the table, so a clear that stops one short would show. The other fields
    // may keep their old values, because a zero key already marks each half as empty.
    p_hash_moves[hash_mask] = hash_entry{5, old_move, 3, 2, 6, 77, 2, 4, 2};
    clear_hash_table();
    const hash_entry& e = p_hash_moves[hash_mask];
    EXPECT_EQ(e.move_key, 0u);
    EXPECT_EQ(e.score_key, 0u);
    EXPECT_EQ(e.move, old_move);
    EXPECT_EQ(e.move_depth, 3);
    EXPECT_EQ(e.move_age, 2);
    EXPECT_EQ(e.score, 77);
    EXPECT_EQ(e.score_bound, 2);
    EXPECT_EQ(e.score_depth, 4);
    EXPECT_EQ(e.score_age, 2);
}

TEST(HashSize, EntriesPerMegabytes) {
    // 0 never reaches the table: the setoption handler ignores it.
    const struct {
        uint16_t megabytes;
        uint64_t entries;
    } cases[] = {{1, 32768},     {2, 65536},     {3, 131072},      {16, 524288},     {64, 2097152},
                 {100, 4194304}, {128, 4194304}, {1024, 33554432}, {4096, 33554432}, {65535, 33554432}};
    for (const auto& c : cases) EXPECT_EQ(hash_entry_count(c.megabytes), c.entries) << c.megabytes;
}

TEST_F(TableTest, StartupAndResize) {
    EXPECT_EQ(hash_mask, 32767u);
    EXPECT_EQ(hash_age, 0);
    hash_age = 9;
    const Move moves[] = {old_move};
    save_hash(0, (3ull << 32) | 77, moves, 1, 2, 0, 1);
    resize_hash_table(3);
    EXPECT_EQ(hash_mask, 131071u);
    EXPECT_EQ(hash_age, 9) << "a resize keeps the age";
    EXPECT_EQ(look_hash_move((3ull << 32) | 77), 0) << "a resize loses every entry";
    // Slot 131071 exists only in the larger table, so finding the move again shows that both the
    // mask and the memory have grown.
    save_hash(0, (3ull << 32) | 131071, moves, 1, 2, 0, 1);
    EXPECT_EQ(look_hash_move((3ull << 32) | 131071), old_move);
    resize_hash_table(1);
    EXPECT_EQ(hash_mask, 32767u);
}

// Runs `action` in a child with stdout sent to a file; answers what it wrote before exiting with status 1.
template <class Action>
std::string fatal_output(Action action) {
    const std::string path = ::testing::TempDir() + "tarsk_table_fatal.txt";
    // Removes the output of an earlier call, so that old text cannot be taken for this child's.
    std::remove(path.c_str());
    // The action runs in a child process, so its exit and the redirected stdout leave the test
    // itself alone. If the file cannot be opened, abort ends the child by a signal and the check
    // for status 1 fails.
    EXPECT_EXIT(
        {
            if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::abort();
            action();
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TableFatal, EveryOperationWithoutATable) {
    free_hash_table();
    ASSERT_EQ(p_hash_moves, nullptr) << "no stale pointer after a free";
    const Move moves[] = {old_move};
    int32_t score = 0;
    // The message names save_best_hash_move because save_hash stores the move half first and so
    // never reaches the score half.
    EXPECT_EQ(fatal_output([&] { save_hash(0, 1, moves, 0, 2, 0, 1); }),
              "Transposition_table::save_best_hash_move  p_hash_moves == NULL \n");
    EXPECT_EQ(fatal_output([&] { save_best_hash_move(0, 1, moves, 1, 0); }),
              "Transposition_table::save_best_hash_move  p_hash_moves == NULL \n");
    EXPECT_EQ(fatal_output([&] { save_best_hash_score(1, 0, 2, 1, 0); }),
              "Transposition_table::save_best_hash_score  p_hash_moves == NULL \n");
    EXPECT_EQ(fatal_output([&] { look_hash_move(1); }), "Transposition_table::look_hash_move  p_hash_moves == NULL \n");
    EXPECT_EQ(fatal_output([&] { look_hash_score_white(1, 0, 1, 0, score); }),
              "Transposition_table::look_hash_score_white  p_hash_moves == NULL \n");
    EXPECT_EQ(fatal_output([&] { look_hash_score_black(1, 0, 1, 0, score); }),
              "Transposition_table::look_hash_score_black  p_hash_moves == NULL \n");
    EXPECT_EQ(fatal_output([] { resize_hash_table(16); }),
              "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC \xED\xE5\xF7\xE5\xE3\xEE \n");
    clear_hash_table();  // without a table: nothing to do, no exit
    free_hash_table();   // a second free is harmless
}

}  // namespace
