#include <cstdio>
#include "tools/tool_commands.h"

int bench_tool(int, char**) {
    std::fprintf(stderr, "not built yet\n");
    return 2;
}
