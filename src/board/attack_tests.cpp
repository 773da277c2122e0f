#include "board/attack_tests.h"

#include "board/attacks.h"
#include "board/side.h"

namespace {

// Is s attacked by a pawn of colour C? Reads the square array, as the generators keep it exact.
template <Colour C>
inline uint8_t attacked_by_pawn(int s, const Position& p) {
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

template <Colour C>
inline uint8_t attacked_by(int s, const Position& p) {
    const Bitboard* pieces = p.*Side<C>::own_pieces;
    Bitboard a = rook_attacks(s, p.all_piece);
    if (a & pieces[ROOK]) return ROOK;
    if (a & pieces[QUEEN]) return QUEEN;
    a = bishop_attacks(s, p.all_piece);
    if (a & pieces[BISHOP]) return BISHOP;
    if (a & pieces[QUEEN]) return QUEEN;
    if (knight_attack[s] & pieces[KNIGHT]) return KNIGHT;
    if (king_attack[s] & pieces[KING]) return KING;
    return attacked_by_pawn<C>(s, p);
}

}  // namespace

// A side without a king is tested on a1 (the scan of an empty board), which stays inside the tables.
uint8_t white_in_check(const Position& p) { return attacked_by<BLACK>(bit_scan_forward(p.white_piece[KING]), p); }
uint8_t black_in_check(const Position& p) { return attacked_by<WHITE>(bit_scan_forward(p.black_piece[KING]), p); }
uint8_t square_attacked_by_white(int square, const Position& p) { return attacked_by<WHITE>(square, p); }
uint8_t square_attacked_by_black(int square, const Position& p) { return attacked_by<BLACK>(square, p); }
uint8_t attacked_by_white_pawn(int square, const Position& p) { return attacked_by_pawn<WHITE>(square, p); }
uint8_t attacked_by_black_pawn(int square, const Position& p) { return attacked_by_pawn<BLACK>(square, p); }
