// Input polling during a search: "quit", "stop" and the hard time limit.
#pragma once
#include <ctime>

// Each polling search polls once its counter has passed this many calls.
constexpr int POLL_INTERVAL = 50000;

void poll_input();
// Platform part: is unread input waiting on standard input? Never blocks.
bool input_pending();
// Seconds since a clock() reading, at least 0.01.
double seconds_since(clock_t start);
