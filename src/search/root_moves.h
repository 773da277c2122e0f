// Which root moves a search may play: the go line's searchmoves, less the first moves of
// the lines already reported in this iteration (MultiPV).
#pragma once
#include "board/position.h"

struct RootMoves {
    Move only[256];  // searchmoves; none listed: every move
    int only_count;
    Move excluded[16];
    int excluded_count;
};

extern RootMoves root_moves;

inline bool root_moves_filtered() { return root_moves.only_count > 0 || root_moves.excluded_count > 0; }

inline bool root_move_wanted(Move m) {
    for (int i = 0; i < root_moves.excluded_count; ++i)
        if (root_moves.excluded[i] == m) return false;
    if (root_moves.only_count == 0) return true;
    for (int i = 0; i < root_moves.only_count; ++i)
        if (root_moves.only[i] == m) return true;
    return false;
}
