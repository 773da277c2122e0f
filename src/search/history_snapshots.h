// A node generates its quiet moves only when its loop gets to them (most cut off before), but
// orders them by the history scores of the moment it began. A waiting node therefore gets a
// copy of its side's scores just before the first change to them; waiting nodes nest, so the
// copies are a stack, each shared by the nodes that were waiting when it was taken.
// Each colour has its own stack beside its own scores: a node of colour C orders by C's only.
#pragma once
#include <cstdint>
#include <cstring>

#include "board/position.h"

using HistoryScores = int32_t[7][64];

struct HistorySnapshots {
    uint32_t waiting;                  // waiting nodes that have no copy yet
    uint32_t used;                     // copies in use
    uint16_t holders[PLY_TABLE_SIZE];  // waiting nodes per copy; the top one never has none
    int32_t copy[PLY_TABLE_SIZE][7][64];
};

// The node begins to wait; the answer is its ticket: the copy it gets if one is taken.
inline uint32_t begin_waiting(HistorySnapshots& h) {
    ++h.waiting;
    return h.used;
}

// Called before every change to `scores`, the scores the snapshots copy.
inline void before_history_change(HistorySnapshots& h, const HistoryScores& scores) {
    if (h.waiting == 0) return;
    std::memcpy(h.copy[h.used], scores, sizeof scores);
    h.holders[h.used] = static_cast<uint16_t>(h.waiting);
    ++h.used;
    h.waiting = 0;
}

// The scores as they were when the node with this ticket began.
inline const HistoryScores& scores_since(const HistorySnapshots& h, const HistoryScores& scores, uint32_t ticket) {
    return h.used > ticket ? h.copy[ticket] : scores;
}

// The node has its quiet moves, or returns without them.
inline void end_waiting(HistorySnapshots& h, uint32_t ticket) {
    if (h.used <= ticket) {
        --h.waiting;
        return;
    }
    --h.holders[ticket];
    while (h.used > 0 && h.holders[h.used - 1] == 0) --h.used;
}

// A node's wait for its quiet moves, so that every begin has its end whichever way the node
// returns: begun when the node puts its quiet moves off, ended when it generates them, when it
// is about to change the scores itself (a cutoff), or at the latest when it returns.
class QuietWait {
public:
    QuietWait(HistorySnapshots& snapshots, const HistoryScores& scores, bool wait)
        : snapshots_(snapshots), scores_(scores), waiting_(wait), ticket_(wait ? begin_waiting(snapshots) : 0) {}
    QuietWait(const QuietWait&) = delete;
    QuietWait& operator=(const QuietWait&) = delete;
    ~QuietWait() { end(); }

    bool waiting() const { return waiting_; }
    // The scores to order the quiet moves by: those of the wait's start.
    const HistoryScores& scores() const { return waiting_ ? scores_since(snapshots_, scores_, ticket_) : scores_; }
    void end() {
        if (!waiting_) return;
        end_waiting(snapshots_, ticket_);
        waiting_ = false;
    }

private:
    HistorySnapshots& snapshots_;
    const HistoryScores& scores_;
    bool waiting_;
    uint32_t ticket_;
};
