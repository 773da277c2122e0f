// Placeholder until the go command is built.
#include "driver/go_command.h"
#include "board/output.h"

GoLimits go_limits;
uint8_t max_depth;
double time_budget = -1;
double hard_time_limit = -1;

void read_go_limits(const char*, GoLimits&) {}
double clock_budget(const GoLimits&, uint8_t, uint16_t) { return -1; }
void go_command(const char*) { write_line("bestmove a1a1"); }
