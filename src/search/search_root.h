#pragma once
#include "board/position.h"

// The root search of colour C to one iteration depth, instantiated for both colours.
template <Colour C>
int32_t search_root(Position& position, uint8_t depth);

inline int32_t search_root_white(Position& position, uint8_t depth) { return search_root<WHITE>(position, depth); }
inline int32_t search_root_black(Position& position, uint8_t depth) { return search_root<BLACK>(position, depth); }
// Legal moves of the side to move that root_moves lets the root search play.
int legal_root_move_count(Position& position);
