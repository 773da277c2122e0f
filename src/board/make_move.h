// Make and unmake: every field but hash_key, undo bytes in undo_stack[ply]; the null move.
// The bodies live here so that every caller's move loop gets them inlined.
#pragma once
#include <bit>
#include <cstddef>
#include <cstring>

#include "board/attacks.h"
#include "board/castling.h"
#include "board/position.h"
#include "board/side.h"
#include "board/zobrist.h"

// The record's bytes and the position's from taking_passage_yes to castling_k share one order.
static_assert(sizeof(UndoRecord) == 8 && offsetof(UndoRecord, castling_k) == 6);
static_assert(offsetof(Position, castling_k) - offsetof(Position, taking_passage_yes) == 6);
// colour_move stands just before them, on a word boundary.
static_assert(offsetof(Position, taking_passage_yes) - offsetof(Position, colour_move) == 1);
static_assert(offsetof(Position, colour_move) % 8 == 0);
// Each colour's castling bytes lie side by side, long first, as in the mask table below.
static_assert(offsetof(Position, castling_K) - offsetof(Position, castling_Q) == 1);
static_assert(offsetof(Position, castling_k) - offsetof(Position, castling_q) == 1);

namespace board_detail {

// Squares and types are unsigned so that they index the tables without sign extension.
// Every member is forced inline: a caller that the profile finds cold must not make them calls.
// Each toggles all_piece with the colour set it changes: the two sets are disjoint, so the
// union stays exact without being rebuilt from them.
template <Colour C>
struct Board {
    static constexpr Colour them = Side<C>::them;
    Position& p;

    TARSK_ALWAYS_INLINE void shift(unsigned type, unsigned a, unsigned b) {
        const Bitboard ab = square_bit[a] ^ square_bit[b];
        pieces<C>(p)[type] ^= ab;
        names<C>(p)[b] = static_cast<PieceType>(type);
        names<C>(p)[a] = NO_PIECE;
        occupancy<C>(p) ^= ab;
        p.all_piece ^= ab;
    }
    TARSK_ALWAYS_INLINE void remove_theirs(unsigned s) {
        const unsigned q = names<them>(p)[s];
        pieces<them>(p)[q] ^= square_bit[s];
        occupancy<them>(p) ^= square_bit[s];
        p.all_piece ^= square_bit[s];
        material<them>(p) -= material_value[q];
        names<them>(p)[s] = NO_PIECE;
    }
    TARSK_ALWAYS_INLINE void restore_theirs(unsigned type, unsigned s) {
        names<them>(p)[s] = static_cast<PieceType>(type);
        pieces<them>(p)[type] ^= square_bit[s];
        occupancy<them>(p) ^= square_bit[s];
        p.all_piece ^= square_bit[s];
        material<them>(p) += material_value[type];
    }
    TARSK_ALWAYS_INLINE void promote(unsigned from, unsigned to, unsigned promoted) {
        pieces<C>(p)[names<C>(p)[from]] ^= square_bit[from];
        names<C>(p)[from] = NO_PIECE;
        names<C>(p)[to] = static_cast<PieceType>(promoted);
        pieces<C>(p)[promoted] ^= square_bit[to];
        occupancy<C>(p) ^= square_bit[from] ^ square_bit[to];
        p.all_piece ^= square_bit[from] ^ square_bit[to];
        material<C>(p) += material_value[promoted] - material_value[PAWN];
    }
    TARSK_ALWAYS_INLINE void unpromote(unsigned from, unsigned to) {
        const unsigned promoted = names<C>(p)[to];
        material<C>(p) += material_value[PAWN] - material_value[promoted];
        pieces<C>(p)[promoted] ^= square_bit[to];
        names<C>(p)[to] = NO_PIECE;
        names<C>(p)[from] = PAWN;
        pieces<C>(p)[PAWN] ^= square_bit[from];
        occupancy<C>(p) ^= square_bit[from] ^ square_bit[to];
        p.all_piece ^= square_bit[from] ^ square_bit[to];
    }
    // A king move loses both rights, a rook leaving its corner loses that corner's. The rights
    // are masked from a table rather than tested: which piece moves is not predictable.
    TARSK_ALWAYS_INLINE void lose_rights(unsigned piece, unsigned from) {
        // Both bytes at once, with one 16-bit mask.
        uint16_t rights, kept;
        std::memcpy(&rights, &castling_long<C>(p), 2);
        std::memcpy(&kept, &rights_kept<C>.at[piece][from], 2);
        rights &= kept;
        std::memcpy(&castling_long<C>(p), &rights, 2);
    }
    // A castling rook captured costs the opponent its right.
    TARSK_ALWAYS_INLINE void lose_their_rights(unsigned captured, unsigned to) {
        if (captured != ROOK) return;
        uint16_t rights, kept;
        std::memcpy(&rights, &castling_long<them>(p), 2);
        std::memcpy(&kept, &rights_kept<them>.at[ROOK][to], 2);
        rights &= kept;
        std::memcpy(&castling_long<them>(p), &rights, 2);
    }
};

// King and rook of a Chess960 castling from their squares to the others (both ways: unmake swaps
// them). Either may end where it or the other started, so both leave before either arrives.
template <Colour C>
[[gnu::noinline, gnu::cold]] void castle_960(Position& p, unsigned king_from, unsigned king_to, unsigned rook_from,
                                             unsigned rook_to) {
    pieces<C>(p)[KING] ^= square_bit[king_from] ^ square_bit[king_to];
    pieces<C>(p)[ROOK] ^= square_bit[rook_from] ^ square_bit[rook_to];
    names<C>(p)[king_from] = NO_PIECE;
    names<C>(p)[rook_from] = NO_PIECE;
    names<C>(p)[king_to] = KING;
    names<C>(p)[rook_to] = ROOK;
    const Bitboard change =
        (square_bit[king_from] | square_bit[rook_from]) ^ (square_bit[king_to] | square_bit[rook_to]);
    occupancy<C>(p) ^= change;
    p.all_piece ^= change;
}
template <Colour C>
TARSK_ALWAYS_INLINE unsigned castling_rook_from(Move m) {
    return Side<C>::back_rank + castling_rook_file(m);
}

// The seven bytes move as one aligned word with colour_move in its lowest byte: make saves the
// word shifted down (the record's spare byte gets 0), unmake puts it back with the mover's colour.
// Every load meets a store of the same word, so the processor can forward it (pieced or
// overlapping copies cannot be forwarded: a stall per move).
TARSK_ALWAYS_INLINE void save_undo_bytes(UndoRecord& r, const Position& p) {
    uint64_t word;
    std::memcpy(&word, &p.colour_move, 8);
    word >>= 8;
    std::memcpy(&r, &word, 8);
}
TARSK_ALWAYS_INLINE void restore_undo_bytes(Position& p, const UndoRecord& r, Colour mover) {
    uint64_t word;
    std::memcpy(&word, &r, 8);
    word = word << 8 | mover;
    std::memcpy(&p.colour_move, &word, 8);
}
static_assert(std::endian::native == std::endian::little, "the undo word keeps colour_move in its low byte");

template <Colour C>
TARSK_ALWAYS_INLINE void make(Position& position, Move m, UndoRecord& r) {
    using S = Side<C>;
    constexpr Colour them = S::them;
    Board<C> b{position};
    Position& p = position;
    save_undo_bytes(r, p);
    p.taking_passage_yes = 0;
    p.colour_move = them;

    const uint32_t w = static_cast<uint32_t>(m);
    const unsigned captured = w & 63, kind = (w >> 6) & 63, from = (w >> 12) & 63, to = (w >> 18) & 63;
    constexpr unsigned back_rank = S::back_rank;
    // Most moves are quiet: they skip the dispatch on the kind.
    if (kind == kind_quiet) {
        const unsigned piece = names<C>(p)[from];
        b.shift(piece, from, to);
        // One test for the rare double step instead of one on the piece type for every move.
        if ((piece == PAWN) & (static_cast<int>(to) - static_cast<int>(from) == 2 * S::forward)) {
            p.taking_passage_yes = 1;
            p.taking_passage_x = static_cast<uint8_t>(from & 7);
            p.taking_passage_y = static_cast<uint8_t>((from + S::forward) >> 3);
        }
        b.lose_rights(piece, from);  // a pawn keeps both
        return;
    }
    switch (kind) {
        case kind_capture: {
            b.remove_theirs(to);
            const unsigned piece = names<C>(p)[from];
            b.shift(piece, from, to);
            b.lose_rights(piece, from);
            b.lose_their_rights(captured, to);
            break;
        }
        case kind_castling_long:
            if (is_chess960_castling(m)) {
                castle_960<C>(p, from, to, castling_rook_from<C>(m), back_rank + 3);
            } else {
                b.shift(KING, from, to);
                b.shift(names<C>(p)[back_rank], back_rank, back_rank + 3);
            }
            castling_long<C>(p) = 0;
            castling_short<C>(p) = 0;
            break;
        case kind_castling_short:
            if (is_chess960_castling(m)) {
                castle_960<C>(p, from, to, castling_rook_from<C>(m), back_rank + 5);
            } else {
                b.shift(KING, from, to);
                b.shift(names<C>(p)[back_rank + 7], back_rank + 7, back_rank + 5);
            }
            castling_long<C>(p) = 0;
            castling_short<C>(p) = 0;
            break;
        case kind_taking_passage: {
            b.shift(PAWN, from, to);
            // The en-passant capture always counts as a pawn, whatever the square holds.
            const unsigned s = to - S::forward;
            const unsigned q = names<them>(p)[s];
            pieces<them>(p)[q] ^= square_bit[s];
            occupancy<them>(p) ^= square_bit[s];
            p.all_piece ^= square_bit[s];
            names<them>(p)[s] = NO_PIECE;
            material<them>(p) -= material_value[PAWN];
            break;
        }
        default:
            if (!is_promotion(kind)) return;
            if (kind < kind_capture_promotion) {
                b.promote(from, to, promoted_type(kind));
            } else {
                b.remove_theirs(to);
                b.promote(from, to, promoted_type(kind));
                b.lose_their_rights(captured, to);
            }
            break;
    }
}

// Make changes no undo byte that it does not save, so putting all seven back restores exactly
// the fields it changed and rewrites the others with the values they still hold.
template <Colour C>
TARSK_ALWAYS_INLINE void unmake(Position& position, Move m, const UndoRecord& r) {
    using S = Side<C>;
    constexpr Colour them = S::them;
    Board<C> b{position};
    Position& p = position;
    restore_undo_bytes(p, r, C);

    const uint32_t w = static_cast<uint32_t>(m);
    const unsigned captured = w & 63, kind = (w >> 6) & 63, from = (w >> 12) & 63, to = (w >> 18) & 63;
    constexpr unsigned back_rank = S::back_rank;
    if (kind == kind_quiet) {
        b.shift(names<C>(p)[to], to, from);
        return;
    }
    switch (kind) {
        case kind_capture:
            b.shift(names<C>(p)[to], to, from);
            b.restore_theirs(captured, to);
            break;
        case kind_castling_long:
            if (is_chess960_castling(m)) {
                castle_960<C>(p, to, from, back_rank + 3, castling_rook_from<C>(m));
                break;
            }
            b.shift(KING, to, from);
            b.shift(names<C>(p)[back_rank + 3], back_rank + 3, back_rank);
            break;
        case kind_castling_short:
            if (is_chess960_castling(m)) {
                castle_960<C>(p, to, from, back_rank + 5, castling_rook_from<C>(m));
                break;
            }
            b.shift(KING, to, from);
            b.shift(names<C>(p)[back_rank + 5], back_rank + 5, back_rank + 7);
            break;
        case kind_taking_passage: {
            b.shift(PAWN, to, from);
            const unsigned s = to - S::forward;
            names<them>(p)[s] = static_cast<PieceType>(captured);
            pieces<them>(p)[captured] ^= square_bit[s];
            occupancy<them>(p) ^= square_bit[s];
            p.all_piece ^= square_bit[s];
            material<them>(p) += material_value[PAWN];
            break;
        }
        default:
            if (!is_promotion(kind)) return;
            b.unpromote(from, to);
            if (kind > kind_capture_promotion) b.restore_theirs(captured, to);
            break;
    }
}

// Quiescence's make and unmake: its subtree reads neither the castling rights nor the key, so
// a plain capture leaves the rights alone (unmake's undo word puts them back either way), and
// takes the piece types from the move instead of the board. Other kinds go the general way.
// The sets toggle alike both ways; the names and the material follow the direction.
template <Colour C, bool taking_back>
TARSK_ALWAYS_INLINE void toggle_capture(Position& p, unsigned captured, unsigned from, unsigned to, unsigned piece) {
    constexpr Colour them = Side<C>::them;
    const Bitboard to_bit = square_bit[to], from_bit = square_bit[from];
    pieces<them>(p)[captured] ^= to_bit;
    occupancy<them>(p) ^= to_bit;
    pieces<C>(p)[piece] ^= from_bit ^ to_bit;
    occupancy<C>(p) ^= from_bit ^ to_bit;
    p.all_piece ^= from_bit;  // the target square stays taken
    if constexpr (taking_back) {
        material<them>(p) += material_value[captured];
        names<C>(p)[from] = static_cast<PieceType>(piece);
        names<C>(p)[to] = NO_PIECE;
        names<them>(p)[to] = static_cast<PieceType>(captured);
    } else {
        material<them>(p) -= material_value[captured];
        names<them>(p)[to] = NO_PIECE;
        names<C>(p)[to] = static_cast<PieceType>(piece);
        names<C>(p)[from] = NO_PIECE;
    }
}
template <Colour C, bool taking_back>
TARSK_ALWAYS_INLINE void capture_either_way(Position& p, Move m, UndoRecord& r) {
    const uint32_t w = static_cast<uint32_t>(m);
    const unsigned captured = w & 63, kind = (w >> 6) & 63, from = (w >> 12) & 63, to = (w >> 18) & 63,
                   piece = (w >> 24) & 7;
    if (kind != kind_capture) {
        if constexpr (taking_back) unmake<C>(p, m, r);
        else make<C>(p, m, r);
        return;
    }
    if constexpr (taking_back) {
        restore_undo_bytes(p, r, C);
    } else {
        save_undo_bytes(r, p);
        p.taking_passage_yes = 0;
        p.colour_move = Side<C>::them;
    }
    toggle_capture<C, taking_back>(p, captured, from, to, piece);
}

}  // namespace board_detail

// The key after m from the key before it and the en-passant and castling fields before it, of the
// position or of its undo record: the search requests the child's table slot before make.
template <Colour C, typename Before>
TARSK_ALWAYS_INLINE uint64_t key_after(uint64_t key, const Before& before, Move m) {
    using S = Side<C>;
    constexpr Colour them = S::them;
    constexpr uint64_t long_key = C == WHITE ? zobrist_castling_Q : zobrist_castling_q;
    constexpr uint64_t short_key = C == WHITE ? zobrist_castling_K : zobrist_castling_k;
    constexpr uint64_t their_long_key = C == WHITE ? zobrist_castling_q : zobrist_castling_Q;
    constexpr uint64_t their_short_key = C == WHITE ? zobrist_castling_k : zobrist_castling_K;
    const uint64_t(&own)[7][64] = zobrist_key[C == WHITE ? 1 : 0];
    const uint64_t(&their)[7][64] = zobrist_key[C == WHITE ? 0 : 1];
    const uint32_t w = static_cast<uint32_t>(m);
    const unsigned captured = w & 63, kind = (w >> 6) & 63, from = (w >> 12) & 63, to = (w >> 18) & 63,
                   piece = (w >> 24) & 7;
    constexpr unsigned back_rank = S::back_rank;

    key ^= zobrist_side;
    if (before.taking_passage_yes) key ^= taking_passage_key(before.taking_passage_x, before.taking_passage_y);
    // Rights exist in few positions of a search, so the test on them is mostly the same.
    uint16_t rights;
    std::memcpy(&rights, &castling_long<C>(before), 2);
    if (rights != 0) {
        uint16_t kept;
        std::memcpy(&kept, &board_detail::rights_kept<C>.at[piece][from], 2);
        const uint16_t lost = rights & ~kept;
        if (lost & 0xFF) key ^= long_key;
        if (lost >> 8) key ^= short_key;
    }
    if (kind == kind_quiet) {
        key ^= own[piece][from] ^ own[piece][to];
        if ((piece == PAWN) & (static_cast<int>(to) - static_cast<int>(from) == 2 * S::forward))
            key ^= taking_passage_key(uint8_t(from & 7), uint8_t((from + S::forward) >> 3));
        return key;
    }
    const auto their_rights = [&] {
        if (captured != ROOK) return;
        uint16_t their_rights_before, kept;
        std::memcpy(&their_rights_before, &castling_long<them>(before), 2);
        std::memcpy(&kept, &board_detail::rights_kept<them>.at[ROOK][to], 2);
        const uint16_t lost = their_rights_before & ~kept;
        if (lost & 0xFF) key ^= their_long_key;
        if (lost >> 8) key ^= their_short_key;
    };
    const auto chess960_castling_key = [&](unsigned rook_to) {
        const unsigned rook_from = board_detail::castling_rook_from<C>(m);
        key ^= own[KING][from] ^ own[KING][to] ^ own[ROOK][rook_from] ^ own[ROOK][rook_to];
    };
    switch (kind) {
        case kind_capture:
            key ^= own[piece][from] ^ own[piece][to] ^ their[captured][to];
            their_rights();
            break;
        case kind_castling_long:
            if (is_chess960_castling(m)) chess960_castling_key(back_rank + 3);
            else key ^= own[piece][from] ^ own[piece][to] ^ own[ROOK][back_rank] ^ own[ROOK][back_rank + 3];
            break;
        case kind_castling_short:
            if (is_chess960_castling(m)) chess960_castling_key(back_rank + 5);
            else key ^= own[piece][from] ^ own[piece][to] ^ own[ROOK][back_rank + 7] ^ own[ROOK][back_rank + 5];
            break;
        case kind_taking_passage: key ^= own[piece][from] ^ own[piece][to] ^ their[captured][to - S::forward]; break;
        default:
            if (!is_promotion(kind)) break;
            key ^= own[piece][from] ^ own[promoted_type(kind)][to];
            if (kind > kind_capture_promotion) {
                key ^= their[captured][to];
                their_rights();
            }
            break;
    }
    return key;
}

// Make and unmake of moves[index] for colour C, undo bytes in undo_stack[ply].
template <Colour C>
TARSK_ALWAYS_INLINE void make_move(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::make<C>(position, moves[index], undo_stack[ply]);
}
template <Colour C>
TARSK_ALWAYS_INLINE void unmake_move(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::unmake<C>(position, moves[index], undo_stack[ply]);
}
template <Colour C>
TARSK_ALWAYS_INLINE void make_capture_move(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::capture_either_way<C, false>(position, moves[index], undo_stack[ply]);
}
template <Colour C>
TARSK_ALWAYS_INLINE void unmake_capture_move(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    board_detail::capture_either_way<C, true>(position, moves[index], undo_stack[ply]);
}
// The same with the undo bytes in the caller's record: each search keeps its own stack.
template <Colour C>
TARSK_ALWAYS_INLINE void make_move(Position& position, Move move, UndoRecord& undo) {
    board_detail::make<C>(position, move, undo);
}
template <Colour C>
TARSK_ALWAYS_INLINE void unmake_move(Position& position, Move move, const UndoRecord& undo) {
    board_detail::unmake<C>(position, move, undo);
}
template <Colour C>
TARSK_ALWAYS_INLINE void make_capture_move(Position& position, Move move, UndoRecord& undo) {
    board_detail::capture_either_way<C, false>(position, move, undo);
}
template <Colour C>
TARSK_ALWAYS_INLINE void unmake_capture_move(Position& position, Move move, UndoRecord& undo) {
    board_detail::capture_either_way<C, true>(position, move, undo);
}
TARSK_ALWAYS_INLINE void make_move_white(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    make_move<WHITE>(position, moves, index, ply);
}
TARSK_ALWAYS_INLINE void make_move_black(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    make_move<BLACK>(position, moves, index, ply);
}
TARSK_ALWAYS_INLINE void unmake_move_white(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    unmake_move<WHITE>(position, moves, index, ply);
}
TARSK_ALWAYS_INLINE void unmake_move_black(Position& position, const Move* moves, uint8_t index, uint8_t ply) {
    unmake_move<BLACK>(position, moves, index, ply);
}

// The null move: the same position with the other side to move and no en-passant capture.
// Unlike make it keeps hash_key in step, since the search probes the child's key at once.
struct NullMoveUndo {
    uint8_t taking_passage_yes, taking_passage_x, taking_passage_y, colour_move;
    uint64_t hash_key;
};

inline void make_null_move(Position& position, NullMoveUndo& undo) {
    Position& p = position;
    undo = {p.taking_passage_yes, p.taking_passage_x, p.taking_passage_y, p.colour_move, p.hash_key};
    if (p.taking_passage_yes) p.hash_key ^= taking_passage_key(p.taking_passage_x, p.taking_passage_y);
    p.hash_key ^= zobrist_side;
    p.taking_passage_yes = 0;
    p.taking_passage_x = 0;
    p.taking_passage_y = 0;
    p.colour_move = p.colour_move == WHITE ? BLACK : WHITE;
}

inline void unmake_null_move(Position& position, const NullMoveUndo& undo) {
    Position& p = position;
    p.taking_passage_yes = undo.taking_passage_yes;
    p.taking_passage_x = undo.taking_passage_x;
    p.taking_passage_y = undo.taking_passage_y;
    p.colour_move = undo.colour_move;
    p.hash_key = undo.hash_key;
}
