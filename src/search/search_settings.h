// The search's numeric settings. Depths follow search.h: a child's `depth` is where its line
// ends, so a reduction by r searches it to `depth - r`; `remaining` is `depth - ply`.
#pragma once
#include <cstdint>

// Razoring and reverse futility, at null-window nodes this near the horizon. The margins are
// indexed by remaining depth; only 1 to RAZOR_MAX_REMAINING are reached.
constexpr int RAZOR_MAX_REMAINING = 3;
constexpr int32_t razor_margin[8] = {200, 200, 300, 400, 500, 600, 700, 0};
constexpr int32_t futility_margin[8] = {200, 200, 300, 400, 500, 600, 700, 0};

// The null move's child is searched this much shallower; the null move is tried only where
// that child still lies above the horizon.
constexpr int NULL_MOVE_REDUCTION = 3;
constexpr bool null_move_allowed(int remaining) { return remaining - 1 > NULL_MOVE_REDUCTION; }
// A null-move cutoff holds at once up to this remaining depth; above it a search of the node
// itself this much shallower must confirm it.
constexpr int NULL_VERIFY_REDUCTION = 5;

// A quiet late move (not the first, no check, no killer) is searched first this much shallower,
// where its child keeps more than that depth; only a score that beats the bound is searched again.
constexpr int LATE_MOVE_REDUCTION = 1;
constexpr bool late_move_reduced(int child_remaining) { return child_remaining > LATE_MOVE_REDUCTION; }

// Root iterations from this depth on name each move as they search it ("info currmove").
constexpr int CURRMOVE_MIN_DEPTH = 10;
