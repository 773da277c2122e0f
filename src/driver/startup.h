#pragma once

// Stream set-up, attack tables, transposition table, Zobrist keys, in that order.
void startup();
void setoption_command(const char* line);
[[noreturn]] void quit_command();
