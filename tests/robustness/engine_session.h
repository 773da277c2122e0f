// Replays arbitrary bytes as engine command lines and checks the engine after each one.
// Shared by the libFuzzer target and the corpus replay test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Once per process: the engine's start-up, with standard input on /dev/null so that
// polling during a search never waits for a line.
void init_engine_session();

// Feeds `data` as '\n'-separated lines to handle_command, each without its trailing CR
// and blanks as the command loop reads it. "quit" (it ends the process) is skipped; every
// go gets a small depth in front (a go without limits would search until a "stop" that
// never comes), which its node and mate limits still combine with; Hash sizes are kept
// tiny. So each input runs in milliseconds. Answers the first fault found, or an empty string.
// `slow` (the corpus replay; too slow for fuzzing): a go with the two kings alone keeps
// any depth, to reach the last ply of the search tables, and a go with nothing but a
// movetime of 1 to 100 ms, or an own clock of at most 200 ms, keeps it, to be ended
// by the wall-clock deadline.
std::string replay_input(const uint8_t* data, size_t size, bool slow = false);
