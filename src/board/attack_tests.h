// Attack tests; each answers the type of the first attacker found (0 = none).
#pragma once
#include "board/position.h"

uint8_t white_in_check(const Position& position);
uint8_t black_in_check(const Position& position);
uint8_t square_attacked_by_white(int square, const Position& position);
uint8_t square_attacked_by_black(int square, const Position& position);
uint8_t attacked_by_white_pawn(int square, const Position& position);
uint8_t attacked_by_black_pawn(int square, const Position& position);
