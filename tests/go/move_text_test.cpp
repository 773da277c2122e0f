/*
 * Compares the text that move_text writes for packed moves, and the lines print_currmove prints,
 * with literal strings. The move values come from pack_move, with squares counted from a1 = 0 to
 * h8 = 63, so 12 to 28 reads e2e4. Castling text depends on the shared engine_options.chess960
 * flag, which one test sets and must put back for tests that run later in the same process.
 */
#include <gtest/gtest.h>

#include "driver/engine_options.h"
#include "driver/move_text.h"

namespace {

struct MoveTextCase {
    Move move;
    const char* text;
};

// The first argument is the captured piece and stays 0 for en passant. Capturing on a1 while
// promoting to a knight gives b2a1n, with the promoted piece as the letter.
const MoveTextCase move_text_cases[] = {
    {0, "a1a1"},
    {pack_move(0, kind_quiet, 12, 28, PAWN), "e2e4"},
    {pack_move(0, kind_castling_short, 4, 6, KING), "e1g1"},
    {pack_move(0, kind_castling_long, 60, 58, KING), "e8c8"},
    {pack_move(0, kind_taking_passage, 36, 43, PAWN), "e5d6"},
    {pack_move(0, promotion_kind(kind_promotion, QUEEN), 52, 60, PAWN), "e7e8q"},
    {pack_move(0, promotion_kind(kind_promotion, KNIGHT), 15, 7, PAWN), "h2h1n"},
    {pack_move(ROOK, promotion_kind(kind_capture_promotion, KNIGHT), 9, 0, PAWN), "b2a1n"},
    {pack_move(KNIGHT, promotion_kind(kind_capture_promotion, BISHOP), 48, 57, PAWN), "a7b8b"},
    {pack_move(QUEEN, promotion_kind(kind_capture_promotion, ROOK), 54, 63, PAWN), "g7h8r"},
    {pack_move(QUEEN, kind_capture, 63, 0, QUEEN), "h8a1"},
};

TEST(MoveText, CoordinateNotation) {
    for (const MoveTextCase& c : move_text_cases) {
        // Five characters for a promotion such as "e7e8q", plus the terminating zero.
        char text[6];
        move_text(c.move, text);
        EXPECT_STREQ(text, c.text);
    }
}

// With UCI_Chess960 the king takes its own rook; other moves read as before.
TEST(MoveText, Chess960CastlingNamesTheRook) {
    // chess960_castling_bits takes the file of the rook. Without it the text names the h-file or
    // a-file rook. In the third case the king starts and lands on g1 (6 to 6), so only the rook's
    // square h1 can show the move.
    const MoveTextCase cases[] = {
        {pack_move(0, kind_castling_short, 4, 6, KING), "e1h1"},
        {pack_move(0, kind_castling_long, 60, 58, KING), "e8a8"},
        {pack_move(0, kind_castling_short, 6, 6, KING) | chess960_castling_bits(7), "g1h1"},
        {pack_move(0, kind_castling_long, 57, 58, KING) | chess960_castling_bits(0), "b8a8"},
        {pack_move(0, kind_castling_long, 3, 2, KING) | chess960_castling_bits(2), "d1c1"},
        {pack_move(0, kind_castling_short, 61, 62, KING) | chess960_castling_bits(6), "f8g8"},
        {pack_move(0, kind_quiet, 12, 28, PAWN), "e2e4"},
    };
    engine_options.chess960 = true;
    for (const MoveTextCase& c : cases) {
        char text[6];
        move_text(c.move, text);
        EXPECT_STREQ(text, c.text);
    }
    // EXPECT_STREQ does not leave the test on a mismatch, so this reset is still reached.
    engine_options.chess960 = false;
}

TEST(MoveText, CurrentMoveLineHasNoPromotionLetter) {
    MoveList list{};
    // The list index and the printed number are separate arguments: index 2 is printed as number
    // 3, and index 7 as 255.
    list.move[2] = pack_move(0, kind_quiet, 6, 21, KNIGHT);
    list.move[7] = pack_move(0, promotion_kind(kind_promotion, QUEEN), 52, 60, PAWN);
    testing::internal::CaptureStdout();
    print_currmove(list, 3, 2, 12);
    print_currmove(list, 255, 7, 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info currmove g1f3 currmovenumber 3 depth 12\n"
              "info currmove e7e8 currmovenumber 255 depth 100\n");
}

}  // namespace
