// Moves in UCI coordinate notation.
#pragma once
#include <cstdint>
#include "board/position.h"

// Writes the move text (4 or 5 characters and a NUL) into text[6].
void move_text(Move move, char* text);
// The square the text names second: the king's destination, or with UCI_Chess960 a castling's rook.
int move_text_target(Move move);
void print_currmove(const MoveList& list, uint8_t number, uint8_t index, uint8_t depth);
