// "position": FEN or start position, then the replayed moves and their keys.
#pragma once
#include "board/parse_fen.h"
#include "board/position.h"
#include "search/game_keys.h"

extern Position live_position;  // the one live position: the position command sets it, go searches it
extern bool position_valid;     // false until a playable position has been set up

void position_command(const char* line);
// Index in `list` of the move named by text[0..4] ("e2e4", "e7e8q"; the fifth character
// a letter or NUL), or -1.
int named_move(const MoveList& list, const char* text);
// Plays the legal move named by move_text[1..5]; warns and plays nothing when there is none.
void parse_move(Position& position, const char* move_text);
