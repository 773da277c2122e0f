// Field-by-field comparison of a saved copy with the live position.
#pragma once
#include "board/position.h"

void compare_positions(const Position& test, const Position& bitboard);

// The same report; answers how many lines it wrote (perft's check mode needs the verdict).
int report_position_differences(const Position& test, const Position& bitboard);
