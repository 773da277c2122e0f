/*
 * Captures what compare_positions prints for two positions, where empty output stands for equal,
 * and uses that same report to judge copy_position.
 */
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/self_test.h"

namespace {
std::string report(const Position& test, const Position& live) {
    testing::internal::CaptureStdout();
    compare_positions(test, live);
    return testing::internal::GetCapturedStdout();
}
}  // namespace

TEST(SelfTest, MessagesNameEachDifferenceInOrder) {
    const Position live = position_from_fen(start_fen);
    Position test = live;
    EXPECT_EQ(report(test, live), "");

    test.hash_key ^= 1;
    EXPECT_EQ(report(test, live), "white test_hash_key !=  bitboard->hash_key\n");

    // Starting again from live removes the earlier difference, so the next report lists just the
    // new ones.
    test = live;
    test.white_piece[3] ^= 1;
    test.white_name_from_coord[10] = QUEEN;
    test.black_name_from_coord[63] = NO_PIECE;
    test.taking_passage_x = 7;  // compared although taking_passage_yes is 0
    // The order follows the comparison, not the assignments above: the en passant field was
    // changed last but is reported first. Array messages end with the differing index, here 3, 10
    // and 63.
    EXPECT_EQ(report(test, live),
              "white test_taking_passage_x != bitboard->taking_passage_x\n"
              "white test_white_piece[n] = bitboard->white_piece[n]3\n"
              "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]10\n"
              "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]63\n");

    test = live;
    test.all_piece = 0;
    test.castling_q = 0;
    test.value_black_material = 1;
    test.black_piece[0] = 1;
    EXPECT_EQ(report(test, live),
              "white test_all_piece != bitboard->all_piece\n"
              "white test_castling_q != bitboard->castling_q\n"
              "white test_value_black_material != bitboard->value_black_material\n"
              "white test_black_piece[n] = bitboard->black_piece[n]0\n");
}

TEST(SelfTest, CopyPositionCopiesEveryField) {
    Position source = position_from_fen("r3k2r/8/8/8/4Pp2/8/8/R3K2R b KQkq e3 0 1");
    // destination starts zeroed, so these values must be nonzero for a skipped copy to show up in
    // the report.
    source.hash_key = 12345;
    source.value_white_material = 7;
    Position destination{};
    copy_position(destination, source);
    EXPECT_EQ(report(destination, source), "");
}
