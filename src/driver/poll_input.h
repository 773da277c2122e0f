// Input polling during a search: "quit", "stop", "ponderhit", "isready" and the hard time limit;
// every other line is kept for the command loop (driver/command_queue.h).
#pragma once
#include <cstdint>
#include <ctime>

// Each polling search polls once its counter has passed this many calls.
constexpr int POLL_INTERVAL = 50000;

extern uint8_t stop_search;    // set by "stop" and the time limits; cleared by every go
extern uint16_t poll_counter;  // search_white calls since the last poll
// Sets stop_search. Every stop goes through here, so a test can look at what the search had
// stored at that moment; from then on the search stores nothing (search.h).
[[gnu::cold]] void stop_the_search();
extern void (*on_stop_hook)();  // tests only; null in the engine

void poll_input();
// A search that ended while pondering, or an infinite one, waits here, polling, for
// "ponderhit" or "stop" (or the end of input); "isready" and "quit" are served meanwhile.
void wait_before_answering();
// Platform part: is unread input waiting on standard input? Never blocks.
bool input_pending();
// Platform part: returns when input is waiting or after about `milliseconds`.
void wait_for_input(int milliseconds);
// Seconds since a clock() reading, at least 0.01.
double seconds_since(clock_t start);
