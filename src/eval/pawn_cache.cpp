/*
 * Keeps a pawn table per thread and resets it.
 */
#include "eval/pawn_cache.h"

#include <cstring>

thread_local PawnCacheEntry pawn_cache[1 << pawn_cache_bits];

// Clears only the calling thread's table.
void clear_pawn_cache() { std::memset(pawn_cache, 0, sizeof pawn_cache); }
