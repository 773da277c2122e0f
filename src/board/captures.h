// Captures and promotions, the first half of a move list.
#pragma once
#include "board/position.h"

void generate_captures_white(MoveList& list, const Position& position);
void generate_captures_black(MoveList& list, const Position& position);
