// The numbers of the time rules: the budget a clock gives one move, and how the iterations
// and the hard limit use it.
#pragma once
#include <cstdint>

// The clock is shared over MOVES_TO_GO_START moves at the start of the game, one fewer each move
// played, never fewer than MOVES_TO_GO_MIN; a share of the increment is added, and a third of
// the sum is the budget.
constexpr int MOVES_TO_GO_START = 60;
constexpr int MOVES_TO_GO_MIN = 20;
constexpr double INCREMENT_SHARE = 0.2;
constexpr double BUDGET_SHARE = 0.3333333333333333;

// Iterations below this depth end no search on the budget: the answer needs their line first.
constexpr int BUDGET_MIN_DEPTH = 4;
// An iteration that has taken this many budgets of processor time is stopped by the poll.
constexpr double HARD_LIMIT_FACTOR = 15.0;
// The deepest iteration of a go without a depth (or mate) limit.
constexpr uint8_t DEFAULT_MAX_DEPTH = 50;
