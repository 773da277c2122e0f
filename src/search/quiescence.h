/*
 * The two wrappers fix the colour at compile time and pass the window on unswapped and unnegated,
 * so alpha stays the lower bound for Black as well as for White.
 */
#pragma once
#include "board/position.h"

// The capture search below the horizon, instantiated for both colours.
template <Colour C>
int32_t quiescence(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);

inline int32_t quiescence_white(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return quiescence<WHITE>(position, alpha, beta, ply, pv_node);
}
inline int32_t quiescence_black(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return quiescence<BLACK>(position, alpha, beta, ply, pv_node);
}
