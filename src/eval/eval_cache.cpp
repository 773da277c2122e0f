/*
 * Defines both caches as static arrays, so they start zeroed, just as clearing leaves them.
 */
#include "eval/eval_cache.h"

#include <cstring>

EvalCacheEntry eval_cache[1 << eval_cache_bits];
PawnCacheEntry pawn_cache[1 << pawn_cache_bits];

void clear_eval_caches() {
    std::memset(eval_cache, 0, sizeof eval_cache);
    std::memset(pawn_cache, 0, sizeof pawn_cache);
}
