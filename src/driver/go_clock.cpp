#include "driver/go_clock.h"

#include "driver/iterative_deepening.h"
#include "driver/poll_input.h"

WallClock::time_point go_started;
bool go_deadline_set = false;
WallClock::time_point go_deadline;
uint64_t go_node_limit = UINT64_MAX;
uint32_t deadline_counter;
bool pondering = false;
bool infinite_search = false;

namespace {
double held_deadline_ms = -1;
uint64_t held_node_limit = UINT64_MAX;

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
    deadline_counter = 0;
    pondering = false;
    infinite_search = false;
}

void set_go_deadline(double milliseconds) { set_deadline_from(go_started, milliseconds); }

void hold_limits_for_ponderhit(double deadline_ms, uint64_t node_limit) {
    pondering = true;
    held_deadline_ms = deadline_ms;
    held_node_limit = node_limit;
    go_deadline_set = false;
    go_node_limit = UINT64_MAX;
}

void ponder_hit() {
    if (!pondering) return;
    pondering = false;
    set_deadline_from(WallClock::now(), held_deadline_ms);
    const uint64_t counted = search_nodes + root_nodes;
    go_node_limit = held_node_limit == UINT64_MAX ? UINT64_MAX : counted + held_node_limit;
    // The running iteration's budget and hard limit count from here too.
    iteration_start = clock();
}

double seconds_since_go() { return std::chrono::duration<double>(WallClock::now() - go_started).count(); }

bool deadline_passed() { return go_deadline_set && WallClock::now() >= go_deadline; }

void check_deadline() {
    // The go line's limits count from the ponderhit: it is looked for here, not only at the
    // regular poll tens of thousands of nodes later.
    // Once stopped, the lines behind "stop" (the GUI's next position and go) belong to the
    // command loop: read here, they would be dropped.
    if (pondering) {
        if (!stop_search && input_pending()) poll_input();
        return;
    }
    if (deadline_passed()) stop_the_search();
}
