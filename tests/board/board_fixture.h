// Shared helpers of the board tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/parse_fen.h"
#include "board/position.h"

// Sets a position up from a bare FEN, search-tree positions included; fails the test
// when it is refused.
Position position_from_fen(const std::string& fen);

constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The positions of tests/data/perft.epd with their leaf counts.
struct EpdCase {
    std::string fen, name;
    std::vector<uint64_t> counts;  // counts[d - 1] for depth d
};
std::vector<EpdCase> read_epd();
