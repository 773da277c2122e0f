// The FEN reader of the position command.
#pragma once
#include "board/position.h"

// Reads the FEN that starts at character 13 of a whole "position fen ..." line.
// Answers false, leaving `position` unspecified, for a FEN that cannot describe
// a playable position; the caller then keeps no position at all.
bool parse_fen(Position& position, const char* text);
