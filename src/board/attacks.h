// Attack tables (magic bitboards with fixed shifts, and a dense copy where PEXT is fast), bit
// scans and population count.
#pragma once
#include <bit>
#include "board/position.h"

extern const Bitboard square_bit[64];
extern const Bitboard ray_north[64], ray_south[64], ray_east[64], ray_west[64];
extern const Bitboard ray_north_east[64], ray_north_west[64], ray_south_east[64], ray_south_west[64];
extern const Bitboard rook_mask[64], bishop_mask[64];
extern const Bitboard rook_magic[64], bishop_magic[64];
extern const Bitboard knight_attack[64], king_attack[64];
extern const Bitboard pawn_attack_white[64], pawn_attack_black[64];
extern const int32_t debruijn_index[64];

namespace board_detail {
// The leapers' targets, for the tables here and in the attack tests.
constexpr Bitboard leaps(int s, const int (&steps)[8][2]) {
    Bitboard result = 0;
    for (const auto& step : steps) {
        const int f = (s & 7) + step[0], r = (s >> 3) + step[1];
        if (f >= 0 && f < 8 && r >= 0 && r < 8) result |= Bitboard{1} << (r * 8 + f);
    }
    return result;
}
constexpr Bitboard knight_targets(int s) {
    constexpr int steps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    return leaps(s, steps);
}
constexpr Bitboard king_targets(int s) {
    constexpr int steps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    return leaps(s, steps);
}
}  // namespace board_detail

extern Bitboard rook_attack[64][4096];
extern Bitboard bishop_attack[64][512];

#if defined(__x86_64__)
// The same sets packed densely (rook rows of 2^bits(mask), then bishop rows), indexed by the
// occupancy's mask squares taken in order by the PEXT instruction: 841 KiB instead of 2.3 MiB,
// so that lookups mostly stay in the L2 cache. Used only where PEXT is fast; the bench is the
// same either way.
extern bool dense_attacks;
extern const Bitboard* rook_dense_row[64];
extern const Bitboard* bishop_dense_row[64];
// Written out so that the rest of the build needs no BMI2 target; runs only when dense_attacks.
inline uint64_t extract_bits(uint64_t b, uint64_t mask) {
    uint64_t result;
    asm("pextq %2, %1, %0" : "=r"(result) : "r"(b), "rm"(mask));
    return result;
}
#endif

inline Bitboard rook_attacks(int s, Bitboard occupancy) {
#if defined(__x86_64__)
    if (dense_attacks) return rook_dense_row[s][extract_bits(occupancy, rook_mask[s])];
#endif
    return rook_attack[s][((occupancy & rook_mask[s]) * rook_magic[s]) >> 52];
}
inline Bitboard bishop_attacks(int s, Bitboard occupancy) {
#if defined(__x86_64__)
    if (dense_attacks) return bishop_dense_row[s][extract_bits(occupancy, bishop_mask[s])];
#endif
    return bishop_attack[s][((occupancy & bishop_mask[s]) * bishop_magic[s]) >> 55];
}

// Whether this processor has a fast PEXT (x86-64 with BMI2, but not AMD before Zen 3, which
// microcodes it); init_attack_tables sets dense_attacks from it.
bool dense_attacks_available();

// Lowest set bit; an empty board gives 0, as the de Bruijn form does.
inline int bit_scan_forward(Bitboard b) { return std::countr_zero(b) & 63; }
int bit_scan_reverse(Bitboard b);  // initialisation only
// Branch-free SWAR count: without a popcount instruction in the baseline x86-64
// target, std::popcount becomes a library call that costs the evaluation a fifth.
inline int pop_count(Bitboard b) {
    b = b - ((b >> 1) & 0x5555555555555555ULL);
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((b * 0x0101010101010101ULL) >> 56);
}

void init_attack_tables();
