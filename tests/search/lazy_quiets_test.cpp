// Quiet moves generated only when a node's loop reaches them: the same order as a list built at
// once, ordered by the history scores of the node's start however the scores change meanwhile.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "search/history_snapshots.h"
#include "search/move_ordering.h"
#include "search/worker.h"

namespace {

// A colour's snapshots with its scores, as a node of that colour uses them.
template <Colour C>
struct ColourScores {
    HistorySnapshots& snapshots = main_worker.snapshots[C];
    HistoryScores& scores = main_worker.history[C];
    uint32_t begin() { return begin_waiting(snapshots); }
    void change() { before_history_change(snapshots, scores); }
    const HistoryScores& since(uint32_t ticket) { return scores_since(snapshots, scores, ticket); }
    void end(uint32_t ticket) { end_waiting(snapshots, ticket); }
};

TEST(LazyQuiets, WaitingNodesKeepTheScoresOfTheirStart) {
    std::memset(main_worker.history, 0, sizeof main_worker.history);
    ColourScores<WHITE> white;
    ColourScores<BLACK> black_side;
    int32_t& score = main_worker.history[WHITE][KNIGHT][20];
    score = 5;
    const uint32_t outer = white.begin();
    const uint32_t black = black_side.begin();
    white.change();
    score = 9;
    const uint32_t inner = white.begin();  // began after the first change
    EXPECT_EQ(white.since(outer)[KNIGHT][20], 5);
    EXPECT_EQ(white.since(inner)[KNIGHT][20], 9);
    white.change();
    score = 12;
    EXPECT_EQ(white.since(outer)[KNIGHT][20], 5);
    EXPECT_EQ(white.since(inner)[KNIGHT][20], 9);
    EXPECT_EQ(main_worker.snapshots[WHITE].used, 2u);
    white.end(inner);
    EXPECT_EQ(white.since(outer)[KNIGHT][20], 5);
    EXPECT_EQ(main_worker.snapshots[WHITE].used, 1u);
    // White's changes took no copy for Black's waiting node.
    EXPECT_EQ(main_worker.snapshots[BLACK].used, 0u);
    EXPECT_EQ(&black_side.since(black), &main_worker.history[BLACK]);
    white.end(outer);
    black_side.end(black);
    for (Colour c : {WHITE, BLACK}) {
        EXPECT_EQ(main_worker.snapshots[c].used, 0u);
        EXPECT_EQ(main_worker.snapshots[c].waiting, 0u);
    }
}

TEST(LazyQuiets, NodesWaitingTogetherShareOneCopy) {
    std::memset(main_worker.history, 0, sizeof main_worker.history);
    ColourScores<BLACK> black;
    const uint32_t first = black.begin(), second = black.begin();
    black.change();
    main_worker.history[BLACK][PAWN][30] = 4;
    EXPECT_EQ(main_worker.snapshots[BLACK].used, 1u);
    black.end(second);
    EXPECT_EQ(main_worker.snapshots[BLACK].used, 1u);  // still held by the first
    EXPECT_EQ(black.since(first)[PAWN][30], 0);
    black.end(first);
    EXPECT_EQ(main_worker.snapshots[BLACK].used, 0u);
}

TEST(LazyQuiets, AWaitEndsOnceWhicheverWayTheNodeReturns) {
    std::memset(main_worker.history, 0, sizeof main_worker.history);
    HistorySnapshots& h = main_worker.snapshots[WHITE];
    HistoryScores& scores = main_worker.history[WHITE];
    {
        QuietWait outer(h, scores, true);
        {
            QuietWait inner(h, scores, true);
            before_history_change(h, scores);
            scores[KNIGHT][20] = 3;
            EXPECT_EQ(inner.scores()[KNIGHT][20], 0);
            inner.end();  // the node generated its quiet moves
            EXPECT_FALSE(inner.waiting());
            EXPECT_EQ(&inner.scores(), &scores);
        }                       // and returned: no second end
        EXPECT_EQ(h.used, 1u);  // the copy is still the outer node's
        EXPECT_EQ(outer.scores()[KNIGHT][20], 0);
        QuietWait none(h, scores, false);  // a node that generated at once
    }                                      // the outer node returned early, its quiet moves never generated
    EXPECT_EQ(h.used, 0u);
    EXPECT_EQ(h.waiting, 0u);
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
