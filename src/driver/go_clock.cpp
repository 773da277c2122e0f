#include "driver/go_clock.h"

#include <algorithm>

#include "driver/go_command.h"
#include "driver/iterative_deepening.h"
#include "driver/poll_input.h"
#include "search/search_threads.h"

WallClock::time_point go_started;
bool go_deadline_set = false;
WallClock::time_point go_deadline;
std::atomic<uint64_t> go_node_limit = UINT64_MAX;
bool pondering = false;
bool infinite_search = false;
uint64_t level_node_limit = UINT64_MAX;
bool stop_received = false;

namespace {
double held_deadline_ms = -1;
uint64_t held_node_limit = UINT64_MAX;
bool ponder_budget_set = false;
bool deep_iteration_done = false;
WallClock::time_point ponder_budget_end;  // the ponderhit plus the time budget

void set_deadline_from(WallClock::time_point base, double milliseconds) {
    go_deadline_set = milliseconds >= 0;
    if (!go_deadline_set) return;
    go_deadline =
        base + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double, std::milli>(milliseconds));
}
}  // namespace

void start_go_clock() {
    go_started = WallClock::now();
    go_deadline_set = false;
    go_node_limit = UINT64_MAX;
    pondering = false;
    infinite_search = false;
    level_node_limit = UINT64_MAX;
    stop_received = false;
    ponder_budget_set = false;
    deep_iteration_done = false;
}

void set_go_deadline(double milliseconds) { set_deadline_from(go_started, milliseconds); }

void hold_limits_for_ponderhit(double deadline_ms, uint64_t limit) {
    pondering = true;
    held_deadline_ms = deadline_ms;
    held_node_limit = limit;
    go_deadline_set = false;
    go_node_limit = UINT64_MAX;
}

void ponder_hit() {
    if (!pondering) return;
    pondering = false;
    const WallClock::time_point now = WallClock::now();
    set_deadline_from(now, held_deadline_ms);
    ponder_budget_set = time_budget != -1;
    if (ponder_budget_set)
        ponder_budget_end =
            now + std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(time_budget));
    const uint64_t counted = total_nodes(main_worker);
    go_node_limit = held_node_limit == UINT64_MAX ? UINT64_MAX : counted + held_node_limit;
    go_node_limit = std::min(go_node_limit.load(), level_node_limit);
    // The running iteration's budget and hard limit count from here too.
    iteration_start = search_clock();
}

double seconds_since_go() { return std::chrono::duration<double>(WallClock::now() - go_started).count(); }

bool deadline_passed() {
    if (!go_deadline_set && !ponder_budget_set) return false;
    const WallClock::time_point now = WallClock::now();
    return (go_deadline_set && now >= go_deadline) ||
           (ponder_budget_set && deep_iteration_done && now >= ponder_budget_end);
}

void deep_iteration_completed() { deep_iteration_done = true; }

bool next_iteration_past_ponder_budget(double last_seconds) {
    if (!ponder_budget_set) return false;
    return std::chrono::duration<double>(ponder_budget_end - WallClock::now()).count() <= last_seconds;
}

void check_deadline() {
    // The go line's limits count from the ponderhit: it is looked for here, not only at the
    // regular poll tens of thousands of nodes later.
    // Once stopped, the lines behind "stop" (the GUI's next position and go) are left to the
    // command loop.
    if (pondering) {
        if (!stop_search && input_pending()) poll_input();
        return;
    }
    if (deadline_passed()) stop_the_search();
    // A worker's own count stops at the limit by itself; the sum is read here.
    else if (helper_count() > 0 && total_nodes(main_worker) >= go_node_limit.load(std::memory_order_relaxed))
        stop_the_search();
}
