#include <cstdio>
#include "tools/tool_commands.h"

int perft_tool(int, char**, bool) {
    std::fprintf(stderr, "not built yet\n");
    return 2;
}
