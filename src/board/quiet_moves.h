// Quiet moves and castling, appended after the captures.
#pragma once
#include "board/position.h"

// Keyed by `scores` [piece][to]: the search's history scores of colour C (search/worker.h).
template <Colour C>
void generate_quiet(MoveList& list, const Position& position, const int32_t (&scores)[7][64]);

// Without scores, for the lists that are not ordered: every quiet key is 0.
inline constexpr int32_t no_scores[7][64] = {};
template <Colour C>
inline void generate_quiet(MoveList& list, const Position& position) {
    generate_quiet<C>(list, position, no_scores);
}

inline void generate_quiet_white(MoveList& list, const Position& position) { generate_quiet<WHITE>(list, position); }
inline void generate_quiet_black(MoveList& list, const Position& position) { generate_quiet<BLACK>(list, position); }
