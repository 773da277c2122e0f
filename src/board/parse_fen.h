// The FEN reader of the position command.
#pragma once
#include "board/position.h"

// Reads the FEN that starts at character 13 of a whole "position fen ..." line.
// Answers false, leaving `position` unspecified, for a FEN that cannot describe
// a playable position; the caller then keeps no position at all.
// `FenRules::in_search` also accepts what only a search reaches (the side not to move in
// check, any number of pieces), for tests of the board's parts.
enum class FenRules { game, in_search };
bool parse_fen(Position& position, const char* text, FenRules rules = FenRules::game);

// The same reader for a bare FEN, as the tools and tests hold them.
bool set_up_fen(Position& position, const char* fen, FenRules rules = FenRules::game);
