// The rand of Microsoft's C runtime, for reproducing the Windows build's keys on any host.
#pragma once

// Starts from the unseeded state (seed 1): 41, 18467, 6334, ...
int msvcrt_rand();

// Set by "--msvcrt-keys": the tools then fill the keys as the Windows build does.
extern bool tool_msvcrt_keys;
// The tools' key set-up: the C library's rand, or msvcrt_rand with tool_msvcrt_keys.
void init_tool_zobrist_keys();
