// Fixed-depth searches of a fixed position list: the node signature and the speed.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "board/attacks.h"
#include "board/output.h"
#include "driver/engine_options.h"
#include "driver/go_command.h"
#include "driver/iterative_deepening.h"
#include "driver/position_command.h"
#include "hash/transposition_table.h"
#include "search/worker.h"
#include "tools/bench_positions.h"
#include "tools/msvcrt_rand.h"
#include "tools/tool_commands.h"

namespace {
constexpr int default_bench_depth = 10;
}

int bench_tool(int argc, char** argv) {
    int depth = default_bench_depth;
    if (argc >= 1) {
        char* end = nullptr;
        long value = std::strtol(argv[0], &end, 10);
        if (end == argv[0] || *end != '\0' || value < 1 || value > MAX_PLY) {
            std::fprintf(stderr, "bench: depth must be 1 to %d\n", MAX_PLY);
            return 2;
        }
        depth = int(value);
    }

    init_attack_tables();
    Transposition_table::allocate_default_hash_table();
    init_tool_zobrist_keys();

    char go_line[32];
    std::snprintf(go_line, sizeof go_line, "go depth %d", depth);
    uint64_t nodes = 0;
    uint64_t visited = 0;
    output_muted = true;
    // The signature is that of one line per search, whatever the options.
    engine_options = EngineOptions{};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < bench_position_count; ++i) {
        Transposition_table::clear_hash_table();
        char position_line[160];
        std::snprintf(position_line, sizeof position_line, "position fen %s", bench_positions[i]);
        position_command(position_line);
        go_command(go_line);
        nodes += go_nodes;
        visited += go_nodes + main_worker.quiescence_nodes;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    output_muted = false;

    const double wall = seconds > 0 ? seconds : 1e-9;
    std::printf("positions %d depth %d time %.3f s\n", bench_position_count, depth, seconds);
    std::printf("visited %" PRIu64 " vps %" PRIu64 "\n", visited, uint64_t(double(visited) / wall));
    std::printf("nodes %" PRIu64 " nps %" PRIu64 "\n", nodes, uint64_t(double(nodes) / wall));
    return 0;
}
