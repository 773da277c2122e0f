/*
 * Turns packed moves into coordinate text and writes the current-move line from it.
 */
#include "driver/move_text.h"

#include <cstdio>
#include "board/output.h"

void move_text(Move move, char* text) {
    int from = move_from(move);
    int to = move_to(move);
    // The low three bits of a square are its file, the rest its rank: 28 gives 28 & 7 = 4 and 28
    // >> 3 = 3, so "e4".
    text[0] = static_cast<char>('a' + (from & 7));
    text[1] = static_cast<char>('1' + (from >> 3));
    text[2] = static_cast<char>('a' + (to & 7));
    text[3] = static_cast<char>('1' + (to >> 3));
    text[4] = 0;
    int kind = move_kind(move);
    if (is_promotion(kind)) {
        static const char promotion_letter[4] = {'n', 'b', 'r', 'q'};
        // The letter order must match the piece types from KNIGHT upwards.
        text[4] = promotion_letter[promoted_type(kind) - KNIGHT];
        text[5] = 0;
    }
}

// `index` selects the move in the list; `number` is only printed.
void print_currmove(const MoveList& list, uint8_t number, uint8_t index, uint8_t depth) {
    char text[6];
    move_text(list.move[index], text);
    text[4] = 0;  // the current-move line never carries a promotion letter
    char line[64];
    std::snprintf(line, sizeof line, "info currmove %s currmovenumber %u depth %u", text, static_cast<unsigned>(number),
                  static_cast<unsigned>(depth));
    write_line(line);
}
