// Make and unmake: every field but hash_key, undo bytes in undo_stack[ply].
#pragma once
#include "board/position.h"

void make_move_white(Position& position, const Move* moves, uint8_t index, uint8_t ply);
void make_move_black(Position& position, const Move* moves, uint8_t index, uint8_t ply);
void unmake_move_white(Position& position, const Move* moves, uint8_t index, uint8_t ply);
void unmake_move_black(Position& position, const Move* moves, uint8_t index, uint8_t ply);
