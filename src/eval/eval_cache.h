// The evaluation's caches: whole evaluations and the pawn terms, each a fixed direct-mapped table.
// An entry keeps everything its value was computed from, so a hit is the same board, never a
// collision. The index hashes the board itself, not the Zobrist key: quiescence does not keep
// that key up to date, and the tools change the key set, which would stale a key-indexed table.
#pragma once
#include <cstdint>

#include "board/position.h"

// Every square's piece on a consistent board: the type (1 to 6, never 0) from three bit planes,
// so the planes together are the occupancy, and White's occupancy tells the colours apart.
struct BoardPrint {
    Bitboard white, plane[3];
    bool operator==(const BoardPrint&) const = default;
};

inline BoardPrint board_print(const Position& p) {
    const Bitboard* w = p.white_piece;
    const Bitboard* b = p.black_piece;
    const Bitboard bishops = w[BISHOP] | b[BISHOP], queens = w[QUEEN] | b[QUEEN], kings = w[KING] | b[KING];
    return {p.all_white_piece,
            {w[PAWN] | b[PAWN] | bishops | queens, w[KNIGHT] | b[KNIGHT] | bishops | kings,
             w[ROOK] | b[ROOK] | queens | kings}};
}

// A zeroed entry stands for the empty board in the endgame, whose value is 0: it needs no mark.
struct EvalCacheEntry {
    BoardPrint board;
    int32_t value;       // centipawns, as eval returns it
    uint8_t middlegame;  // the phase, which the material fields decide, not the board
};

struct PawnCacheEntry {
    Bitboard white_pawns, black_pawns;
    int32_t score;   // White's pawn terms minus Black's, 1/32 centipawn
    uint8_t tables;  // the pawn tables chosen: 4 x White's choice + Black's
};

constexpr int eval_cache_bits = 12;
constexpr int pawn_cache_bits = 12;
extern EvalCacheEntry eval_cache[1 << eval_cache_bits];
extern PawnCacheEntry pawn_cache[1 << pawn_cache_bits];

inline uint32_t eval_cache_index(const BoardPrint& b) {
    const uint64_t h = b.white * 0x9E3779B97F4A7C15ULL ^ b.plane[0] * 0x165667B19E3779F9ULL ^
                       b.plane[1] * 0xD6E8FEB86659FD93ULL ^ b.plane[2] * 0xFF51AFD7ED558CCDULL;
    return static_cast<uint32_t>(h >> (64 - eval_cache_bits));
}

inline uint32_t pawn_cache_index(Bitboard white_pawns, Bitboard black_pawns) {
    const uint64_t h = white_pawns * 0x9E3779B97F4A7C15ULL ^ black_pawns * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<uint32_t>(h >> (64 - pawn_cache_bits));
}

// Forgets every entry (for tests that start from a known state; values never go stale).
void clear_eval_caches();
