// Which root moves a search may play: the go line's searchmoves (read-only while the workers
// search), less the first moves of the lines already reported in this iteration (MultiPV), which
// each worker keeps for itself.
#pragma once
#include "board/position.h"

struct RootMoves {
    Move only[256];  // searchmoves; none listed: every move
    int only_count;
};

struct ExcludedMoves {
    Move moves[16];
    int count;
};

extern RootMoves root_moves;

inline bool root_moves_filtered(const ExcludedMoves& excluded) {
    return root_moves.only_count > 0 || excluded.count > 0;
}

inline bool root_move_wanted(Move m, const ExcludedMoves& excluded) {
    for (int i = 0; i < excluded.count; ++i)
        if (excluded.moves[i] == m) return false;
    if (root_moves.only_count == 0) return true;
    for (int i = 0; i < root_moves.only_count; ++i)
        if (root_moves.only[i] == m) return true;
    return false;
}
