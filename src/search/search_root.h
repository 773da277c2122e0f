#pragma once
#include "board/position.h"

int32_t search_root_white(Position& position, uint8_t depth);
int32_t search_root_black(Position& position, uint8_t depth);
// Legal moves of the side to move that root_moves lets the root search play.
int legal_root_move_count(Position& position);
