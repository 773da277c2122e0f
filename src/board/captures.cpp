#include "board/captures.h"

#include "board/attacks.h"
#include "board/side.h"

template <Colour C>
void generate_captures(MoveList& list, const Position& p) {
    using S = Side<C>;
    const Bitboard* own = pieces<C>(p);
    const PieceType* victims = names<S::them>(p);
    const Bitboard enemy = occupancy<S::them>(p);
    const Bitboard occupied = p.all_piece;
    const Bitboard* pawn_attack = C == WHITE ? pawn_attack_white : pawn_attack_black;
    Move* move = list.move;
    int32_t* key = list.sort_key;
    uint8_t n = 0;  // wraps with the 8-bit counts, so writes stay inside the list

    auto append = [&](Move m, int32_t k) {
        move[n] = m;
        key[n] = k;
        ++n;
    };

    // Only pawns with something to do are visited, in the same ascending order: a pawn with a
    // capture, one on the promotion rank, one next to the en-passant target.
    constexpr Bitboard promotion_rank = Bitboard{0xFF} << S::promotion_from_low;
    constexpr Bitboard passant_rank = Bitboard{0xFF} << S::passant_from_low;
    // The pawn tables leave the edge ranks out, so the shifted sets do too.
    const Bitboard pawns = own[PAWN] & 0x00FFFFFFFFFFFF00ULL;
    Bitboard capturers;
    if constexpr (C == WHITE)  // white captures go up: from to - 7 (not file a) and to - 9 (not file h)
        capturers = ((enemy >> 7) & ~file_a) | ((enemy >> 9) & ~file_h);
    else  // black ones go down: from to + 9 (not file a) and to + 7 (not file h)
        capturers = ((enemy << 9) & ~file_a) | ((enemy << 7) & ~file_h);
    Bitboard passant_pawns = 0;
    const int passant_target = p.taking_passage_x + 8 * p.taking_passage_y;
    if (p.taking_passage_yes) {
        for (Bitboard b = own[PAWN] & passant_rank; b; b &= b - 1) {
            const int f = bit_scan_forward(b), file = f & 7;
            // The target is one step forward and one file aside, on the board.
            if ((passant_target == f + S::forward + 1 && file != 7) ||
                (passant_target == f + S::forward - 1 && file != 0))
                passant_pawns |= square_bit[f];
        }
    }

    for (Bitboard busy = (pawns & (capturers | promotion_rank)) | passant_pawns; busy; busy &= busy - 1) {
        const int f = bit_scan_forward(busy);
        if (f < S::promotion_from_low || f > S::promotion_from_low + 7) {
            for (Bitboard t = pawn_attack[f] & enemy; t; t &= t - 1) {
                const int to = bit_scan_forward(t), victim = victims[to];
                append(pack_move(victim, kind_capture, f, to, PAWN), 10 * victim - PAWN);
            }
        } else {
            const int push = f + S::forward;
            if (!(occupied & square_bit[push]))
                for (int promoted = QUEEN; promoted >= KNIGHT; --promoted)
                    append(pack_move(0, kind_promotion + promoted, f, push, PAWN), SPECIAL_MOVE_KEY);
            for (Bitboard t = pawn_attack[f] & enemy; t; t &= t - 1) {
                const int to = bit_scan_forward(t), victim = victims[to];
                for (int promoted = QUEEN; promoted >= KNIGHT; --promoted)
                    append(pack_move(victim, kind_capture_promotion + promoted, f, to, PAWN), SPECIAL_MOVE_KEY);
            }
        }
        if (passant_pawns & square_bit[f])
            append(pack_move(victims[passant_target - S::forward], kind_taking_passage, f, passant_target, PAWN),
                   SPECIAL_MOVE_KEY);
    }

    auto targets = [&](int type, auto attacks) {
        for (Bitboard from = own[type]; from; from &= from - 1) {
            const int f = bit_scan_forward(from);
            for (Bitboard t = attacks(f) & enemy; t; t &= t - 1) {
                const int to = bit_scan_forward(t), victim = victims[to];
                append(pack_move(victim, kind_capture, f, to, type), 10 * victim - type);
            }
        }
    };
    targets(KNIGHT, [](int f) { return knight_attack[f]; });
    targets(BISHOP, [&](int f) { return bishop_attacks(f, occupied); });
    targets(ROOK, [&](int f) { return rook_attacks(f, occupied); });
    targets(QUEEN, [&](int f) { return bishop_attacks(f, occupied) | rook_attacks(f, occupied); });

    // Only the lowest king: a position has one.
    if (own[KING]) {
        const int k = bit_scan_forward(own[KING]);
        for (Bitboard t = king_attack[k] & enemy; t; t &= t - 1) {
            const int to = bit_scan_forward(t), victim = victims[to];
            append(pack_move(victim, kind_capture, k, to, KING), 10 * victim - KING);
        }
    }
    list.capture_count = n;
    list.move_count = n;
}

template void generate_captures<WHITE>(MoveList& list, const Position& position);
template void generate_captures<BLACK>(MoveList& list, const Position& position);
