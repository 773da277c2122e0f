// Full-width alpha-beta twins below the root; scores from White's point of view.
#pragma once
#include "board/position.h"

// Scores are from White's point of view. A side mated at ply p scores mate_score_at(p) against
// it (White mated: -(1000000 - 1000 p)), so a sooner mate lies further from 0; scores beyond
// MATE_REPORTED are printed as mates. BEST_START is a best score before the first move.
constexpr int32_t MATE_SCORE = 1000000;
constexpr int32_t MATE_PLY_STEP = 1000;
constexpr int32_t MATE_REPORTED = 900000;
constexpr int32_t BEST_START = 9999999;
constexpr int32_t mate_score_at(int ply) { return MATE_SCORE - MATE_PLY_STEP * ply; }

int32_t search_white(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth,
                     uint8_t pv_node, int32_t last_kind, uint8_t in_check, uint8_t no_null);
int32_t search_black(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth,
                     uint8_t pv_node, int32_t last_kind, uint8_t in_check, uint8_t no_null);
