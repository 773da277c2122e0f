// eval [--repeat N] [FEN]: the static positional score of each position, White's point of view.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/output.h"
#include "board/parse_fen.h"
#include "eval/pawn_cache.h"
#include "tools/tool_commands.h"

namespace {

// An epd line: the FEN runs up to " ;".
std::string fen_part(const std::string& line) {
    std::string fen = line.substr(0, line.find(" ;"));
    while (!fen.empty() && (fen.back() == '\r' || fen.back() == ' ')) fen.pop_back();
    return fen;
}

// Every castling form counts: the evaluation does not read the rights.
// The phase test reads the material fields, which the go command counts before a search.
bool set_up(Position& position, const std::string& fen) {
    if (!set_up_fen(position, fen.c_str(), FenRules::game, true)) return false;
    count_material(position);
    return true;
}

}  // namespace

int eval_tool(int argc, char** argv) {
    int64_t repeat = 0;  // hidden: times every evaluation for the throughput figure
    if (argc >= 2 && std::strcmp(argv[0], "--repeat") == 0) {
        char* end = nullptr;
        repeat = std::strtoll(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || repeat < 1) {
            std::fprintf(stderr, "eval: --repeat needs a positive count\n");
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    init_attack_tables();

    std::vector<std::string> fens;
    if (argc > 0) {
        std::string fen = argv[0];  // a FEN given unquoted arrives as several words
        for (int i = 1; i < argc; ++i) fen += std::string(" ") + argv[i];
        fens.push_back(fen_part(fen));
    } else {
        for (std::string line; std::getline(std::cin, line);) {
            std::string fen = fen_part(line);
            if (!fen.empty() && fen[0] != '#') fens.push_back(fen);
        }
    }

    static PawnCache cache;  // all zero: empty
    int status = 0;
    std::vector<Position> positions;
    for (const std::string& fen : fens) {
        Position position{};
        if (!set_up(position, fen)) {
            write_line("invalid FEN");
            status = 1;
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", position.eval(cache));
        write_line(text);
        positions.push_back(position);
    }

    if (repeat > 0 && !positions.empty()) {
        volatile int sink = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int64_t r = 0; r < repeat; ++r)
            for (const Position& position : positions) sink = sink + position.eval(cache);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double count = double(repeat) * double(positions.size());
        std::fprintf(stderr, "eval: %.0f evaluations of %zu positions in %.3f s, %.0f per second\n", count,
                     positions.size(), seconds, seconds > 0 ? count / seconds : 0.0);
    }
    return status;
}
