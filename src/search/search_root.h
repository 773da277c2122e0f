#pragma once
#include "board/position.h"
#include "search/worker.h"

// The root search of colour C to one iteration depth, instantiated for both colours.
template <Colour C>
int32_t search_root(SearchWorker& w, uint8_t depth);

inline int32_t search_root_white(SearchWorker& w, uint8_t depth) { return search_root<WHITE>(w, depth); }
inline int32_t search_root_black(SearchWorker& w, uint8_t depth) { return search_root<BLACK>(w, depth); }
// Legal moves of the side to move that root_moves lets the root search play.
int legal_root_move_count(Position& position);
