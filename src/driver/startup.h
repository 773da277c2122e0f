#pragma once

// Stream set-up, attack tables, transposition table, Zobrist keys, in that order.
void startup();
void setoption_command(const char* line);
// "ucinewgame" and the Clear Hash button: an empty table at age 0, as after start-up, so that a
// game's moves do not depend on the games before it. History and killers start empty every go.
void new_game_command();
[[noreturn]] void quit_command();
