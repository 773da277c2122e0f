// Field-by-field comparison of a saved copy with the live position.
#pragma once
#include "board/position.h"

void compare_positions(const Position& test, const Position& bitboard);
