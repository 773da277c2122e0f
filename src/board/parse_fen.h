// The FEN reader of the position command.
#pragma once
#include "board/position.h"

// Reads the FEN that starts at character 13 of a whole "position fen ..." line.
// Answers false, leaving `position` unspecified, for a FEN that cannot describe
// a playable position; the caller then keeps no position at all.
// `FenRules::in_search` also accepts what only a search reaches (the side not to move in
// check, any number of pieces), for tests of the board's parts.
// With `chess960` the castling rights may also name the rook's file (Shredder-FEN "HAha", X-FEN
// "KQkq" plus a file letter), K and Q the outermost rook on that side, the king on any file;
// without it only KQkq with king and rooks on their standard squares count. Rights that name no
// such king and rook are dropped. The reader also points the castling table at the rooks.
enum class FenRules { game, in_search };
bool parse_fen(Position& position, const char* text, FenRules rules = FenRules::game, bool chess960 = false);

// The same reader for a bare FEN, as the tools and tests hold them.
bool set_up_fen(Position& position, const char* fen, FenRules rules = FenRules::game, bool chess960 = false);
