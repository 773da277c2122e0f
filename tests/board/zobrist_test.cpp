/*
 * Checks how the key table is filled from a replaceable number source and how compute_hash_key
 * XORs those keys into the key of a position.
 */
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/zobrist.h"

namespace {
int counter = 0;
int counting_source() { return ++counter; }
}  // namespace

TEST(Zobrist, KeysFillInColourTypeSquareOrderFromFiveCalls) {
    counter = 0;
    init_zobrist_keys_from(counting_source);
    // 2 colours * 6 piece types * 64 squares * 5 calls = 3840.
    EXPECT_EQ(counter, 3840);
    auto combine = [](uint64_t r1) {
        return r1 ^ ((r1 + 1) << 15) ^ ((r1 + 2) << 31) ^ ((r1 + 3) << 47) ^ ((r1 + 4) << 59);
    };
    EXPECT_EQ(zobrist_key[0][1][0], combine(1));
    EXPECT_EQ(zobrist_key[0][1][1], combine(6));
    // Colour 1 starts after the 6 * 64 = 384 keys of colour 0, so its first call returns 1921.
    EXPECT_EQ(zobrist_key[1][1][0], combine(1 + 5 * 384));
    EXPECT_EQ(zobrist_key[1][6][63], combine(3836));
    EXPECT_EQ(zobrist_key[0][0][5], 0u);
    // Puts the regular keys back, since the counting source has overwritten the global table.
    init_zobrist_keys();
}

TEST(Zobrist, ComputedKeyOfTheStartAndEnPassantPositions) {
    Position p = position_from_fen(start_fen);
    compute_hash_key(p);
    uint64_t expected =
        zobrist_side ^ zobrist_castling_K ^ zobrist_castling_Q ^ zobrist_castling_k ^ zobrist_castling_q;
    for (int s = 0; s < 64; ++s) {
        if (p.white_name_from_coord[s]) expected ^= zobrist_key[1][p.white_name_from_coord[s]][s];
        if (p.black_name_from_coord[s]) expected ^= zobrist_key[0][p.black_name_from_coord[s]][s];
    }
    EXPECT_EQ(p.hash_key, expected);

    Position e3 = position_from_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    Position no_ep = position_from_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    compute_hash_key(e3);
    compute_hash_key(no_ep);
    // The positions differ just in en passant, so all other keys cancel out and leave the constant
    // and file 4 ^ rank 2 = 6.
    EXPECT_EQ(e3.hash_key ^ no_ep.hash_key, zobrist_taking_passage ^ (4 ^ 2));
}
