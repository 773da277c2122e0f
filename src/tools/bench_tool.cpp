// Fixed-depth searches of a fixed position list: the node signature and the speed.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/output.h"
#include "driver/engine_options.h"
#include "driver/go_command.h"
#include "driver/iterative_deepening.h"
#include "driver/position_command.h"
#include "hash/transposition_table.h"
#include "search/search_threads.h"
#include "search/worker.h"
#include "tools/bench_positions.h"
#include "tools/msvcrt_rand.h"
#include "tools/tool_commands.h"

namespace {
constexpr int default_bench_depth = 10;
}

// "--threads N [movetime MS | D]": with more threads the counts are no signature; with a
// movetime every position is searched that long (visited/s), with a depth the geometric mean of
// the positions' times to finish it is reported too (time to depth).
int bench_tool(int argc, char** argv) {
    int depth = default_bench_depth;
    int threads = 1;
    long movetime = -1;
    const bool threads_given = argc >= 2 && std::strcmp(argv[0], "--threads") == 0;
    if (threads_given) {
        threads = std::atoi(argv[1]);
        if (threads < 1 || threads > MAX_SEARCH_THREADS) {
            std::fprintf(stderr, "bench: threads must be 1 to %d\n", MAX_SEARCH_THREADS);
            return 2;
        }
        argc -= 2;
        argv += 2;
        if (argc >= 2 && std::strcmp(argv[0], "movetime") == 0) {
            movetime = std::atol(argv[1]);
            if (movetime < 1) {
                std::fprintf(stderr, "bench: movetime must be at least 1\n");
                return 2;
            }
            argc = 0;
        }
    }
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
    if (movetime > 0) std::snprintf(go_line, sizeof go_line, "go movetime %ld", movetime);
    else std::snprintf(go_line, sizeof go_line, "go depth %d", depth);
    set_search_threads(threads);
    double log_seconds = 0;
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
        const auto began = std::chrono::steady_clock::now();
        go_command(go_line);
        log_seconds +=
            std::log(std::max(1e-6, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count()));
        nodes += go_nodes;
        visited += go_nodes + main_worker.quiescence_nodes;
        // go_nodes holds what the helpers had published; their full counts are read once they stopped.
        if (threads > 1) visited += helpers_visited() - (go_nodes - main_worker.search_nodes - main_worker.root_nodes);
    }
    set_search_threads(1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    output_muted = false;

    const double wall = seconds > 0 ? seconds : 1e-9;
    if (!threads_given) {
        std::printf("positions %d depth %d time %.3f s\n", bench_position_count, depth, seconds);
    } else {
        std::printf("positions %d threads %d %s %ld time %.3f s\n", bench_position_count, threads,
                    movetime > 0 ? "movetime" : "depth", movetime > 0 ? movetime : long(depth), seconds);
        if (movetime < 0)
            std::printf("time to depth geometric mean %.3f s\n", std::exp(log_seconds / bench_position_count));
    }
    std::printf("visited %" PRIu64 " vps %" PRIu64 "\n", visited, uint64_t(double(visited) / wall));
    std::printf("nodes %" PRIu64 " nps %" PRIu64 "\n", nodes, uint64_t(double(nodes) / wall));
    return 0;
}
