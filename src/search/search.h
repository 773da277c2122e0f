// Full-width alpha-beta twins below the root; scores from White's point of view.
#pragma once
#include "board/position.h"

int32_t search_white(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth,
                     uint8_t pv_node, int32_t last_kind, uint8_t in_check, uint8_t no_null);
int32_t search_black(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth,
                     uint8_t pv_node, int32_t last_kind, uint8_t in_check, uint8_t no_null);
