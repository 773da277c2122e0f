#include "search/move_ordering.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <climits>

#define TARSK_WIDE __attribute__((target("avx512f,popcnt")))

namespace {

// GCC 12's unmasked forms start from an undefined register and warn of it.
TARSK_WIDE __attribute__((always_inline)) inline __m512i max_lanes(__m512i a, __m512i b) {
    return _mm512_maskz_max_epi32(0xFFFF, a, b);
}

// Lane l takes lane l - S; the first S lanes take `fill`.
template <int S>
TARSK_WIDE __attribute__((always_inline)) inline __m512i lanes_up(__m512i v, __m512i fill) {
    return _mm512_maskz_alignr_epi32(0xFFFF, v, fill, 16 - S);
}

}  // namespace

const bool wide_exchange_sort = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("popcnt");
}();

// The held key on reaching each key is the running maximum of the held key and those before;
// the keys above it are where exchanges happen, and each takes the entry of the one before it
// (the first, the held entry). So sixteen keys at a time, with no branch on the data.
TARSK_WIDE void exchange_sort_step_wide(MoveList& list, int i, int end) {
    int32_t* const keys = list.sort_key;
    Move* const moves = list.move;
    const __m512i lowest = _mm512_set1_epi32(INT32_MIN);
    const __m512i last_lane = _mm512_set1_epi32(15);
    __m512i held_key = _mm512_set1_epi32(keys[i]);
    __m512i held_move = _mm512_set1_epi32(moves[i]);
    for (int j = i + 1; j < end; j += 16) {
        const __mmask16 valid = end - j >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (end - j)) - 1);
        // Lanes past the end hold the lowest key, which never beats the held one.
        const __m512i k = _mm512_mask_loadu_epi32(lowest, valid, keys + j);
        const __m512i m = _mm512_maskz_loadu_epi32(valid, moves + j);
        __m512i run = max_lanes(k, lanes_up<1>(k, lowest));
        run = max_lanes(run, lanes_up<2>(run, lowest));
        run = max_lanes(run, lanes_up<4>(run, lowest));
        run = max_lanes(run, lanes_up<8>(run, lowest));
        const __m512i before = max_lanes(lanes_up<1>(run, lowest), held_key);

        const __mmask16 exchange = _mm512_cmpgt_epi32_mask(k, before);
        _mm512_mask_storeu_epi32(keys + j, exchange, before);
        const __m512i taken = _mm512_maskz_compress_epi32(exchange, m);
        const __m512i given = lanes_up<1>(taken, held_move);
        _mm512_mask_storeu_epi32(moves + j, exchange, _mm512_maskz_expand_epi32(exchange, given));

        // The last exchanged entry is held on: lane `count` of given, or of taken's last when all 16 were.
        const int count = __builtin_popcount(unsigned(exchange));
        held_move = _mm512_permutex2var_epi32(given, _mm512_set1_epi32(count + 15 * (count >> 4)), taken);
        held_key = max_lanes(held_key, _mm512_maskz_permutexvar_epi32(0xFFFF, last_lane, run));
    }
    // Plain stores: the picker reads entry i next, and a masked store would not forward to that load.
    keys[i] = _mm512_cvtsi512_si32(held_key);
    moves[i] = _mm512_cvtsi512_si32(held_move);
}
#endif
