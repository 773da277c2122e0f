// "position": FEN or start position, then the replayed moves and their keys.
#pragma once
#include "board/position.h"

extern Position position;       // the one live position
extern bool position_valid;     // false until a playable position has been set up

void position_command(const char* line);
// Reads the FEN from character 13 of a whole command line; false when refused.
bool parse_fen(Position& position, const char* text);
// Plays the pseudo-legal move named by move_text[1..5]; warns when there is none.
void parse_move(Position& position, const char* move_text);
