// The pawn terms' cache: a fixed direct-mapped table. An entry keeps everything its score was
// computed from, so a hit is the same pawns and tables, never a collision.
#pragma once
#include <cstdint>

#include "board/position.h"

struct PawnCacheEntry {
    Bitboard white_pawns, black_pawns;
    int32_t score;   // White's pawn terms minus Black's, 1/32 centipawn
    uint8_t tables;  // the pawn tables chosen: 4 x White's choice + Black's
};

constexpr int pawn_cache_bits = 12;
// One per searching thread, in its worker: a shared cache would be written by all. All zero is
// empty: the zero entry is the board without pawns, whose pawn terms are 0 with any tables.
struct PawnCache {
    PawnCacheEntry entry[1 << pawn_cache_bits];
};

// The tables chosen pick one of 16 neighbouring slots: the same pawns with another phase or
// the kings elsewhere, as quiescence's captures and king moves keep switching between, then
// keep an entry each instead of evicting each other (the misses saved: docs/DEVELOPING.md).
inline uint32_t pawn_cache_index(Bitboard white_pawns, Bitboard black_pawns, uint8_t tables) {
    const uint64_t h = white_pawns * 0x9E3779B97F4A7C15ULL ^ black_pawns * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<uint32_t>(h >> (64 - pawn_cache_bits)) ^ tables;
}
