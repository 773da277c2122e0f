// Everything one search writes, in one record with one reset: the position it works on, the
// per-ply stacks, the move-ordering tables, the best line and the counters; and the pawn cache,
// which the reset keeps. A search reaches it through the reference every search call passes
// down; a second searching thread is a second record. What all searches share stays outside:
// the table, the stop flag, the limits.
#pragma once
#include <atomic>
#include <cstdint>

#include "board/position.h"
#include "eval/pawn_cache.h"
#include "search/history_snapshots.h"
#include "search/pv_save.h"
#include "search/root_moves.h"

struct SearchWorker {
    Position position;  // the root on reset; make and unmake keep it along the path
    uint64_t search_nodes;
    uint64_t root_nodes;
    uint64_t quiescence_nodes;  // every quiescence call, for the bench rate
    uint32_t fifty_draws;       // nodes scored 0 by the fifty-move rule; only differences are read
    uint32_t deadline_counter;  // search and quiescence calls, for the clock reads
    uint16_t poll_counter;      // search_white calls since the last poll
    // Quiescence calls since its own last poll; it counts on from one search to the next.
    int32_t quiescence_calls;
    uint8_t best_from;  // the root's best move so far, for the driver's checks
    uint8_t best_to;
    uint8_t index;  // 0: the main worker, which alone polls, prints and answers; 1...: helpers
    // A helper's search_nodes + root_nodes as of its last clock tick, for the main worker's sums.
    alignas(8) uint64_t published_nodes;
    // The first moves of this iteration's lines already reported (MultiPV): the root leaves them out.
    ExcludedMoves excluded;

    UndoRecord undo[PLY_TABLE_SIZE];
    uint64_t key_stack[PLY_TABLE_SIZE];
    // Half-moves since the last capture or pawn move at each ply of the path: entry 0 is the root's
    // (its half_move_clock), and each move or null move sets the next entry.
    uint8_t fifty_clock[PLY_TABLE_SIZE];
    Move current_line[PLY_TABLE_SIZE];
    Move killer_1[PLY_TABLE_SIZE];
    Move killer_2[PLY_TABLE_SIZE];
    // Quiet-move ordering scores [colour][piece][to]; raised and halved by the cutoffs.
    int32_t history[2][7][64];
    PVLine best_line;  // PV_save
    PVLine cut_short;  // PV_save::cut_short_root_line
    // One per colour; a node of colour C orders by history[C] only.
    HistorySnapshots snapshots[2];
    // Never cleared: an entry holds what its score was computed from, so it cannot go stale.
    PawnCache pawn_cache;

    // The state every search starts from, at `root`: copied position, key stack, clocks, counters,
    // best line, history and killers.
    void reset(const Position& root);
    void publish_nodes() {
        std::atomic_ref<uint64_t>(published_nodes).store(search_nodes + root_nodes, std::memory_order_relaxed);
    }
};

// The engine's one searching worker.
extern SearchWorker main_worker;
