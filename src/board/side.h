// The colour-traits family: every colour-dependent name is derived from C here, once, and the
// thin accessors below let a mirrored body say pieces<C>(p, PAWN) for its own pawns and
// pieces<them>(p, PAWN) for the other side's. The search and the evaluation extend Side<C>.
#pragma once
#include "board/position.h"

// Hot board bodies are inlined into the callers' move loops whatever the compiler's size budget.
#define TARSK_ALWAYS_INLINE inline __attribute__((always_inline))

template <Colour C>
struct Side {
    static constexpr Colour them = C == WHITE ? BLACK : WHITE;
    static constexpr int forward = C == WHITE ? 8 : -8;     // one rank towards the opponent
    static constexpr int back_rank = C == WHITE ? 0 : 56;   // a1 or a8
    static constexpr int king_home = back_rank + 4;         // e1 or e8
    static constexpr int rook_long = back_rank;             // a1 or a8
    static constexpr int rook_short = back_rank + 7;        // h1 or h8
    static constexpr int their_rook_long = 56 - back_rank;  // a8 or a1
    static constexpr int their_rook_short = their_rook_long + 7;
    static constexpr Bitboard last_rank = Bitboard{0xFF} << their_rook_long;
    static constexpr Bitboard double_step_rank = Bitboard{0xFF} << (back_rank + forward);  // rank 2 or 7
    static constexpr int promotion_from_low = their_rook_long - forward;                   // rank 7 or 2
    static constexpr int passant_from_low = back_rank + 4 * forward;                       // rank 5 or 4
};

// Squares one or two ranks ahead of colour C. A shift, unlike s + 8, drops what leaves the board.
template <Colour C>
constexpr Bitboard ahead(Bitboard b, int ranks) {
    return C == WHITE ? b << (8 * ranks) : b >> (8 * ranks);
}

// The board record's fields of colour C, for a Position or a const Position alike.
template <Colour C, typename P>
TARSK_ALWAYS_INLINE auto& pieces(P& p) {
    return C == WHITE ? p.white_piece : p.black_piece;
}
template <Colour C>
TARSK_ALWAYS_INLINE Bitboard pieces(const Position& p, int type) {
    return pieces<C>(p)[type];
}
template <Colour C, typename P>
TARSK_ALWAYS_INLINE auto& occupancy(P& p) {
    return C == WHITE ? p.all_white_piece : p.all_black_piece;
}
template <Colour C, typename P>
TARSK_ALWAYS_INLINE auto& names(P& p) {
    return C == WHITE ? p.white_name_from_coord : p.black_name_from_coord;
}
template <Colour C, typename P>
TARSK_ALWAYS_INLINE auto& material(P& p) {
    return C == WHITE ? p.value_white_material : p.value_black_material;
}
template <Colour C, typename P>
TARSK_ALWAYS_INLINE auto& castling_long(P& p) {
    return C == WHITE ? p.castling_Q : p.castling_q;
}
template <Colour C, typename P>
TARSK_ALWAYS_INLINE auto& castling_short(P& p) {
    return C == WHITE ? p.castling_K : p.castling_k;
}
