// Make and unmake: every field but hash_key, undo bytes in undo_stack[ply].
// The bodies live here so that every caller's move loop gets them inlined.
#pragma once
#include <cstddef>
#include <cstring>

#include "board/attacks.h"
#include "board/position.h"
#include "board/side.h"

// The record's bytes and the position's from taking_passage_yes to castling_k share one order.
static_assert(sizeof(UndoRecord) == 7);
static_assert(offsetof(Position, castling_k) - offsetof(Position, taking_passage_yes) == 6);

namespace board_detail {

// Squares and types are unsigned so that they index the tables without sign extension.
// Every member is forced inline: a caller that the profile finds cold must not make them calls.
template <Colour C>
struct Board {
    using S = Side<C>;
    Position& p;
    TARSK_ALWAYS_INLINE Bitboard* own() { return p.*S::own_pieces; }
    TARSK_ALWAYS_INLINE Bitboard* theirs() { return p.*S::their_pieces; }
    TARSK_ALWAYS_INLINE uint8_t* own_names() { return p.*S::own_names; }
    TARSK_ALWAYS_INLINE uint8_t* their_names() { return p.*S::their_names; }

    TARSK_ALWAYS_INLINE void shift(unsigned type, unsigned a, unsigned b) {
        const Bitboard ab = square_bit[a] ^ square_bit[b];
        own()[type] ^= ab;
        own_names()[b] = static_cast<uint8_t>(type);
        own_names()[a] = 0;
        p.*S::own_all ^= ab;
    }
    TARSK_ALWAYS_INLINE void remove_theirs(unsigned s) {
        const unsigned q = their_names()[s];
        theirs()[q] ^= square_bit[s];
        p.*S::their_all ^= square_bit[s];
        p.*S::their_material -= material_value[q];
        their_names()[s] = 0;
    }
    TARSK_ALWAYS_INLINE void restore_theirs(unsigned type, unsigned s) {
        their_names()[s] = static_cast<uint8_t>(type);
        theirs()[type] ^= square_bit[s];
        p.*S::their_all ^= square_bit[s];
        p.*S::their_material += material_value[type];
    }
    TARSK_ALWAYS_INLINE void promote(unsigned from, unsigned to, unsigned promoted) {
        own()[own_names()[from]] ^= square_bit[from];
        own_names()[from] = 0;
        own_names()[to] = static_cast<uint8_t>(promoted);
        own()[promoted] ^= square_bit[to];
        p.*S::own_all ^= square_bit[from] ^ square_bit[to];
        p.*S::own_material += material_value[promoted] - material_value[PAWN];
    }
    TARSK_ALWAYS_INLINE void unpromote(unsigned from, unsigned to) {
        const unsigned promoted = own_names()[to];
        p.*S::own_material += material_value[PAWN] - material_value[promoted];
        own()[promoted] ^= square_bit[to];
        own_names()[to] = 0;
        own_names()[from] = PAWN;
        own()[PAWN] ^= square_bit[from];
        p.*S::own_all ^= square_bit[from] ^ square_bit[to];
    }
    // A king move loses both rights, a rook leaving its corner loses that corner's.
    TARSK_ALWAYS_INLINE void lose_rights(unsigned piece, unsigned from) {
        if (piece == KING) {
            p.*S::castling_short = 0;
            p.*S::castling_long = 0;
        } else if (piece == ROOK) {
            if (from == S::rook_long) p.*S::castling_long = 0;
            if (from == S::rook_short) p.*S::castling_short = 0;
        }
    }
    // A rook captured on its corner costs the opponent that corner's right.
    TARSK_ALWAYS_INLINE void lose_their_rights(unsigned captured, unsigned to) {
        if (captured != ROOK) return;
        if (to == S::their_rook_long) p.*S::their_castling_long = 0;
        if (to == S::their_rook_short) p.*S::their_castling_short = 0;
    }
};

// The seven bytes as 4 + 2 + 1 non-overlapping pieces: an overlapping copy makes the next
// make's load straddle two stores, which the processor cannot forward (a stall per move).
TARSK_ALWAYS_INLINE void copy_undo_bytes(void* destination, const void* source) {
    auto* d = static_cast<unsigned char*>(destination);
    const auto* s = static_cast<const unsigned char*>(source);
    std::memcpy(d, s, 4);
    std::memcpy(d + 4, s + 4, 2);
    std::memcpy(d + 6, s + 6, 1);
}

template <Colour C>
TARSK_ALWAYS_INLINE void make(Position& position, Move m, UndoRecord& r) {
    using S = Side<C>;
    Board<C> b{position};
    Position& p = position;
    copy_undo_bytes(&r, &p.taking_passage_yes);
    p.taking_passage_yes = 0;
    p.colour_move = S::them;

    const uint32_t w = static_cast<uint32_t>(m);
    const unsigned captured = w & 63, kind = (w >> 6) & 63, from = (w >> 12) & 63, to = (w >> 18) & 63;
    constexpr unsigned back_rank = S::rook_long;
    // Most moves are quiet: they skip the dispatch on the kind.
    if (kind == kind_quiet) {
        const unsigned piece = b.own_names()[from];
        b.shift(piece, from, to);
        if (piece == PAWN) {
            if (static_cast<int>(to) - static_cast<int>(from) == 2 * S::forward) {
                p.taking_passage_yes = 1;
                p.taking_passage_x = static_cast<uint8_t>(from & 7);
                p.taking_passage_y = static_cast<uint8_t>((from + S::forward) >> 3);
            }
        } else {
            b.lose_rights(piece, from);
        }
        p.all_piece = p.all_white_piece | p.all_black_piece;
        return;
    }
    switch (kind) {
        case kind_capture: {
            b.remove_theirs(to);
            const unsigned piece = b.own_names()[from];
            b.shift(piece, from, to);
            b.lose_rights(piece, from);
            b.lose_their_rights(captured, to);
            break;
        }
        case kind_castling_long:
            b.shift(KING, from, to);
            b.shift(b.own_names()[back_rank], back_rank, back_rank + 3);
            p.*S::castling_long = 0;
            p.*S::castling_short = 0;
            break;
        case kind_castling_short:
            b.shift(KING, from, to);
            b.shift(b.own_names()[back_rank + 7], back_rank + 7, back_rank + 5);
            p.*S::castling_long = 0;
            p.*S::castling_short = 0;
            break;
        case kind_taking_passage: {
            b.shift(PAWN, from, to);
            // The en-passant capture always counts as a pawn, whatever the square holds.
            const unsigned s = to - S::forward;
            const unsigned q = b.their_names()[s];
            b.theirs()[q] ^= square_bit[s];
            p.*S::their_all ^= square_bit[s];
            b.their_names()[s] = 0;
            p.*S::their_material -= material_value[PAWN];
            break;
        }
        case 12: case 13: case 14: case 15:
            b.promote(from, to, kind - kind_promotion);
            break;
        case 22: case 23: case 24: case 25:
            b.remove_theirs(to);
            b.promote(from, to, kind - kind_capture_promotion);
            b.lose_their_rights(captured, to);
            break;
        default:
            return;
    }
    p.all_piece = p.all_white_piece | p.all_black_piece;
}

// Make changes no undo byte that it does not save, so putting all seven back restores exactly
// the fields it changed and rewrites the others with the values they still hold.
template <Colour C>
TARSK_ALWAYS_INLINE void unmake(Position& position, Move m, const UndoRecord& r) {
    using S = Side<C>;
    Board<C> b{position};
    Position& p = position;
    copy_undo_bytes(&p.taking_passage_yes, &r);
    p.colour_move = C;

    const uint32_t w = static_cast<uint32_t>(m);
    const unsigned captured = w & 63, kind = (w >> 6) & 63, from = (w >> 12) & 63, to = (w >> 18) & 63;
    constexpr unsigned back_rank = S::rook_long;
    if (kind == kind_quiet) {
        b.shift(b.own_names()[to], to, from);
        p.all_piece = p.all_white_piece | p.all_black_piece;
        return;
    }
    switch (kind) {
        case kind_capture:
            b.shift(b.own_names()[to], to, from);
            b.restore_theirs(captured, to);
            break;
        case kind_castling_long:
            b.shift(KING, to, from);
            b.shift(b.own_names()[back_rank + 3], back_rank + 3, back_rank);
            break;
        case kind_castling_short:
            b.shift(KING, to, from);
            b.shift(b.own_names()[back_rank + 5], back_rank + 5, back_rank + 7);
            break;
        case kind_taking_passage: {
            b.shift(PAWN, to, from);
            const unsigned s = to - S::forward;
            b.their_names()[s] = static_cast<uint8_t>(captured);
            b.theirs()[captured] ^= square_bit[s];
            p.*S::their_all ^= square_bit[s];
            p.*S::their_material += material_value[PAWN];
            break;
        }
        case 12: case 13: case 14: case 15:
            b.unpromote(from, to);
            break;
        case 22: case 23: case 24: case 25:
            b.unpromote(from, to);
            b.restore_theirs(captured, to);
            break;
        default:
            return;
    }
    p.all_piece = p.all_white_piece | p.all_black_piece;
}

}  // namespace board_detail

TARSK_ALWAYS_INLINE void make_move_white(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::make<WHITE>(position, moves[index], undo_stack[ply]);
}
TARSK_ALWAYS_INLINE void make_move_black(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::make<BLACK>(position, moves[index], undo_stack[ply]);
}
TARSK_ALWAYS_INLINE void unmake_move_white(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::unmake<WHITE>(position, moves[index], undo_stack[ply]);
}
TARSK_ALWAYS_INLINE void unmake_move_black(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::unmake<BLACK>(position, moves[index], undo_stack[ply]);
}
