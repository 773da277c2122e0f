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
