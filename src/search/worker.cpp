/*
 * Holds the main worker's record and the reset that places a worker at a new root.
 */
#include "search/worker.h"

#include <cstring>

// All zero, so that it takes no page before a search writes it.
SearchWorker main_worker;

void SearchWorker::reset(const Position& root) {
    copy_position(position, root);
    search_nodes = 0;
    root_nodes = 0;
    quiescence_nodes = 0;
    deadline_counter = 0;
    poll_counter = 0;
    best_from = 0;
    best_to = 0;
    excluded.count = 0;
    publish_nodes();
    // The loop fills entry 0 too, so the root's key must be written after it.
    for (int i = 0; i < PLY_TABLE_SIZE; ++i) key_stack[i] = static_cast<uint64_t>(i);
    key_stack[0] = root.hash_key;
    fifty_clock[0] = root.half_move_clock;
    best_line.length = 0;
    std::memset(history, 0, sizeof history);
    std::memset(killer_1, 0, sizeof killer_1);
    std::memset(killer_2, 0, sizeof killer_2);
}
