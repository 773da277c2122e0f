#include "board/quiet_moves.h"

#include "board/attack_tests.h"
#include "board/attacks.h"
#include "board/castling.h"
#include "board/side.h"

template <Colour C>
void generate_quiet(MoveList& list, const Position& p, const int32_t (&scores)[7][64]) {
    using S = Side<C>;
    constexpr Colour them = S::them;
    const Bitboard* own = pieces<C>(p);
    const Bitboard occupied = p.all_piece;
    const Bitboard empty = ~occupied;
    Move* move = list.move;
    int32_t* key = list.sort_key;
    uint8_t n = list.move_count;  // wraps with the 8-bit counts, so writes stay inside the list

    auto append = [&](Move m, int32_t k) {
        move[n] = m;
        key[n] = k;
        ++n;
    };

    if (own[KING]) {
        const int k = bit_scan_forward(own[KING]);
        for (Bitboard t = king_attack[k] & empty; t; t &= t - 1) {
            const int to = bit_scan_forward(t);
            append(pack_move(0, kind_quiet, k, to, KING), scores[KING][to]);
        }
        const int home = S::king_home;  // e1 or e8
        // b, c, d empty; c, d, e not attacked.
        const uint8_t long_right = castling_long<C>(p), short_right = castling_short<C>(p);
        if (long_right == castling_standard) {
            if (!(occupied & (square_bit[home - 3] | square_bit[home - 2] | square_bit[home - 1])) &&
                !attacked_by<them>(home - 2, p) && !attacked_by<them>(home - 1, p) && !attacked_by<them>(home, p))
                append(pack_move(0, kind_castling_long, k, home - 2, KING), SPECIAL_MOVE_KEY);
        } else if (long_right != 0) {
            if (const Move m = chess960_castling<C>(p, k, long_right, true)) append(m, SPECIAL_MOVE_KEY);
        }
        // f, g empty; e, f, g not attacked.
        if (short_right == castling_standard) {
            if (!(occupied & (square_bit[home + 1] | square_bit[home + 2])) && !attacked_by<them>(home, p) &&
                !attacked_by<them>(home + 1, p) && !attacked_by<them>(home + 2, p))
                append(pack_move(0, kind_castling_short, k, home + 2, KING), SPECIAL_MOVE_KEY);
        } else if (short_right != 0) {
            if (const Move m = chess960_castling<C>(p, k, short_right, false)) append(m, SPECIAL_MOVE_KEY);
        }
    }

    auto steps = [&](int type, auto attacks) {
        for (Bitboard from = own[type]; from; from &= from - 1) {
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

    // Only pawns that can step are visited: the square ahead is empty and not on the last rank
    // (pushes there are promotions, listed with the captures). Sets shifted back from the targets
    // keep a stray pawn on an edge rank inside the board.
    const Bitboard stepping = own[PAWN] & ahead<them>(empty & ~S::last_rank, 1);
    const Bitboard leaping = stepping & S::double_step_rank & ahead<them>(empty, 2);
    for (Bitboard pawns = stepping; pawns; pawns &= pawns - 1) {
        const int f = bit_scan_forward(pawns);
        const int single = f + S::forward, twice = f + 2 * S::forward;
        // Destinations go in ascending order, so Black's double step comes before its single step.
        if constexpr (C == WHITE) {
            append(pack_move(0, kind_quiet, f, single, PAWN), scores[PAWN][single]);
            if (leaping & square_bit[f]) append(pack_move(0, kind_quiet, f, twice, PAWN), scores[PAWN][twice]);
        } else {
            if (leaping & square_bit[f]) append(pack_move(0, kind_quiet, f, twice, PAWN), scores[PAWN][twice]);
            append(pack_move(0, kind_quiet, f, single, PAWN), scores[PAWN][single]);
        }
    }
    list.move_count = n;
}

template void generate_quiet<WHITE>(MoveList&, const Position&, const int32_t (&)[7][64]);
template void generate_quiet<BLACK>(MoveList&, const Position&, const int32_t (&)[7][64]);
