#include <cstdio>
#include "tools/tool_commands.h"

int eval_tool(int, char**) {
    std::fprintf(stderr, "not built yet\n");
    return 2;
}
