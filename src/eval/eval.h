// Static evaluation: Position::eval(PawnCache&) (declared with the record) and its piece terms.
#pragma once
#include "board/position.h"

// Adds queen, rook, bishop and knight terms of both colours, in 1/32 centipawn.
void eval_pieces(const Position& position, int white_king_square, int black_king_square, int& accumulator);

// The same value as Position::eval(), every term computed afresh: the reference for the pawn cache.
int eval_uncached(const Position& position);
// The pawn cache slot that Position::eval() uses for the board (for tests of its evictions).
uint32_t pawn_cache_slot(const Position& position);

// The evaluation is compiled once per instruction set and the fastest the processor has runs.
enum class InstructionSet { baseline, popcnt, bmi2 };
bool instruction_set_available(InstructionSet set);
// eval_uncached by that one copy; only for a set the processor has.
int eval_uncached_by(InstructionSet set, const Position& position);
