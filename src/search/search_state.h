// Search-global state: single static instances shared by the searches and the driver.
#pragma once
#include <cstdint>
#include "board/position.h"

extern uint64_t search_nodes;
extern uint64_t root_nodes;
extern uint64_t quiescence_nodes;  // every quiescence call, for the bench rate
extern uint64_t key_stack[PLY_TABLE_SIZE];
extern Move current_line[PLY_TABLE_SIZE];
extern Move killer_1[PLY_TABLE_SIZE];
extern Move killer_2[PLY_TABLE_SIZE];
extern uint8_t best_from;
extern uint8_t best_to;
