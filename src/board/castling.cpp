/*
 * Keeps the tables of lost castling rights in step with a position's rooks, and builds Chess960
 * castling moves. The rook rows are shared state that make and the keys read, so they must be set
 * before moves are made from a position with other castling rooks.
 */
#include "board/castling.h"

#include <algorithm>

#include "board/attack_tests.h"
#include "board/attacks.h"

namespace {

template <Colour C>
void point_rook_rows(const Position& p) {
    board_detail::RightsKept* row = board_detail::rights_kept<C>.at[ROOK];
    for (int s = 0; s < 64; ++s) row[s] = {0xFF, 0xFF};
    // A right of 0 maps to the corner, where masking a byte that is already 0 changes nothing.
    row[castling_rook_square<C>(castling_long<C>(p), true)].long_side = 0;
    row[castling_rook_square<C>(castling_short<C>(p), false)].short_side = 0;
}

// The back-rank squares from a to b, both included.
Bitboard back_rank_span(int a, int b) {
    const int low = std::min(a, b), high = std::max(a, b);
    // For a = 2 and b = 4, (16 - 4) | 16 = 28, the bits of squares 2, 3 and 4.
    return (square_bit[high] - square_bit[low]) | square_bit[high];
}

}  // namespace

void set_castling_rooks(const Position& p) {
    point_rook_rows<WHITE>(p);
    point_rook_rows<BLACK>(p);
}

template <Colour C>
Move chess960_castling(const Position& p, int king, uint8_t right, bool long_side) {
    constexpr Colour them = Side<C>::them;
    const int rook = castling_rook_square<C>(right, long_side);
    const int king_to = castled_king_square<C>(long_side), rook_to = castled_rook_square<C>(long_side);
    const Bitboard movers = square_bit[king] | square_bit[rook];
    if ((back_rank_span(king, king_to) | back_rank_span(rook, rook_to)) & p.all_piece & ~movers) return 0;
    // The king's own square is included, so castling out of check also gives 0.
    for (int s = std::min(king, king_to); s <= std::max(king, king_to); ++s)
        if (attacked_by<them>(s, p)) return 0;
    // The rook may have stood between the king's square and a rook or queen on the back rank.
    const Bitboard after = (p.all_piece & ~movers) | square_bit[king_to] | square_bit[rook_to];
    if (rook_attacks(king_to, after) & (pieces<them>(p, ROOK) | pieces<them>(p, QUEEN))) return 0;
    const int kind = long_side ? kind_castling_long : kind_castling_short;
    return pack_move(0, kind, king, king_to, KING) | chess960_castling_bits(rook & 7);
}

template Move chess960_castling<WHITE>(const Position&, int, uint8_t, bool);
template Move chess960_castling<BLACK>(const Position&, int, uint8_t, bool);
