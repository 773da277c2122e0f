// Colour traits and score comparisons shared by the mirrored search bodies.
// Scores stay from White's point of view: White maximises, Black minimises.
#pragma once
#include "board/attack_tests.h"
#include "board/captures.h"
#include "board/make_move.h"
#include "board/position.h"
#include "board/quiet_moves.h"
#include "search/move_ordering.h"

template <Colour C>
struct SearchSide;

template <>
struct SearchSide<WHITE> {
    static constexpr Colour them = BLACK;
    static constexpr int32_t sign = 1;
    static constexpr Bitboard Position::*their_all = &Position::all_black_piece;
    static constexpr Bitboard (Position::*their_pieces)[7] = &Position::black_piece;

    static void captures(MoveList& list, const Position& p) { generate_captures_white(list, p); }
    static void quiets(MoveList& list, const Position& p) { generate_quiet_white(list, p); }
    static void make(Position& p, const Move* m, uint8_t i, uint8_t ply) { make_move_white(p, m, i, ply); }
    static void unmake(Position& p, const Move* m, uint8_t i, uint8_t ply) { unmake_move_white(p, m, i, ply); }
    static uint8_t own_king_attacked(const Position& p) { return white_in_check(p); }
    static uint8_t their_king_attacked(const Position& p) { return black_in_check(p); }
};

template <>
struct SearchSide<BLACK> {
    static constexpr Colour them = WHITE;
    static constexpr int32_t sign = -1;
    static constexpr Bitboard Position::*their_all = &Position::all_white_piece;
    static constexpr Bitboard (Position::*their_pieces)[7] = &Position::white_piece;

    static void captures(MoveList& list, const Position& p) { generate_captures_black(list, p); }
    static void quiets(MoveList& list, const Position& p) { generate_quiet_black(list, p); }
    static void make(Position& p, const Move* m, uint8_t i, uint8_t ply) { make_move_black(p, m, i, ply); }
    static void unmake(Position& p, const Move* m, uint8_t i, uint8_t ply) { unmake_move_black(p, m, i, ply); }
    static uint8_t own_king_attacked(const Position& p) { return black_in_check(p); }
    static uint8_t their_king_attacked(const Position& p) { return white_in_check(p); }
};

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

// Captures, then quiet moves, each section sorted by key.
template <Colour C>
inline void generate_sorted(MoveList& list, const Position& position) {
    SearchSide<C>::captures(list, position);
    SearchSide<C>::quiets(list, position);
    sort_sections(list);
}

// Plays entry `index`; takes it back at once and answers false if it leaves the mover's king attacked.
template <Colour C>
inline bool make_legal(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    SearchSide<C>::make(position, moves, index, ply);
    if (!SearchSide<C>::own_king_attacked(position)) return true;
    SearchSide<C>::unmake(position, moves, index, ply);
    return false;
}

inline int32_t static_score(const Position& p) {
    return int32_t(p.value_white_material) - int32_t(p.value_black_material) + p.eval();
}
