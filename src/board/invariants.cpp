/*
 * Tests the redundant fields of a Position against each other, and compares two positions field by
 * field. Both entry points stop at the first mismatch and return a fixed text for it. The
 * structural tests run for each colour, then across colours; the recounts asked for in the checks
 * bits come last and work on copies, so the position passed in is never changed.
 */
#include "board/invariants.h"

#include <initializer_list>

#include "board/castling.h"
#include "board/zobrist.h"

namespace {

template <typename T>
bool is_flag(T value) {
    return value == 0 || value == 1;
}

const char* check_side(const Bitboard* pieces, Bitboard all, const PieceType* names, bool white) {
    Bitboard union_of_types = 0;
    if (pieces[0] != 0) return white ? "white_piece[0] not empty" : "black_piece[0] not empty";
    for (int t = 1; t <= 6; ++t) {
        // Disjoint types are needed by the name test below: a square's bit can then be in one set
        // only.
        if (union_of_types & pieces[t]) return white ? "white piece types overlap" : "black piece types overlap";
        union_of_types |= pieces[t];
    }
    if (union_of_types != all) return white ? "all_white_piece is not the union" : "all_black_piece is not the union";
    for (int s = 0; s < 64; ++s) {
        uint8_t t = names[s];
        // The range test must come first, since t indexes pieces, which has entries 0 to 6.
        if (t > 6) return white ? "white_name_from_coord out of range" : "black_name_from_coord out of range";
        Bitboard bit = Bitboard{1} << s;
        // Works in both directions: a name of 0 needs an empty square, and any other name needs
        // the bit in that type's set.
        if (t == 0 ? (all & bit) != 0 : (pieces[t] & bit) == 0)
            return white ? "white_name_from_coord disagrees with bitboards"
                         : "black_name_from_coord disagrees with bitboards";
    }
    // x & (x - 1) drops the lowest set bit, so a second king leaves a remainder. No king at all
    // passes here; only check_kings rejects that.
    if (pieces[KING] & (pieces[KING] - 1)) return white ? "more than one white king" : "more than one black king";
    return nullptr;
}

}  // namespace

const char* check_position_invariants(const Position& p, uint8_t checks) {
    if (const char* f = check_side(p.white_piece, p.all_white_piece, p.white_name_from_coord, true)) return f;
    if (const char* f = check_side(p.black_piece, p.all_black_piece, p.black_name_from_coord, false)) return f;
    if (p.all_white_piece & p.all_black_piece) return "colour sets overlap";
    if ((p.all_white_piece | p.all_black_piece) != p.all_piece) return "all_piece is not the union";
    if (!is_flag(p.colour_move)) return "colour_move not 0 or 1";
    if (!is_flag(p.taking_passage_yes)) return "taking_passage_yes not 0 or 1";
    // Valid bytes are 0, castling_standard and castling_on_file plus a file from 0 to 7, so the
    // highest is 2 + 7 = 9.
    for (uint8_t right : {p.castling_Q, p.castling_K, p.castling_q, p.castling_k})
        if (right > castling_on_file + 7) return "castling right names no file";
    // Readers turn the coordinates into a square; they must name one on the board.
    if (p.taking_passage_yes && (p.taking_passage_x > 7 || p.taking_passage_y > 7))
        return "en-passant square off the board";
    if ((checks & check_kings) && (p.white_piece[KING] == 0 || p.black_piece[KING] == 0)) return "a king is missing";
    if (checks & check_material) {
        Position counted = p;
        count_material(counted);
        if (counted.value_white_material != p.value_white_material ||
            counted.value_black_material != p.value_black_material)
            return "material fields disagree with the bitboards";
    }
    if (checks & check_key) {
        Position copy = p;
        compute_hash_key(copy);
        if (copy.hash_key != p.hash_key) return "hash_key differs from the computed key";
    }
    return nullptr;
}

const char* positions_differ_outside_search_fields(const Position& a, const Position& b) {
    if (a.all_piece != b.all_piece) return "all_piece";
    if (a.all_white_piece != b.all_white_piece) return "all_white_piece";
    if (a.all_black_piece != b.all_black_piece) return "all_black_piece";
    // Starts at 0, so the unused entry for no piece must agree too.
    for (int t = 0; t < 7; ++t) {
        if (a.white_piece[t] != b.white_piece[t]) return "white_piece";
        if (a.black_piece[t] != b.black_piece[t]) return "black_piece";
    }
    for (int s = 0; s < 64; ++s) {
        if (a.white_name_from_coord[s] != b.white_name_from_coord[s]) return "white_name_from_coord";
        if (a.black_name_from_coord[s] != b.black_name_from_coord[s]) return "black_name_from_coord";
    }
    if (a.colour_move != b.colour_move) return "colour_move";
    if (a.taking_passage_yes != b.taking_passage_yes) return "taking_passage_yes";
    // The coordinates are compared even when taking_passage_yes is 0, so unmake has to bring back
    // their old values as well, not just the flag.
    if (a.taking_passage_x != b.taking_passage_x) return "taking_passage_x";
    if (a.taking_passage_y != b.taking_passage_y) return "taking_passage_y";
    if (a.castling_Q != b.castling_Q || a.castling_K != b.castling_K || a.castling_q != b.castling_q ||
        a.castling_k != b.castling_k)
        return "castling flags";
    return nullptr;
}
