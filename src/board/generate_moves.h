// The full pseudo-legal list of the side to move: captures and promotions, then quiet moves.
#pragma once
#include "board/captures.h"
#include "board/position.h"
#include "board/quiet_moves.h"

inline void generate_moves(MoveList& list, const Position& position) {
    if (position.colour_move == WHITE) {
        generate_captures_white(list, position);
        generate_quiet_white(list, position);
    } else {
        generate_captures_black(list, position);
        generate_quiet_black(list, position);
    }
}
