// The picker's lazy order against the whole procedure done eagerly: both sections sorted to the
// end, killer 1 to the head of the quiet moves, killer 2 behind it, the hash move first.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "search/move_ordering.h"

namespace {

// The exchange sort as first written, one full pass per entry, for reference.
void reference_sort(MoveList& list, int first, int end) {
    for (int i = first; i < end; ++i)
        for (int j = i + 1; j < end; ++j)
            if (list.sort_key[i] < list.sort_key[j]) {
                std::swap(list.move[i], list.move[j]);
                std::swap(list.sort_key[i], list.sort_key[j]);
            }
}

std::vector<Move> eager_order(MoveList list, Move hash, Move k1, Move k2) {
    reference_sort(list, 0, list.capture_count);
    reference_sort(list, list.capture_count, list.move_count);
    std::vector<Move> captures(list.move, list.move + list.capture_count);
    std::vector<Move> quiets(list.move + list.capture_count, list.move + list.move_count);
    auto to_front = [&](Move m, size_t at) {
        for (size_t i = at; i < quiets.size(); ++i)
            if (quiets[i] == m) {
                quiets.erase(quiets.begin() + long(i));
                quiets.insert(quiets.begin() + long(at), m);
                return true;
            }
        return false;
    };
    if (k1 != 0) to_front(k1, 0);
    if (!quiets.empty() && k2 != 0 && k2 != quiets[0]) to_front(k2, 1);
    std::vector<Move> order = captures;
    order.insert(order.end(), quiets.begin(), quiets.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (hash != 0 && order[i] == hash) {
            order.erase(order.begin() + long(i));
            order.insert(order.begin(), hash);
            break;
        }
    return order;
}

std::vector<Move> picked_order(MoveList list, Move hash, Move k1, Move k2) {
    MovePicker picker(list, hash, k1, k2);
    std::vector<Move> order;
    for (Move m = picker.next(); m != 0; m = picker.next()) order.push_back(m);
    return order;
}

// The same with a look at upcoming() after every move, as the search does; every move it names
// must be the one next() yields then. `named` counts them.
std::vector<Move> picked_order_looking_ahead(MoveList list, Move hash, Move k1, Move k2, int& named) {
    MovePicker picker(list, hash, k1, k2);
    std::vector<Move> order;
    Move ahead = 0;
    for (Move m = picker.next(); m != 0; m = picker.next()) {
        if (ahead != 0) {
            EXPECT_EQ(m, ahead) << "after " << order.size() << " moves";
        }
        order.push_back(m);
        ahead = picker.upcoming();
        named += ahead != 0;
    }
    EXPECT_EQ(ahead, 0) << "named a move after the last";
    return order;
}

// The other forms of the step against the scalar one, step by step over whole lists: each step
// must leave the same permutation, ties included, and touch nothing at or past `end`.
TEST(MoveOrdering, OtherStepsLeaveTheScalarPermutation) {
    struct Form {
        const char* name;
        void (*step)(MoveList&, int, int);
    };
    std::vector<Form> forms = {{"branch-free", exchange_sort_step_short}};
#if defined(__x86_64__)
    if (wide_exchange_sort) forms.push_back({"AVX-512", exchange_sort_step_wide});
#endif
    const int lengths[] = {0, 1, 2, 7, 8, 9, 15, 16, 17, 23, 31, 40, 64, 100, 255, 256};
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, 0, INT32_MAX};
    for (const Form& form : forms) {
        std::mt19937 random(2024);
        for (int round = 0; round < 400; ++round) {
            const int end = lengths[round % 16];
            // Keys from a wide range, from three values so that ties are the rule, or the extremes.
            MoveList other;
            for (int i = 0; i < 256; ++i) {
                other.move[i] = Move(1000 + i);
                const int32_t r = int32_t(random() % 1000000u);
                other.sort_key[i] = round % 3 == 0 ? r - 500000 : round % 3 == 1 ? r % 3 : extremes[r % 4];
            }
            MoveList scalar = other;
            const int first = end == 0 ? 0 : int(random() % unsigned(end));
            SCOPED_TRACE(testing::Message() << form.name << " round " << round << " end " << end << " first " << first);
            for (int i = first; i < end; ++i) {
                form.step(other, i, end);
                exchange_sort_step(scalar, i, end);
                ASSERT_TRUE(std::equal(other.move, other.move + 256, scalar.move)) << "step " << i;
                ASSERT_TRUE(std::equal(other.sort_key, other.sort_key + 256, scalar.sort_key)) << "step " << i;
            }
        }
    }
}

TEST(MoveOrdering, PickerFollowsTheEagerOrder) {
    // Few distinct keys, so that ties are the rule; a floor above 0 and negative keys too.
    const int32_t key_sets[][4] = {{0, 0, 0, 9}, {0, 4, 4, 7}, {3, 3, 3, 3}, {-5, -5, 2, 110000}, {6, 6, 1, 1}};
    std::mt19937 random(12345);
    int named = 0, picked = 0;
    for (int round = 0; round < 3000; ++round) {
        const int32_t* keys = key_sets[round % 5];
        MoveList list;
        const int captures = int(random() % 6), quiets = int(random() % 40);
        list.capture_count = uint8_t(captures);
        list.move_count = uint8_t(captures + quiets);
        for (int i = 0; i < list.move_count; ++i) {
            list.move[i] = 100 + i;
            list.sort_key[i] = keys[random() % 4];
        }
        // Killers and hash move: absent, a capture, a quiet move, or the same move twice.
        auto pick = [&]() -> Move {
            const unsigned r = random() % 4;
            if (r == 0 || list.move_count == 0) return 0;
            if (r == 1) return 999;
            return 100 + Move(random() % list.move_count);
        };
        const Move hash = pick(), k1 = pick(), k2 = round % 7 == 0 ? k1 : pick();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::vector<Move> expected = eager_order(list, hash, k1, k2);
        ASSERT_EQ(picked_order(list, hash, k1, k2), expected);
        ASSERT_EQ(picked_order_looking_ahead(list, hash, k1, k2, named), expected);
        picked += int(expected.size());
    }
    // Only a stage change or a skipped duplicate leaves the next move unnamed.
    EXPECT_GT(named, picked * 3 / 4);
}

}  // namespace
