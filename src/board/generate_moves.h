// The full pseudo-legal list of the side to move: captures and promotions, then quiet moves.
#pragma once
#include "board/captures.h"
#include "board/position.h"
#include "board/quiet_moves.h"

template <Colour C>
inline void generate_moves(MoveList& list, const Position& position) {
    generate_captures<C>(list, position);
    generate_quiet<C>(list, position);
}

inline void generate_moves(MoveList& list, const Position& position) {
    if (position.colour_move == WHITE) generate_moves<WHITE>(list, position);
    else generate_moves<BLACK>(list, position);
}
