/*
 * Builds the argument vector that starts a program under test, putting a shell command from the
 * environment in place of three known paths, and reads the remaining test settings. Each lookup
 * goes through env, so a variable set to the empty string counts as unset.
 */
#include "support/engine_command.h"

#include <cstdlib>

namespace {

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

const char* override_for(const std::string& path) {
    if (path == TARSK_ENGINE_PATH) return env("TARSK_ENGINE_CMD");
    if (path == TARSK_TOOL_PATH) return env("TARSK_TOOL_CMD");
    if (path == TARSK_PROBE_PATH) return env("TARSK_PROBE_CMD");
    return nullptr;
}

}  // namespace

ProgramCommand program_command(const std::string& path, const std::vector<std::string>& args) {
    ProgramCommand command;
    const char* replacement = override_for(path);
    if (replacement == nullptr) {
        command.argv.push_back(path);
    } else {
        // The shell splits and unquotes the command; exec leaves the child's process and exit status its own.
        command.argv = {"/bin/sh", "-c", std::string("exec ") + replacement + " \"$@\"", path};
        const char* crlf = env("TARSK_ENGINE_CRLF");
        command.crlf = crlf && std::string(crlf) == "1";
    }
    // With an override these become the shell's positional parameters: path fills $0, so "$@"
    // expands to args alone and each argument keeps its spaces.
    command.argv.insert(command.argv.end(), args.begin(), args.end());
    return command;
}

double time_scale() {
    const char* text = env("TARSK_TIME_SCALE");
    double scale = text ? std::atof(text) : 1;
    // Text that atof cannot read gives 0 and ends up as 1, as does 0.5.
    return scale > 1 ? scale : 1;
}

std::string tool_keys() {
    const char* keys = env("TARSK_TOOL_KEYS");
    return keys ? keys : "native";
}

bool tool_overridden() { return env("TARSK_TOOL_CMD") != nullptr; }
