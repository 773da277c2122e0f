// "go": limits, time budget, search preparation, then iterative deepening.
#pragma once
#include <cstdint>

#include "board/position.h"

struct GoLimits {
    double wtime;
    double btime;
    double winc;
    double binc;
    double movetime;
    uint8_t movestogo;
    uint8_t depth;
    uint8_t infinite;
    int64_t nodes;   // -1: not given
    int64_t mate;    // -1: not given
    uint8_t ponder;  // 1 when "ponder" is present
};

extern GoLimits go_limits;
extern uint8_t max_depth;
extern double time_budget;       // seconds; -1 means no limit
extern double hard_time_limit;   // seconds; not above 0 means none
extern double wall_deadline_ms;  // after the go line was read; below 0 means none
extern uint64_t node_limit;      // UINT64_MAX: none
// Taken by prepare_search, checked after every iteration: the search must leave both as it found them.
extern int32_t test_eval;     // material difference, White's minus Black's
extern uint64_t key_control;  // the root key

// Reads the keywords of a go line into go_limits (no other effect).
void read_go_limits(const char* line, GoLimits& limits);
// The clock formula for the side to move.
double clock_budget(const GoLimits& limits, uint8_t colour_move, uint16_t plies_played);
// The limit rules: sets max_depth, time_budget, wall_deadline_ms and node_limit.
// A line without a known limit searches until "stop" or "quit".
void choose_limits(const GoLimits& limits, uint8_t colour_move, uint16_t plies_played);
// The state every search starts from: table age, hard limit, material, key, stop flag, and the
// main worker reset to the position. The go command runs it, and so do the tests that call the
// searches.
void prepare_search(Position& position);
// The moves named after "searchmoves" (up to the next go keyword) that the live position
// has, into root_moves.only; answers whether the word was there.
bool read_searchmoves(const char* line, const Position& position);
void go_command(const char* line);
