// Perft: leaves of the legal-move tree, for the tool and the tests.
#pragma once
#include <cstdint>

#include "board/position.h"

constexpr int PERFT_MAX_DEPTH = MAX_PLY;  // one undo record per ply

struct PerftResult {
    uint64_t leaves;
    uint64_t failures;  // check mode: key or make/unmake differences found (each printed)
};

// The position must hold the side to move's legal position; depth 0 counts the position itself.
// Check mode also verifies, at every node, the incremental key against the key from scratch and
// the position after each unmake against the copy taken before the make.
PerftResult perft(Position& position, int depth, bool check);

struct DivideEntry {
    Move move;
    uint64_t leaves;
};

// One entry per legal root move, in generation order; answers the number of entries (at most 256).
int perft_divide(Position& position, int depth, bool check, DivideEntry (&entries)[256], uint64_t& failures);
