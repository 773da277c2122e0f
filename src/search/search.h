// The full-width alpha-beta twins below the root, and the conventions every search shares.
//
// Where things are: the root is search_root.cpp, these twins alpha_beta.cpp, the capture search
// below the horizon quiescence.cpp; move_ordering.h orders a node's moves, pv_save keeps the
// best line, worker.h holds everything a search writes, search_side.h the colour traits. Iterative deepening (driver/)
// calls the root once per depth.
//
// Scores: always from White's point of view, no negamax. search_white maximises, search_black
// minimises, and each calls the other for its children; every search is fail-soft. In a twin,
// `own` is the bound its side improves (alpha for White, beta for Black) and `their` the bound
// that cuts it off.
//
// Depth: `depth` is the ply at which the line ends, not the depth left. A node's depth left is
// `remaining = depth - ply`; a child gets the same `depth` at `ply + 1`, so a check extension is
// `depth + 1`, a late-move reduction `depth - 1` and the null move `depth - 3`. The transposition
// table stores and probes `remaining`.
//
// Mates: with mate_score_at(p) = 1000000 - 1000 p, White mated at ply p scores -mate_score_at(p)
// and Black mated +mate_score_at(p), so a sooner mate lies further from 0; scores beyond
// MATE_REPORTED are printed as mates. The table stores mate scores unadjusted.
//
// Best line: lines travel as whole lines from the root. PV nodes write current_line[ply]; the
// node where a line ends (repetition, mate, stalemate, quiescence stand pat, king capture) copies
// current_line[0..ply) into PV_save's best line. A PV node keeps a local copy of the best line
// after each child that scores strictly inside its window, and writes that copy back before it
// returns a score inside its own window. Fail-high and fail-low returns leave the best line alone.
//
// Fifty-move rule: fifty_clock[ply] counts the half-moves since the last capture or pawn move
// along the path, from the root's clock; a full-width node whose clock has reached 100 scores 0
// unless its side to move is mated. It is tested before the table, so a drawn node never takes a
// stored score. The other way round, a score that such a draw helped to decide holds only for
// paths whose clock is as high, so it is not stored: every draw adds to fifty_draws, and a node
// stores nothing in the table when the count moved while it searched (the root still stores its
// move). Killers and history still learn from it. Quiescence needs no clock: its moves are captures (and
// promotions), so every node below the first has a clock of 0.
//
// Stop: only search_white tests stop_search and polls the input; once the flag is set every
// search_white call returns 0 and the levels above finish their loops on those zeros. Those
// results are made up, so from the moment of the stop nothing is stored: no node writes the
// table, killers or history, PV_save's best line stays as it was, and the root weighs no move
// whose search the stop cut short. Iterative deepening answers the last completed iteration's
// move, or during depth 1 the root's cut-short choice (PV_save::cut_short_root_line).
#pragma once
#include "board/position.h"
#include "search/node_kind.h"
#include "search/worker.h"

constexpr int32_t MATE_SCORE = 1000000;
constexpr int32_t MATE_PLY_STEP = 1000;
constexpr int32_t MATE_REPORTED = 900000;
constexpr int32_t BEST_START = 9999999;  // a best score before the first move
constexpr int32_t mate_score_at(int ply) { return MATE_SCORE - MATE_PLY_STEP * ply; }

// The full-width node of colour C, instantiated for both colours.
template <Colour C>
int32_t search(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, NodeKind node,
               int32_t last_kind, uint8_t in_check, uint8_t no_null);

inline int32_t search_white(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, NodeKind node,
                            int32_t last_kind, uint8_t in_check, uint8_t no_null) {
    return search<WHITE>(w, alpha, beta, ply, depth, node, last_kind, in_check, no_null);
}
inline int32_t search_black(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, NodeKind node,
                            int32_t last_kind, uint8_t in_check, uint8_t no_null) {
    return search<BLACK>(w, alpha, beta, ply, depth, node, last_kind, in_check, no_null);
}
