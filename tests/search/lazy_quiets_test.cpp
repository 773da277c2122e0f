// Quiet moves generated only when a node's loop reaches them: the same order as a list built at
// once, ordered by the history scores of the node's start however the scores change meanwhile.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "search/history_snapshots.h"
#include "search/move_ordering.h"

namespace {

TEST(LazyQuiets, WaitingNodesKeepTheScoresOfTheirStart) {
    std::memset(history, 0, sizeof history);
    int32_t& score = history[WHITE][KNIGHT][20];
    score = 5;
    const uint32_t outer = begin_waiting<WHITE>();
    const uint32_t black = begin_waiting<BLACK>();
    before_history_change<WHITE>();
    score = 9;
    const uint32_t inner = begin_waiting<WHITE>();  // began after the first change
    EXPECT_EQ(scores_since<WHITE>(outer)[KNIGHT][20], 5);
    EXPECT_EQ(scores_since<WHITE>(inner)[KNIGHT][20], 9);
    before_history_change<WHITE>();
    score = 12;
    EXPECT_EQ(scores_since<WHITE>(outer)[KNIGHT][20], 5);
    EXPECT_EQ(scores_since<WHITE>(inner)[KNIGHT][20], 9);
    EXPECT_EQ(history_snapshots[WHITE].used, 2u);
    end_waiting<WHITE>(inner);
    EXPECT_EQ(scores_since<WHITE>(outer)[KNIGHT][20], 5);
    EXPECT_EQ(history_snapshots[WHITE].used, 1u);
    // White's changes took no copy for Black's waiting node.
    EXPECT_EQ(history_snapshots[BLACK].used, 0u);
    EXPECT_EQ(&scores_since<BLACK>(black), &history[BLACK]);
    end_waiting<WHITE>(outer);
    end_waiting<BLACK>(black);
    for (Colour c : {WHITE, BLACK}) {
        EXPECT_EQ(history_snapshots[c].used, 0u);
        EXPECT_EQ(history_snapshots[c].waiting, 0u);
    }
}

TEST(LazyQuiets, NodesWaitingTogetherShareOneCopy) {
    std::memset(history, 0, sizeof history);
    const uint32_t first = begin_waiting<BLACK>(), second = begin_waiting<BLACK>();
    before_history_change<BLACK>();
    history[BLACK][PAWN][30] = 4;
    EXPECT_EQ(history_snapshots[BLACK].used, 1u);
    end_waiting<BLACK>(second);
    EXPECT_EQ(history_snapshots[BLACK].used, 1u);  // still held by the first
    EXPECT_EQ(scores_since<BLACK>(first)[PAWN][30], 0);
    end_waiting<BLACK>(first);
    EXPECT_EQ(history_snapshots[BLACK].used, 0u);
}

std::vector<Move> order_of(MoveList list, int capture_count, bool quiets_later, Move hash, Move k1, Move k2) {
    const uint8_t total = list.move_count;
    if (quiets_later) list.move_count = uint8_t(capture_count);
    MovePicker picker(list, hash, k1, k2, quiets_later);
    std::vector<Move> order;
    for (;;) {
        Move m = picker.next();
        if (m == 0 && picker.waiting_for_quiets()) {
            list.move_count = total;  // the quiet moves are appended now
            m = picker.next();
        }
        if (m == 0) break;
        order.push_back(m);
    }
    return order;
}

TEST(LazyQuiets, PickerGivesTheOrderOfTheWholeList) {
    std::mt19937 random(2024);
    for (int round = 0; round < 2000; ++round) {
        MoveList list{};
        const int captures = int(random() % 6), quiets = int(random() % 12);
        for (int i = 0; i < captures + quiets; ++i) {
            list.move[i] = i + 1;
            list.sort_key[i] = int32_t(random() % 4);
        }
        list.capture_count = uint8_t(captures);
        list.move_count = uint8_t(captures + quiets);
        const int n = captures + quiets + 1;
        // A hash move among the captures, or none (a quiet one makes the node generate at once).
        const Move hash = captures > 0 && random() % 2 ? Move(1 + random() % captures) : 0;
        const Move k1 = Move(random() % n), k2 = Move(random() % n);
        EXPECT_EQ(order_of(list, captures, true, hash, k1, k2), order_of(list, captures, false, hash, k1, k2))
            << "round " << round;
    }
}

}  // namespace
