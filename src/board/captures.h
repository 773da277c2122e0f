// Captures and promotions, the first half of a move list.
#pragma once
#include "board/position.h"

template <Colour C>
void generate_captures(MoveList& list, const Position& position);  // instantiated for both colours

inline void generate_captures_white(MoveList& list, const Position& position) {
    generate_captures<WHITE>(list, position);
}
inline void generate_captures_black(MoveList& list, const Position& position) {
    generate_captures<BLACK>(list, position);
}
