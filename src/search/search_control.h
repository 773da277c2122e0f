// What the search needs from the program around it: the stop flag, the input polls, the
// limits it watches and the currmove line. The search calls these; the driver implements
// the polls, the clock and the output (driver/poll_input.cpp, go_clock.cpp, move_text.cpp).
#pragma once
#include <cstdint>

#include "board/position.h"
#include "search/worker.h"

// Each polling search polls once its counter has passed this many calls.
constexpr int POLL_INTERVAL = 50000;

// Shared by every search: set by "stop" and the limits, cleared by every go.
extern uint8_t stop_search;
// Sets stop_search. Every stop goes through here, so a test can look at what the search had
// stored at that moment; from then on the search stores nothing (search.h).
[[gnu::cold]] void stop_the_search();
extern void (*on_stop_hook)();  // tests only; null in the engine

// Reads the input waiting, and stops the search on "stop", "quit" or the hard time limit.
void poll_input();
// Stops the search once its deadline has passed; while pondering it polls instead.
void check_deadline();
extern uint64_t go_node_limit;  // UINT64_MAX: none

// Every search and quiescence node: the clock is read only every 1024 calls, so that even
// a capture tree crowded with queens stops within a fraction of a millisecond. While
// pondering the input is looked at instead.
inline void watch_deadline(SearchWorker& w) {
    if ((++w.deadline_counter & 1023) == 0) check_deadline();
}

// After every counted node: the count the progress line prints.
inline void watch_node_limit(const SearchWorker& w) {
    if (w.search_nodes + w.root_nodes >= go_node_limit) stop_the_search();
}

// The "info currmove" line of the root move list[index], the number-th searched.
void print_currmove(const MoveList& list, uint8_t number, uint8_t index, uint8_t depth);
