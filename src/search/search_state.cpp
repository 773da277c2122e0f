/*
 * Defines the search's global counters, per-ply tables and best-move squares, zero until something
 * writes them.
 */
#include "search/search_state.h"

uint64_t search_nodes;
uint64_t root_nodes;
uint64_t quiescence_nodes;
uint64_t key_stack[PLY_TABLE_SIZE];
Move current_line[PLY_TABLE_SIZE];
Move killer_1[PLY_TABLE_SIZE];
Move killer_2[PLY_TABLE_SIZE];
uint8_t fifty_clock[PLY_TABLE_SIZE];
uint32_t fifty_draws;
uint8_t best_from;
uint8_t best_to;
