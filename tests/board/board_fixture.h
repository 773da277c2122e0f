// Shared helpers of the board tests.
#pragma once
#include <string>

#include "board/position.h"
#include "driver/parse_fen.h"

// Sets a position up from a bare FEN; fails the test when it is refused.
Position position_from_fen(const std::string& fen);

constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
