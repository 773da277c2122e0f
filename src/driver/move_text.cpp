/*
 * Spells a move as two squares, each a file letter and a rank digit, taking the second from
 * move_text_target so that castling follows the chess960 option; print_currmove reuses that
 * spelling for its progress line.
 */
#include "driver/move_text.h"

#include <cstdio>
#include "board/output.h"
#include "driver/engine_options.h"

int move_text_target(Move move) {
    const int kind = move_kind(move);
    if (!engine_options.chess960 || (kind != kind_castling_long && kind != kind_castling_short)) return move_to(move);
    // Masking with 56 clears the file and keeps the rank: a king on e8, 60, gives a8, 56, and
    // adding 7 names h8, 63.
    const int back_rank = move_from(move) & 56;
    if (is_chess960_castling(move)) return back_rank + castling_rook_file(move);
    return back_rank + (kind == kind_castling_long ? 0 : 7);
}

void move_text(Move move, char* text) {
    int from = move_from(move);
    int to = move_text_target(move);
    text[0] = static_cast<char>('a' + (from & 7));
    text[1] = static_cast<char>('1' + (from >> 3));
    text[2] = static_cast<char>('a' + (to & 7));
    text[3] = static_cast<char>('1' + (to >> 3));
    text[4] = 0;
    int kind = move_kind(move);
    if (is_promotion(kind)) {
        static const char promotion_letter[4] = {'n', 'b', 'r', 'q'};
        // Subtracting KNIGHT turns the promoted type into an index from 0, in the order of the
        // letters.
        text[4] = promotion_letter[promoted_type(kind) - KNIGHT];
        text[5] = 0;
    }
}

void print_currmove(const MoveList& list, uint8_t number, uint8_t index, uint8_t depth) {
    char text[6];
    move_text(list.move[index], text);
    text[4] = 0;  // the current-move line never carries a promotion letter
    char line[64];
    std::snprintf(line, sizeof line, "info currmove %s currmovenumber %u depth %u", text, static_cast<unsigned>(number),
                  static_cast<unsigned>(depth));
    write_line(line);
}
