// Developer tool: perft, divide, eval and bench.
#include <cstdio>
#include <cstring>

#include "tools/msvcrt_rand.h"
#include "tools/tool_commands.h"

// Takes argv[1] as a command word, hands the arguments after it to that command's function and
// exits with the status it returns. A missing or unknown word prints the usage text to stderr and
// exits with 2.
int main(int argc, char** argv) {
    // Recognised only as the first argument; dropping it shifts the command word into argv[1] for
    // the tests below.
    if (argc >= 2 && std::strcmp(argv[1], "--msvcrt-keys") == 0) {
        tool_msvcrt_keys = true;
        --argc;
        ++argv;
    }
    if (argc >= 2) {
        if (std::strcmp(argv[1], "perft") == 0) return perft_tool(argc - 2, argv + 2, false);
        if (std::strcmp(argv[1], "divide") == 0) return perft_tool(argc - 2, argv + 2, true);
        if (std::strcmp(argv[1], "eval") == 0) return eval_tool(argc - 2, argv + 2);
        if (std::strcmp(argv[1], "bench") == 0) return bench_tool(argc - 2, argv + 2);
    }
    std::fprintf(stderr,
                 "usage: tarsk-tool perft [--check] D [FEN]\n"
                 "       tarsk-tool divide [--check] D FEN\n"
                 "       tarsk-tool eval [FEN]\n"
                 "       tarsk-tool bench [D]\n"
                 "       tarsk-tool bench --threads N [movetime MS | D]   (no signature)\n"
                 "       tarsk-tool --msvcrt-keys bench [D]   (keys as the Windows build fills them)\n");
    return 2;
}
