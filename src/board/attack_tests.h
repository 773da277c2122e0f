// Attack tests; each answers the type of the first attacker found (0 = none).
// The bodies live here so that the searches' legality test after every make is inlined.
#pragma once
#include "board/attacks.h"
#include "board/position.h"
#include "board/side.h"

// Is s attacked by a pawn of colour C? Reads the square array, as the generators keep it exact.
template <Colour C>
TARSK_ALWAYS_INLINE uint8_t attacked_by_pawn(int s, const Position& p) {
    const PieceType* square_names = names<C>(p);
    const int file = s & 7;
    // Mirrored, but each side guards its own edge of the board before it reads a neighbour.
    if constexpr (C == WHITE) {
        // White pawns stand below s: nothing under square 14 can be reached from rank 2 or above.
        if (s < 14) return 0;
        if (file != 7 && square_names[s - 7] == PAWN) return 1;
        if (file == 0) return 0;
        return square_names[s - 9] == PAWN;
    } else {
        // Black pawns stand above s: nothing over square 55 can be reached from rank 7 or below.
        if (s > 55) return 0;
        if (file != 0 && square_names[s + 7] == PAWN) return 1;
        if (file == 7) return 0;
        return square_names[s + 9] == PAWN;
    }
}

namespace board_detail {

// What could attack s at all, whatever stands between. The pawn sets hold every square the
// square-array pawn test reads (and more near the edge ranks), so a miss here is a miss there.
// The leapers' sets are copied in so that one table address serves the whole test.
struct alignas(64) Reach {
    Bitboard rook_lines, bishop_lines, white_pawns, black_pawns, knights, king;
};

constexpr Bitboard lines_from(int s, const int (&steps)[4][2]) {
    Bitboard result = 0;
    for (const auto& step : steps)
        for (int f = (s & 7) + step[0], r = (s >> 3) + step[1]; f >= 0 && f < 8 && r >= 0 && r < 8;
             f += step[0], r += step[1])
            result |= Bitboard{1} << (r * 8 + f);
    return result;
}

inline constexpr auto reach_table = [] {
    constexpr int straight[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    constexpr int diagonal[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    struct {
        Reach at[64];
    } t{};
    for (int s = 0; s < 64; ++s) {
        const Bitboard k = Bitboard{1} << s;
        t.at[s] = {lines_from(s, straight),
                   lines_from(s, diagonal),
                   ((k >> 7) & ~file_a) | ((k >> 9) & ~file_h),
                   ((k << 7) & ~file_h) | ((k << 9) & ~file_a),
                   knight_targets(s),
                   king_targets(s)};
    }
    return t;
}();

// The type of the first attacker of s found, in the order rook, queen on a line, bishop, queen on
// a diagonal, knight, king, pawn; for a square that something does attack. Out of line: the test
// below calls it only on a hit, and its registers stay out of the callers' move loops.
template <Colour C>
[[gnu::noinline, gnu::cold]] uint8_t first_attacker(int s, const Position& p) {
    const Bitboard* attackers = pieces<C>(p);
    const Reach& reach = reach_table.at[s];
    const Bitboard rook_like = rook_attacks(s, p.all_piece), bishop_like = bishop_attacks(s, p.all_piece);
    if (rook_like & attackers[ROOK]) return ROOK;
    if (rook_like & attackers[QUEEN]) return QUEEN;
    if (bishop_like & attackers[BISHOP]) return BISHOP;
    if (bishop_like & attackers[QUEEN]) return QUEEN;
    if (reach.knights & attackers[KNIGHT]) return KNIGHT;
    if (reach.king & attackers[KING]) return KING;
    return attacked_by_pawn<C>(s, p);  // the exact test
}

}  // namespace board_detail

// Is s attacked by colour C? Answers the type of the first attacker found (0 = none).
template <Colour C>
TARSK_ALWAYS_INLINE uint8_t attacked_by(int s, const Position& p) {
    const Bitboard* attackers = pieces<C>(p);
    const board_detail::Reach& reach = board_detail::reach_table.at[s];
    const Bitboard queens = attackers[QUEEN];
    const Bitboard straight = attackers[ROOK] | queens, diagonal = attackers[BISHOP] | queens;
    const Bitboard pawns = C == WHITE ? reach.white_pawns : reach.black_pawns;
    // Nearly every square asked about is safe: one set of what might attack settles that, a magic
    // lookup only for sliders that stand on one of the square's lines. Only a hit pays for naming
    // the attacker (where the pawn test is the exact one).
    Bitboard hit = (reach.knights & attackers[KNIGHT]) | (reach.king & attackers[KING]) | (pawns & attackers[PAWN]);
    if (reach.rook_lines & straight) hit |= rook_attacks(s, p.all_piece) & straight;
    if (reach.bishop_lines & diagonal) hit |= bishop_attacks(s, p.all_piece) & diagonal;
    if (!hit) return 0;
    return board_detail::first_attacker<C>(s, p);
}

// Is the king of colour C attacked? A side without a king is tested on a1 (the scan of an
// empty board), which stays inside the tables.
template <Colour C>
TARSK_ALWAYS_INLINE uint8_t king_attacked(const Position& p) {
    return attacked_by<Side<C>::them>(bit_scan_forward(pieces<C>(p, KING)), p);
}

// What the legality test after each move of colour C needs from the position before it: the
// squares a move from which may leave C's king attacked. Nothing else can: the king is safe and
// stays put, a capture takes an attacker away and the square moved to can only block, so only
// a line through the square left can open, and only where that piece stood first on a line from
// the king with their slider behind it. En passant empties a second square and takes the full test.
// In check, a move other than the king's or en passant can only be legal if it takes a checker or
// steps between one and the king: `evasions` holds those squares (of every piece that may give
// check, so a double check lets more through, never fewer), and every square out of check.
struct KingGuard {
    Bitboard risky;  // every square when the king is attacked
    Bitboard evasions = ~Bitboard{0};
};

namespace board_detail {

// Our first blockers on the king's lines of one kind, if their slider of that kind stands behind
// one of them (all of them then: a pin is rare, and the test after the move is exact).
template <Colour C, typename Lines>
TARSK_ALWAYS_INLINE Bitboard blockers_before(int king, Bitboard line_set, Bitboard sliders, const Position& p,
                                             Lines lines) {
    if (!(line_set & sliders)) return 0;
    const Bitboard seen = lines(king, p.all_piece);
    const Bitboard ours = seen & occupancy<C>(p);
    return ours && (lines(king, p.all_piece ^ ours) & sliders) ? ours : 0;
}

}  // namespace board_detail

namespace board_detail {

// The squares that can answer a check on C's king: its checkers and the squares between.
template <Colour C>
[[gnu::noinline]] Bitboard evasion_squares(const Position& p) {
    const int king = bit_scan_forward(pieces<C>(p, KING));
    const Bitboard* attackers = pieces<Side<C>::them>(p);
    const Reach& reach = reach_table.at[king];
    const Bitboard pawns = C == WHITE ? reach.black_pawns : reach.white_pawns;
    Bitboard squares = (reach.knights & attackers[KNIGHT]) | (pawns & attackers[PAWN]);
    const Bitboard straight = rook_attacks(king, p.all_piece), diagonal = bishop_attacks(king, p.all_piece);
    // From both ends along the line they share, the attack sets meet on the squares between.
    for (Bitboard b = straight & (attackers[ROOK] | attackers[QUEEN]); b; b &= b - 1) {
        const int s = bit_scan_forward(b);
        squares |= square_bit[s] | (straight & rook_attacks(s, p.all_piece));
    }
    for (Bitboard b = diagonal & (attackers[BISHOP] | attackers[QUEEN]); b; b &= b - 1) {
        const int s = bit_scan_forward(b);
        squares |= square_bit[s] | (diagonal & bishop_attacks(s, p.all_piece));
    }
    return squares;
}

}  // namespace board_detail

template <Colour C>
TARSK_ALWAYS_INLINE KingGuard guard_king(const Position& p, bool in_check) {
    if (in_check) return {~Bitboard{0}, board_detail::evasion_squares<C>(p)};
    const int king = bit_scan_forward(pieces<C>(p, KING));
    const Bitboard* attackers = pieces<Side<C>::them>(p);
    const board_detail::Reach& reach = board_detail::reach_table.at[king];
    const Bitboard queens = attackers[QUEEN];
    return {square_bit[king] |
            board_detail::blockers_before<C>(king, reach.rook_lines, attackers[ROOK] | queens, p, rook_attacks) |
            board_detail::blockers_before<C>(king, reach.bishop_lines, attackers[BISHOP] | queens, p, bishop_attacks)};
}

// Before m is made: false only if m certainly leaves the king in check (see KingGuard::evasions).
TARSK_ALWAYS_INLINE bool may_answer_check(Move m, KingGuard guard) {
    return ((guard.evasions >> move_to(m)) & 1) || move_piece(m) == KING || move_kind(m) == kind_taking_passage;
}

// After C played m, from the position that guard was taken of: is C's king attacked? The answer
// is king_attacked's for every move; most moves cost a load and a test.
template <Colour C>
TARSK_ALWAYS_INLINE bool king_attacked_after(const Position& p, Move m, KingGuard guard) {
    if (!(guard.risky & square_bit[move_from(m)]) && move_kind(m) != kind_taking_passage) return false;
    return king_attacked<C>(p) != 0;
}

TARSK_ALWAYS_INLINE uint8_t white_in_check(const Position& p) { return king_attacked<WHITE>(p); }
TARSK_ALWAYS_INLINE uint8_t black_in_check(const Position& p) { return king_attacked<BLACK>(p); }
inline uint8_t square_attacked_by_white(int square, const Position& p) { return attacked_by<WHITE>(square, p); }
inline uint8_t square_attacked_by_black(int square, const Position& p) { return attacked_by<BLACK>(square, p); }
inline uint8_t attacked_by_white_pawn(int square, const Position& p) { return attacked_by_pawn<WHITE>(square, p); }
inline uint8_t attacked_by_black_pawn(int square, const Position& p) { return attacked_by_pawn<BLACK>(square, p); }
