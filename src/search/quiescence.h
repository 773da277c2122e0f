/*
 * Declares the capture search, whose body and two instantiations are in quiescence.cpp, with a
 * plain function for each colour.
 */
#pragma once
#include "board/position.h"
#include "search/node_kind.h"
#include "search/worker.h"

// The capture search below the horizon, instantiated for both colours.
template <Colour C>
int32_t quiescence(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, NodeKind node);

// Scores are White's for either colour, so both wrappers pass alpha and beta unswapped.
inline int32_t quiescence_white(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, NodeKind node) {
    return quiescence<WHITE>(w, alpha, beta, ply, node);
}
inline int32_t quiescence_black(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, NodeKind node) {
    return quiescence<BLACK>(w, alpha, beta, ply, node);
}
