#pragma once
#include <cstdint>
#include <ctime>
#include "board/position.h"

extern clock_t iteration_start;
// search_nodes + root_nodes counted by the last go, every iteration (bench).
extern uint64_t go_nodes;

void iterative_deepening(Position& position, uint8_t depth_limit, double iteration_budget);
