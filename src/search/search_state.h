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
// Half-moves since the last capture or pawn move at each ply of the path: entry 0 is the root's
// (its half_move_clock), and each move or null move sets the next entry.
extern uint8_t fifty_clock[PLY_TABLE_SIZE];
extern uint32_t fifty_draws;  // nodes scored 0 by the fifty-move rule; only differences are read
extern uint8_t best_from;
extern uint8_t best_to;
