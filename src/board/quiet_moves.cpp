#include "board/quiet_moves.h"

#include "board/attack_tests.h"
#include "board/attacks.h"
#include "board/side.h"

int32_t history[2][7][64];

namespace {

template <Colour C>
inline uint8_t attacked_by_opponent(int square, const Position& p) {
    if constexpr (C == WHITE)
        return square_attacked_by_black(square, p);
    else
        return square_attacked_by_white(square, p);
}

template <Colour C>
inline void generate_quiet(MoveList& list, const Position& p) {
    using S = Side<C>;
    const Bitboard* pieces = p.*S::own_pieces;
    const Bitboard occupied = p.all_piece;
    const Bitboard empty = ~occupied;
    const int32_t(&scores)[7][64] = history[C];
    Move* move = list.move;
    int32_t* key = list.sort_key;
    uint8_t n = list.move_count;  // wraps with the 8-bit counts, so writes stay inside the list

    auto append = [&](Move m, int32_t k) {
        move[n] = m;
        key[n] = k;
        ++n;
    };

    if (pieces[KING]) {
        const int k = bit_scan_forward(pieces[KING]);
        for (Bitboard t = king_attack[k] & empty; t; t &= t - 1) {
            const int to = bit_scan_forward(t);
            append(pack_move(0, kind_quiet, k, to, KING), scores[KING][to]);
        }
        const int home = S::king_home;  // e1 or e8
        // b, c, d empty; c, d, e not attacked.
        if (p.*S::castling_long == 1 && !(occupied & (square_bit[home - 3] | square_bit[home - 2] | square_bit[home - 1])) &&
            !attacked_by_opponent<C>(home - 2, p) && !attacked_by_opponent<C>(home - 1, p) &&
            !attacked_by_opponent<C>(home, p))
            append(pack_move(0, kind_castling_long, k, home - 2, KING), SPECIAL_MOVE_KEY);
        // f, g empty; e, f, g not attacked.
        if (p.*S::castling_short == 1 && !(occupied & (square_bit[home + 1] | square_bit[home + 2])) &&
            !attacked_by_opponent<C>(home, p) && !attacked_by_opponent<C>(home + 1, p) &&
            !attacked_by_opponent<C>(home + 2, p))
            append(pack_move(0, kind_castling_short, k, home + 2, KING), SPECIAL_MOVE_KEY);
    }

    auto steps = [&](int type, auto attacks) {
        for (Bitboard from = pieces[type]; from; from &= from - 1) {
            const int f = bit_scan_forward(from);
            for (Bitboard t = attacks(f) & empty; t; t &= t - 1) {
                const int to = bit_scan_forward(t);
                append(pack_move(0, kind_quiet, f, to, type), scores[type][to]);
            }
        }
    };
    steps(QUEEN, [&](int f) { return bishop_attacks(f, occupied) | rook_attacks(f, occupied); });
    steps(ROOK, [&](int f) { return rook_attacks(f, occupied); });
    steps(BISHOP, [&](int f) { return bishop_attacks(f, occupied); });
    steps(KNIGHT, [](int f) { return knight_attack[f]; });

    for (Bitboard pawns = pieces[PAWN]; pawns; pawns &= pawns - 1) {
        const int f = bit_scan_forward(pawns);
        const Bitboard from = square_bit[f];
        // Shifts instead of f +- 8 keep a stray pawn on the edge rank inside the board.
        Bitboard single, twice = 0;
        if constexpr (C == WHITE) {
            single = (from << 8) & empty;
            if ((from & S::double_step_rank) && single) twice = (from << 16) & empty;
        } else {
            single = (from >> 8) & empty;
            if ((from & S::double_step_rank) && single) twice = (from >> 16) & empty;
        }
        single &= ~S::last_rank;  // pushes to the last rank are promotions, listed with the captures
        if constexpr (C == WHITE) {
            if (single) append(pack_move(0, kind_quiet, f, f + 8, PAWN), scores[PAWN][f + 8]);
            if (twice) append(pack_move(0, kind_quiet, f, f + 16, PAWN), scores[PAWN][f + 16]);
        } else {
            // Destinations go in ascending order, so Black's double step comes before its single step.
            if (twice) append(pack_move(0, kind_quiet, f, f - 16, PAWN), scores[PAWN][f - 16]);
            if (single) append(pack_move(0, kind_quiet, f, f - 8, PAWN), scores[PAWN][f - 8]);
        }
    }
    list.move_count = n;
}

}  // namespace

void generate_quiet_white(MoveList& list, const Position& position) { generate_quiet<WHITE>(list, position); }
void generate_quiet_black(MoveList& list, const Position& position) { generate_quiet<BLACK>(list, position); }
