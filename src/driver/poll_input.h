// Input polling during a search: "quit", "stop", "ponderhit", "isready" and the hard time limit;
// every other line is kept for the command loop (driver/command_queue.h).
#pragma once
#include <cstdint>
#include <ctime>

// The stop flag, poll_input and the other calls the search makes.
#include "search/search_control.h"

// A search that ended while pondering, or an infinite one, waits here, polling, for
// "ponderhit" or "stop" (or the end of input); "isready" and "quit" are served meanwhile.
void wait_before_answering();
// Platform part: is unread input waiting on standard input? Never blocks.
bool input_pending();
// Platform part: returns when input is waiting or after about `milliseconds`.
void wait_for_input(int milliseconds);
// Seconds since a search_clock() reading, at least 0.01.
// The clock of the budget rule and the hard limit: the calling thread's processor time (on Windows the
// runtime's clock, elapsed time). The process's would count every search thread's time.
clock_t search_clock();
double seconds_since(clock_t start);
