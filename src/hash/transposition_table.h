// The process-wide transposition table: a move half and a score half per slot.
#pragma once
#include <cstdint>
#include "board/position.h"

struct hash_entry {
    uint32_t move_key;
    Move move;
    uint8_t move_depth;
    uint8_t move_age;
    uint32_t score_key;
    int32_t score;
    uint8_t score_bound;
    uint8_t score_depth;
    uint8_t score_age;
};

namespace Transposition_table {

extern hash_entry* p_hash_moves;
extern uint64_t hash_mask;
extern uint8_t hash_age;

void allocate_default_hash_table();  // start-up: 32768 entries, age 0
void save_best_hash_move(uint8_t index, uint32_t check, const Move* moves, uint8_t depth, uint32_t slot);
void save_best_hash_score(uint32_t check, int32_t score, uint8_t bound, uint8_t depth, uint32_t slot);
void save_hash(uint8_t index, uint64_t key, const Move* moves, int32_t score, uint8_t bound, uint8_t ply, uint8_t depth);
Move look_hash_move(uint64_t key);
// On a hit, stores the entry's score in `score` and answers true.
bool look_hash_score_white(uint64_t key, int32_t alpha, int32_t beta, int remaining, int32_t& score);
bool look_hash_score_black(uint64_t key, int32_t alpha, int32_t beta, int remaining, int32_t& score);
void clear_hash_table();
void resize_hash_table(uint16_t megabytes);
void advance_hash_age();
void free_hash_table();

}  // namespace Transposition_table
