// Castling rooks: which rook each right belongs to and which rights a move of a rook costs.
#pragma once
#include "board/position.h"
#include "board/side.h"

// A castling byte of the position: 0 for no right, castling_standard with the king on e and the
// rook in its corner (the moves of standard chess), castling_on_file + the rook's file otherwise.
constexpr uint8_t castling_standard = 1, castling_on_file = 2;

template <Colour C>
constexpr int castling_rook_square(uint8_t right, bool long_side) {
    if (right >= castling_on_file) return Side<C>::back_rank + right - castling_on_file;
    return long_side ? Side<C>::rook_long : Side<C>::rook_short;
}

// Where a castling's king and rook end: c and d for the long one, g and f for the short one.
template <Colour C>
constexpr int castled_king_square(bool long_side) {
    return Side<C>::back_rank + (long_side ? 2 : 6);
}
template <Colour C>
constexpr int castled_rook_square(bool long_side) {
    return Side<C>::back_rank + (long_side ? 3 : 5);
}

namespace board_detail {

// Masks for the mover's two castling bytes after a move of piece from square: all ones, or 0
// where the right goes.
struct RightsKept {
    uint8_t long_side, short_side;
};
struct RightsTable {
    RightsKept at[7][64];
};
template <Colour C>
constexpr RightsTable standard_rights_kept() {
    RightsTable t{};
    for (int piece = 0; piece < 7; ++piece)
        for (int s = 0; s < 64; ++s) {
            const bool king = piece == KING, rook = piece == ROOK;
            t.at[piece][s] = {uint8_t(king || (rook && s == Side<C>::rook_long) ? 0 : 0xFF),
                              uint8_t(king || (rook && s == Side<C>::rook_short) ? 0 : 0xFF)};
        }
    return t;
}
// The rook rows follow the castling rooks of the last FEN read (the corners in standard chess):
// every position of one game has the same ones, so one table serves make and the keys.
template <Colour C>
inline RightsTable rights_kept = standard_rights_kept<C>();

}  // namespace board_detail

// Points the rook rows of the table at the rooks of p's rights; the FEN reader calls it.
void set_castling_rooks(const Position& p);

// A Chess960 castling (any right but castling_standard) of colour C on one side, 0 when it is not
// legal: the squares the king and rook pass and reach hold nothing else, the king passes no
// attacked square and is not attacked where it ends. Out of line: few games ever reach it.
template <Colour C>
[[gnu::noinline, gnu::cold]] Move chess960_castling(const Position& p, int king, uint8_t right, bool long_side);
