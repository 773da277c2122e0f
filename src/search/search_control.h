// What the search needs from the program around it: the stop flag, the input polls, the
// limits it watches and the currmove line. The search calls these; the driver implements
// the polls, the clock and the output (driver/poll_input.cpp, go_clock.cpp, move_text.cpp).
#pragma once
#include <atomic>
#include <cstdint>

#include "board/position.h"
#include "search/worker.h"

// Each polling search polls once its counter has passed this many calls.
constexpr int POLL_INTERVAL = 50000;

// Shared by every search: set by "stop" and the limits, cleared by every go. The searches read
// it relaxed: a helper that sees it a few nodes late only stops a few nodes later.
extern std::atomic<uint8_t> stop_search;
inline bool search_stopped() { return stop_search.load(std::memory_order_relaxed) != 0; }
// Sets stop_search. Every stop goes through here, so a test can look at what the search had
// stored at that moment; from then on the search stores nothing (search.h).
[[gnu::cold]] void stop_the_search();
extern void (*on_stop_hook)();  // tests only; null in the engine

// Reads the input waiting, and stops the search on "stop", "quit" or the hard time limit.
void poll_input();
// Stops the search once its deadline has passed; while pondering it polls instead.
void check_deadline();
// UINT64_MAX: none. Set by the main worker (the go line, a ponderhit), read by every worker.
extern std::atomic<uint64_t> go_node_limit;

// Every worker's nodes: the main worker's own count plus what the helpers last published.
uint64_t total_nodes(const SearchWorker& main);

// Every search and quiescence node: the clock is read only every 1024 calls, so that even
// a capture tree crowded with queens stops within a fraction of a millisecond. While
// pondering the input is looked at instead.
// Only the main worker looks at the clock and the input; a helper publishes its count instead.
inline void watch_deadline(SearchWorker& w) {
    if ((++w.deadline_counter & 1023) == 0) {
        if (w.index == 0) check_deadline();
        else w.publish_nodes();
    }
}

// After every counted node: the count the progress line prints. A worker's own count is at most
// the total, so it may stop every search; the main worker adds the helpers' counts at its
// clock reads (check_deadline).
inline void watch_node_limit(const SearchWorker& w) {
    if (w.search_nodes + w.root_nodes >= go_node_limit.load(std::memory_order_relaxed)) stop_the_search();
}

// The "info currmove" line of the root move list[index], the number-th searched.
void print_currmove(const MoveList& list, uint8_t number, uint8_t index, uint8_t depth);
