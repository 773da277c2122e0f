// Quiet moves and castling, appended after the captures.
#pragma once
#include "board/position.h"

// Quiet-move ordering scores [colour][piece][to]; raised and halved by the search.
extern int32_t history[2][7][64];

// Ordered by `scores` (a copy of history[C] taken earlier, or history[C] itself).
template <Colour C>
void generate_quiet(MoveList& list, const Position& position, const int32_t (&scores)[7][64]);

template <Colour C>
inline void generate_quiet(MoveList& list, const Position& position) {
    generate_quiet<C>(list, position, history[C]);
}

inline void generate_quiet_white(MoveList& list, const Position& position) { generate_quiet<WHITE>(list, position); }
inline void generate_quiet_black(MoveList& list, const Position& position) { generate_quiet<BLACK>(list, position); }
