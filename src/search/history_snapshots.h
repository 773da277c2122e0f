// A node generates its quiet moves only when its loop gets to them (most cut off before), but
// orders them by the history scores of the moment it began. A waiting node therefore gets a
// copy of its side's scores just before the first change to them; waiting nodes nest, so the
// copies are a stack, each shared by the nodes that were waiting when it was taken.
#pragma once
#include <cstdint>
#include <cstring>

#include "board/position.h"
#include "board/quiet_moves.h"

struct HistorySnapshots {
    uint32_t waiting;                  // waiting nodes that have no copy yet
    uint32_t used;                     // copies in use
    uint16_t holders[PLY_TABLE_SIZE];  // waiting nodes per copy; the top one never has none
    int32_t copy[PLY_TABLE_SIZE][7][64];
};
// One per colour; a node of colour C orders by history[C] only.
extern HistorySnapshots history_snapshots[2];

// The node begins to wait; the answer is its ticket: the copy it gets if one is taken.
template <Colour C>
inline uint32_t begin_waiting() {
    HistorySnapshots& h = history_snapshots[C];
    ++h.waiting;
    return h.used;
}

// Called before every change to history[C].
template <Colour C>
inline void before_history_change() {
    HistorySnapshots& h = history_snapshots[C];
    if (h.waiting == 0) return;
    std::memcpy(h.copy[h.used], history[C], sizeof history[C]);
    h.holders[h.used] = static_cast<uint16_t>(h.waiting);
    ++h.used;
    h.waiting = 0;
}

// The scores as they were when the node with this ticket began.
template <Colour C>
inline const int32_t (&scores_since(uint32_t ticket))[7][64] {
    const HistorySnapshots& h = history_snapshots[C];
    return h.used > ticket ? h.copy[ticket] : history[C];
}

// The node has its quiet moves, or returns without them.
template <Colour C>
inline void end_waiting(uint32_t ticket) {
    HistorySnapshots& h = history_snapshots[C];
    if (h.used <= ticket) {
        --h.waiting;
        return;
    }
    --h.holders[ticket];
    while (h.used > 0 && h.holders[h.used - 1] == 0) --h.used;
}
