/*
 * Compares two position records field by field and writes one line for each field or array entry
 * that differs. Two local helpers do the reporting and share one counter, which becomes the return
 * value. Neither record is changed, and a matching pair writes nothing.
 */
#include "board/self_test.h"

#include <cstdio>

#include "board/output.h"

// Zero means that the records agree in every field; with all 14 single fields, 14 bitboard slots
// and 128 square entries different, the answer is 156.
int report_position_differences(const Position& test, const Position& bitboard) {
    int count = 0;
    // Captures count by reference, so each reported line raises the total returned at the end.
    auto differ = [&](bool different, const char* message) {
        if (!different) return;
        write_line(message);
        ++count;
    };
    auto differ_at = [&](bool different, const char* message, int index) {
        if (!different) return;
        char line[96];
        // The longest message has 72 characters, so with a two-digit index and the final zero it
        // fits the 96 bytes; a longer one would be cut off, not overrun.
        std::snprintf(line, sizeof line, "%s%d", message, index);
        write_line(line);
        ++count;
    };
    differ(test.all_piece != bitboard.all_piece, "white test_all_piece != bitboard->all_piece");
    differ(test.all_white_piece != bitboard.all_white_piece, "white test_all_white_piece != bitboard->all_white_piece");
    differ(test.all_black_piece != bitboard.all_black_piece, "white test_all_black_piece != bitboard->all_black_piece");
    differ(test.colour_move != bitboard.colour_move, "white test_colour_move != bitboard->colour_move");
    differ(test.taking_passage_yes != bitboard.taking_passage_yes,
           "white test_taking_passage_yes != bitboard->taking_passage_yes");
    differ(test.taking_passage_x != bitboard.taking_passage_x,
           "white test_taking_passage_x != bitboard->taking_passage_x");
    differ(test.taking_passage_y != bitboard.taking_passage_y,
           "white test_taking_passage_y != bitboard->taking_passage_y");
    differ(test.castling_Q != bitboard.castling_Q, "white test_castling_Q != bitboard->castling_Q");
    differ(test.castling_K != bitboard.castling_K, "white test_castling_K != bitboard->castling_K");
    differ(test.castling_q != bitboard.castling_q, "white test_castling_q != bitboard->castling_q");
    differ(test.castling_k != bitboard.castling_k, "white test_castling_k != bitboard->castling_k");
    differ(test.hash_key != bitboard.hash_key, "white test_hash_key !=  bitboard->hash_key");
    differ(test.value_white_material != bitboard.value_white_material,
           "white test_value_white_material != bitboard->value_white_material");
    differ(test.value_black_material != bitboard.value_black_material,
           "white test_value_black_material != bitboard->value_black_material");
    // Runs over all seven piece-type slots, 0 included, though no piece type belongs there, so a
    // stray bit in it is reported too.
    for (int n = 0; n < 7; ++n) {
        differ_at(test.white_piece[n] != bitboard.white_piece[n],
                  "white test_white_piece[n] = bitboard->white_piece[n]", n);
        differ_at(test.black_piece[n] != bitboard.black_piece[n],
                  "white test_black_piece[n] = bitboard->black_piece[n]", n);
    }
    for (int k = 0; k < 64; ++k) {
        differ_at(test.white_name_from_coord[k] != bitboard.white_name_from_coord[k],
                  "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]", k);
        differ_at(test.black_name_from_coord[k] != bitboard.black_name_from_coord[k],
                  "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]", k);
    }
    return count;
}

// For callers that need just the printed lines; the count is dropped.
void compare_positions(const Position& test, const Position& bitboard) { report_position_differences(test, bitboard); }
