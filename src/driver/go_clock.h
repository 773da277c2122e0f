// Wall clock of one go: when its line was read, its deadline and its node limit.
// GUIs and match runners measure wall time, so the deadline is monotonic wall time;
// the per-iteration budget rule keeps the processor clock.
#pragma once
#include <chrono>
#include <cstdint>

#include "driver/poll_input.h"
#include "search/search_control.h"

using WallClock = std::chrono::steady_clock;

extern WallClock::time_point go_started;
extern bool go_deadline_set;
extern WallClock::time_point go_deadline;
// "go ponder": no limit counts until "ponderhit", and no answer comes before it or "stop".
extern bool pondering;
// A go with no limit at all ("go infinite", "go"): its answer too waits for "stop".
extern bool infinite_search;

// A level's node budget (UINT64_MAX: none). It counts pondering too, and a ponderhit keeps it.
extern uint64_t level_node_limit;
// "stop" was read during this go: only that (or the end of input) ends the wait of a ponder or
// infinite search whose level budget ran out first.
extern bool stop_received;

// Taken when the go line is read; clears the deadline and the node limit.
void start_go_clock();
// milliseconds after go_started; below 0 means none.
void set_go_deadline(double milliseconds);
double seconds_since_go();  // not floored
bool deadline_passed();
// Keeps the go line's deadline (milliseconds, below 0: none) and node limit for the ponderhit.
void hold_limits_for_ponderhit(double deadline_ms, uint64_t limit);
// The held limits and the time budget start counting now; the search goes on.
void ponder_hit();
// Pondering must save time, never cost it: once an iteration deeper than 3 stands behind the
// answer, no iteration runs past the time budget counted from the ponderhit (deadline_passed),
// and one that cannot end within what is left of it is not started.
void deep_iteration_completed();
// After a ponderhit: whether the next iteration, taking at least the `last_seconds` of the one
// just completed, would end past the budget.
bool next_iteration_past_ponder_budget(double last_seconds);
