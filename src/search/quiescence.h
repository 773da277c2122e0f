#pragma once
#include "board/position.h"

int32_t quiescence_white(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);
int32_t quiescence_black(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);
