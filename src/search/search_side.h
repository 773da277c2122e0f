// Colour traits and score comparisons shared by the mirrored search bodies.
// Scores stay from White's point of view: White maximises, Black minimises.
#pragma once
#include "board/attack_tests.h"
#include "board/generate_moves.h"
#include "board/make_move.h"
#include "board/position.h"
#include "board/side.h"
#include "board/zobrist.h"
#include "eval/pawn_cache.h"
#include "hash/transposition_table.h"
#include "search/history_snapshots.h"
#include "search/move_ordering.h"

// The board's colour traits and the sign of the side's goal.
template <Colour C>
struct SearchSide : Side<C> {
    static constexpr int32_t sign = C == WHITE ? 1 : -1;
};

// The bound side C improves (alpha for White, beta for Black) and the one that cuts it off.
template <Colour C>
constexpr int32_t& own_bound(int32_t& alpha, int32_t& beta) {
    return C == WHITE ? alpha : beta;
}
template <Colour C>
constexpr int32_t& their_bound(int32_t& alpha, int32_t& beta) {
    return C == WHITE ? beta : alpha;
}

// a is strictly better than b for side C.
template <Colour C>
constexpr bool better(int32_t a, int32_t b) {
    return C == WHITE ? a > b : a < b;
}

// a is at least as good as b for side C.
template <Colour C>
constexpr bool at_least(int32_t a, int32_t b) {
    return C == WHITE ? a >= b : a <= b;
}

// a moved by d towards side C's goal.
template <Colour C>
constexpr int32_t toward(int32_t a, int32_t d) {
    return C == WHITE ? a + d : a - d;
}

// Captures, then quiet moves by `scores`, each section sorted by key.
template <Colour C>
inline void generate_sorted(MoveList& list, const Position& position, const HistoryScores& scores) {
    generate_captures<C>(list, position);
    generate_quiet<C>(list, position, scores);
    sort_sections(list);
}

// make_legal with the child's key `key` (key_after of the move) given, its slot requested already.
template <Colour C>
inline bool make_legal_keyed(Position& position, Move m, UndoRecord& undo, KingGuard guard, uint64_t key) {
    const uint64_t before = position.hash_key;
    make_move<C>(position, m, undo);
    position.hash_key = key;
    if (!king_attacked_after<C>(position, m, guard)) return true;
    unmake_move<C>(position, m, undo);
    position.hash_key = before;
    return false;
}

// Plays `m`, its undo bytes in `undo`; takes it back at once and answers false if it leaves the
// mover's king attacked (a move the guard shows cannot answer a check is not played at all).
// WithKey also gives the child its key, taken from the move before make so that the child's table
// slot loads during make and the king test; an illegal move gets the old key back. Without a guard
// of the node every move takes the full king test.
template <Colour C, bool WithKey = false>
inline bool make_legal(Position& position, Move m, UndoRecord& undo, KingGuard guard = {~Bitboard{0}}) {
    if (!may_answer_check(m, guard)) return false;
    if constexpr (WithKey) {
        const uint64_t key = key_after<C>(position.hash_key, position, m);
        Transposition_table::prefetch_hash(key);
        return make_legal_keyed<C>(position, m, undo, guard, key);
    }
    make_move<C>(position, m, undo);
    if (!king_attacked_after<C>(position, m, guard)) return true;
    unmake_move<C>(position, m, undo);
    return false;
}

inline int32_t static_score(const Position& p, PawnCache& cache) {
    return int32_t(p.value_white_material) - int32_t(p.value_black_material) + p.eval(cache);
}

// The fifty-move clock of the child a move leads to, from this node's clock plus one.
inline uint8_t clock_after(Move m, uint8_t clock_plus_one) {
    return move_captured(m) != 0 || move_piece(m) == PAWN ? 0 : clock_plus_one;
}
