#include "driver/go_clock.h"

WallClock::time_point go_started;
bool go_deadline_set = false;
WallClock::time_point go_deadline;
uint64_t go_node_limit = UINT64_MAX;
uint32_t deadline_counter;

void start_go_clock() {
    go_started = WallClock::now();
    go_deadline_set = false;
    go_node_limit = UINT64_MAX;
    deadline_counter = 0;
}

void set_go_deadline(double milliseconds) {
    go_deadline_set = milliseconds >= 0;
    if (!go_deadline_set) return;
    go_deadline = go_started + std::chrono::duration_cast<WallClock::duration>(
                                   std::chrono::duration<double, std::milli>(milliseconds));
}

double seconds_since_go() { return std::chrono::duration<double>(WallClock::now() - go_started).count(); }

bool deadline_passed() { return go_deadline_set && WallClock::now() >= go_deadline; }

void check_deadline() {
    if (deadline_passed()) stop_search = 1;
}
