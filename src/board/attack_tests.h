// Attack tests; each answers the type of the first attacker found (0 = none).
// The bodies live here so that the searches' legality test after every make is inlined.
#pragma once
#include "board/attacks.h"
#include "board/position.h"
#include "board/side.h"

namespace board_detail {

// Is s attacked by a pawn of colour C? Reads the square array, as the generators keep it exact.
template <Colour C>
TARSK_ALWAYS_INLINE uint8_t attacked_by_pawn(int s, const Position& p) {
    const uint8_t* names = p.*Side<C>::own_names;
    const int file = s & 7;
    if constexpr (C == WHITE) {
        // White pawns stand below s: nothing under square 14 can be reached from rank 2 or above.
        if (s < 14) return 0;
        if (file != 7 && names[s - 7] == PAWN) return 1;
        if (file == 0) return 0;
        return names[s - 9] == PAWN;
    } else {
        // Black pawns stand above s: nothing over square 55 can be reached from rank 7 or below.
        if (s > 55) return 0;
        if (file != 0 && names[s + 7] == PAWN) return 1;
        if (file == 7) return 0;
        return names[s + 9] == PAWN;
    }
}

// Squares from which a pawn of colour C would attack s: every square the square-array test
// reads, and more near the edge ranks, so a miss here is a miss there.
template <Colour C>
constexpr Bitboard pawn_sources(int s) {
    constexpr Bitboard file_a = 0x0101010101010101ULL, file_h = file_a << 7;
    const Bitboard k = Bitboard{1} << s;
    if constexpr (C == WHITE)
        return ((k >> 7) & ~file_a) | ((k >> 9) & ~file_h);
    else
        return ((k << 7) & ~file_h) | ((k << 9) & ~file_a);
}

template <Colour C>
inline constexpr auto pawn_source_table = [] {
    struct { Bitboard at[64]; } t{};
    for (int s = 0; s < 64; ++s) t.at[s] = pawn_sources<C>(s);
    return t;
}();

template <Colour C>
TARSK_ALWAYS_INLINE uint8_t attacked_by(int s, const Position& p) {
    const Bitboard* pieces = p.*Side<C>::own_pieces;
    const Bitboard rook_like = rook_attacks(s, p.all_piece);
    const Bitboard bishop_like = bishop_attacks(s, p.all_piece);
    const Bitboard queens = pieces[QUEEN];
    // Nearly every square asked about is safe: one test settles that, and only a hit pays for the
    // ordered tests that name the attacker (the pawn test among them stays the exact one).
    const Bitboard hit = (rook_like & (pieces[ROOK] | queens)) | (bishop_like & (pieces[BISHOP] | queens)) |
                         (knight_attack[s] & pieces[KNIGHT]) | (king_attack[s] & pieces[KING]) |
                         (pawn_source_table<C>.at[s] & pieces[PAWN]);
    if (!hit) return 0;
    if (rook_like & pieces[ROOK]) return ROOK;
    if (rook_like & queens) return QUEEN;
    if (bishop_like & pieces[BISHOP]) return BISHOP;
    if (bishop_like & queens) return QUEEN;
    if (knight_attack[s] & pieces[KNIGHT]) return KNIGHT;
    if (king_attack[s] & pieces[KING]) return KING;
    return attacked_by_pawn<C>(s, p);
}

}  // namespace board_detail

// A side without a king is tested on a1 (the scan of an empty board), which stays inside the tables.
TARSK_ALWAYS_INLINE uint8_t white_in_check(const Position& p) {
    return board_detail::attacked_by<BLACK>(bit_scan_forward(p.white_piece[KING]), p);
}
TARSK_ALWAYS_INLINE uint8_t black_in_check(const Position& p) {
    return board_detail::attacked_by<WHITE>(bit_scan_forward(p.black_piece[KING]), p);
}
inline uint8_t square_attacked_by_white(int square, const Position& p) { return board_detail::attacked_by<WHITE>(square, p); }
inline uint8_t square_attacked_by_black(int square, const Position& p) { return board_detail::attacked_by<BLACK>(square, p); }
inline uint8_t attacked_by_white_pawn(int square, const Position& p) { return board_detail::attacked_by_pawn<WHITE>(square, p); }
inline uint8_t attacked_by_black_pawn(int square, const Position& p) { return board_detail::attacked_by_pawn<BLACK>(square, p); }
