#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/board_fixture.h"

namespace {
Bitboard squares(std::initializer_list<int> list) {
    Bitboard b = 0;
    for (int s : list) b |= square_bit[s];
    return b;
}

// The plain ray walk the tables must reproduce: each ray up to and including its first blocker.
Bitboard walk(int s, Bitboard occupied, int df, int dr) {
    Bitboard b = 0;
    for (int f = (s & 7) + df, r = (s >> 3) + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
        b |= square_bit[r * 8 + f];
        if (occupied & square_bit[r * 8 + f]) break;
    }
    return b;
}
Bitboard rook_walk(int s, Bitboard occupied) {
    return walk(s, occupied, 0, 1) | walk(s, occupied, 0, -1) | walk(s, occupied, 1, 0) | walk(s, occupied, -1, 0);
}
Bitboard bishop_walk(int s, Bitboard occupied) {
    return walk(s, occupied, 1, 1) | walk(s, occupied, 1, -1) | walk(s, occupied, -1, 1) | walk(s, occupied, -1, -1);
}
}  // namespace

TEST(Attacks, SlidersStopAtTheFirstBlockerAndIncludeIt) {
    EXPECT_EQ(rook_attacks(0, 0), squares({8, 16, 24, 32, 40, 48, 56, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(bishop_attacks(0, 0), squares({9, 18, 27, 36, 45, 54, 63}));
    const Bitboard blockers = squares({43, 25, 3, 30});  // d6 b4 d1 g4 around d4
    EXPECT_EQ(rook_attacks(27, blockers), squares({35, 43, 26, 25, 28, 29, 30, 19, 11, 3}));
    EXPECT_EQ(bishop_attacks(63, square_bit[54]), square_bit[54]);
    // An edge blocker is outside the mask and changes nothing.
    EXPECT_EQ(rook_attacks(27, blockers | square_bit[59]), rook_attacks(27, blockers));
}

TEST(Attacks, SliderTablesAgreeWithRaysOnRandomOccupancies) {
    uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (int round = 0; round < 2000; ++round) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const Bitboard occupied = x & (x >> 3);
        const int s = round & 63;
        EXPECT_EQ(rook_attacks(s, occupied), rook_walk(s, occupied)) << s;
        EXPECT_EQ(bishop_attacks(s, occupied), bishop_walk(s, occupied)) << s;
    }
}

namespace {
void expect_every_mask_subset_agrees() {
    for (int s = 0; s < 64; ++s) {
        int wrong = 0;
        const Bitboard outside_rook = ~rook_mask[s] & ~square_bit[s], outside_bishop = ~bishop_mask[s] & ~square_bit[s];
        Bitboard subset = 0;
        do {
            const Bitboard noise = outside_rook & (subset * 0x9E3779B97F4A7C15ULL);
            if (rook_attacks(s, subset | noise) != rook_walk(s, subset)) ++wrong;
            subset = (subset - rook_mask[s]) & rook_mask[s];
        } while (subset != 0);
        do {
            const Bitboard noise = outside_bishop & (subset * 0x9E3779B97F4A7C15ULL);
            if (bishop_attacks(s, subset | noise) != bishop_walk(s, subset)) ++wrong;
            subset = (subset - bishop_mask[s]) & bishop_mask[s];
        } while (subset != 0);
        EXPECT_EQ(wrong, 0) << "square " << s;
    }
}
}  // namespace

// Every occupancy of every mask (Carry-Rippler enumeration of the subsets), so a slot that a
// table layout gets wrong cannot hide; the squares outside the mask must change nothing. Both
// lookups, the magic one and, where the processor has it, the dense one.
TEST(Attacks, SliderTablesAgreeWithRaysOnEveryMaskSubset) {
    expect_every_mask_subset_agrees();  // the lookup this processor uses
#if defined(__x86_64__)
    if (dense_attacks) {  // and the magic one it stands in for
        dense_attacks = false;
        expect_every_mask_subset_agrees();
        dense_attacks = true;
    }
#endif
}

TEST(Attacks, DenseLookupIsUsedWhereThePextInstructionIsFast) {
#if defined(__x86_64__)
    EXPECT_EQ(dense_attacks, dense_attacks_available());
#else
    EXPECT_FALSE(dense_attacks_available());
#endif
}

TEST(Attacks, ScansAndCounts) {
    EXPECT_EQ(bit_scan_forward(square_bit[63]), 63);
    EXPECT_EQ(bit_scan_forward(squares({5, 40})), 5);
    EXPECT_EQ(bit_scan_forward(0), 0);
    EXPECT_EQ(bit_scan_reverse(squares({5, 40})), 40);
    EXPECT_EQ(bit_scan_reverse(squares({31, 63})), 63);
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(bit_scan_reverse(square_bit[s] | 1), s);
        EXPECT_EQ(bit_scan_reverse(~Bitboard{0} >> (63 - s)), s);  // all bits up to s: no rounding up
    }
    EXPECT_EQ(pop_count(0), 0);
    EXPECT_EQ(pop_count(~Bitboard{0}), 64);
    EXPECT_EQ(pop_count(position_from_fen(start_fen).all_piece), 32);
    const int debruijn_start[8] = {0, 1, 48, 2, 57, 49, 28, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(debruijn_index[i], debruijn_start[i]);
}

TEST(Attacks, LeaperAndPawnTables) {
    EXPECT_EQ(pawn_attack_white[8], square_bit[17]);
    EXPECT_EQ(pawn_attack_black[15], square_bit[6]);
    EXPECT_EQ(pawn_attack_white[60], 0u);
    EXPECT_EQ(pawn_attack_black[3], 0u);
    EXPECT_EQ(pawn_attack_white[27], squares({34, 36}));
    EXPECT_EQ(knight_attack[0], squares({10, 17}));
    EXPECT_EQ(pop_count(knight_attack[27]), 8);
    EXPECT_EQ(king_attack[63], squares({62, 55, 54}));
    EXPECT_EQ(ray_north_west[7], squares({14, 21, 28, 35, 42, 49, 56}));
    EXPECT_EQ(rook_mask[0], squares({8, 16, 24, 32, 40, 48, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(bishop_mask[27], squares({18, 9, 36, 45, 54, 20, 13, 34, 41}));
}
