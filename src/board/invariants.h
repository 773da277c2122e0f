// Consistency checks of a Position, for the fuzz harness and the robustness tests.
#pragma once
#include <cstdint>
#include "board/position.h"

// Optional checks on top of the structural ones (unions, square arrays, flags).
enum InvariantCheck : uint8_t {
    check_structure = 0,
    check_kings = 1,     // exactly one king per side (a freshly set-up position)
    check_material = 2,  // material fields equal the recount from the bitboards
    check_key = 4,       // hash_key equals the key computed from scratch
};

// nullptr when every requested rule holds, else a short text naming the first broken one.
const char* check_position_invariants(const Position& position, uint8_t checks);

// nullptr when the two records agree in every field except hash_key and the material
// fields (which the go command recomputes), else the name of the first differing field.
const char* positions_differ_outside_search_fields(const Position& a, const Position& b);
