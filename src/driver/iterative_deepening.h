#pragma once
#include <cstdint>
#include <ctime>
#include "board/position.h"
#include "search/worker.h"

extern clock_t iteration_start;
// search_nodes + root_nodes counted by the last go, every iteration (bench).
extern uint64_t go_nodes;

// Searches the worker's position, from the state its reset left.
void iterative_deepening(SearchWorker& w, uint8_t depth_limit, double iteration_budget);
