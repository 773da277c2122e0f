// How tests start the built programs. The cross test runs these test programs, built for this machine, against
// a cross build: TARSK_ENGINE_CMD, TARSK_TOOL_CMD and TARSK_PROBE_CMD then hold a shell command (for example
// "qemu-aarch64 build/aarch64/tarsk") that starts in place of TARSK_ENGINE_PATH, TARSK_TOOL_PATH and
// TARSK_PROBE_PATH (the pending-input probe), so every EngineProcess opened on those paths talks to the cross
// build. TARSK_ENGINE_CRLF=1 says the programs so
// started end their lines in CR LF (Windows); TARSK_TIME_SCALE stretches every wait, for emulated programs.
#pragma once
#include <string>
#include <vector>

struct ProgramCommand {
    std::vector<std::string> argv;  // argv[0] is the program's path
    bool crlf = false;              // each line read from it ends in CR LF; the CR is dropped
};

// The command that runs `path` with `args`: the environment's override for the engine or the tool, else `path`.
ProgramCommand program_command(const std::string& path, const std::vector<std::string>& args);

// TARSK_TIME_SCALE, a factor of at least 1 (default 1).
double time_scale();

// TARSK_TOOL_KEYS: the Zobrist keys the tool fills on its own, "native" (the C library's rand, the default) or
// "msvcrt" (a Windows build).
std::string tool_keys();

// Whether TARSK_TOOL_CMD replaces the built tool.
bool tool_overridden();
