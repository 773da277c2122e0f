// Lazy SMP: helper workers search the main worker's root with iterative deepening of their own
// and share only the table and the stop flag; what they find reaches the main worker through
// the table. The main worker alone polls the input, watches the limits, writes lines and
// answers. The helper threads persist between searches, waiting on a condition variable; their
// number changes only between searches. With one thread there is no helper and no thread.
#pragma once
#include <cstdint>

#include "board/position.h"
#include "search/worker.h"

constexpr int MAX_SEARCH_THREADS = 64;

// Threads, the main worker's included: starts or ends helper threads. Never during a search.
void set_search_threads(int count);
int helper_count();

// The helpers search `root` up to `depth_limit` until the stop flag is set. The root is copied.
void start_helpers(const Position& root, uint8_t depth_limit);
// Sets the stop flag if a helper is searching and waits until every helper has stopped.
void stop_helpers();
// Between searches: the helpers' full-width and quiescence nodes of the last one (bench).
uint64_t helpers_visited();
