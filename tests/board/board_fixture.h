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

// The positions of a perft file in tests/data with their leaf counts.
struct EpdCase {
    std::string fen, name;
    std::vector<uint64_t> counts;  // counts[i] for depths[i]; perft.epd has every depth from 1
    std::vector<int> depths;
};
std::vector<EpdCase> read_epd(const std::string& file = "perft.epd");
