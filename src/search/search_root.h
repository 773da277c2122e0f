#pragma once
#include "board/position.h"

int32_t search_root_white(Position& position, uint8_t depth);
int32_t search_root_black(Position& position, uint8_t depth);
