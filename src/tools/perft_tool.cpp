// perft [--check] D [FEN] and divide [--check] D FEN; FENs in every castling form, Chess960 included.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "board/attacks.h"
#include "board/castling.h"
#include "board/output.h"
#include "board/parse_fen.h"
#include "board/perft.h"
#include "board/zobrist.h"
#include "driver/engine_options.h"
#include "driver/move_text.h"
#include "tools/tool_commands.h"

namespace {

// The buffer suffices: prefixes here have at most six characters and a 64-bit count at most 20
// digits.
void write_count(const char* prefix, uint64_t leaves) {
    char line[64];
    std::snprintf(line, sizeof line, "%s%" PRIu64, prefix, leaves);
    write_line(line);
}

// Answers the exit status: 0, or 1 for a refused FEN or a check failure.
int run_perft(const std::string& fen, int depth, bool check) {
    Position position;
    if (!set_up_fen(position, fen.c_str(), FenRules::game, true)) {
        write_line("invalid FEN");
        return 1;
    }
    // The count is written even when the check fails; only the exit status tells the difference.
    PerftResult result = perft(position, depth, check);
    write_count("", result.leaves);
    // Reduced to 0 or 1, since a raw count could wrap as an exit status: 256 would read as 0 where
    // only the low eight bits are kept.
    return result.failures ? 1 : 0;
}

// Writes one line per root move with the leaves below it, then their sum. At depth 1 each legal
// move counts 1, so the starting position totals 20.
int run_divide(const std::string& fen, int depth, bool check) {
    Position position;
    if (!set_up_fen(position, fen.c_str(), FenRules::game, true)) {
        write_line("invalid FEN");
        return 1;
    }
    // Castling is written the Chess960 way when a right names a rook off the standard squares.
    engine_options.chess960 = false;
    // One such right switches the notation of the whole list. The option is global, so it is
    // cleared first and settled before the first move_text call.
    for (uint8_t right : {position.castling_Q, position.castling_K, position.castling_q, position.castling_k})
        if (right >= castling_on_file) engine_options.chess960 = true;
    // Static, so the array stays off the stack. A position reachable in play has at most 218 legal
    // moves, which fits.
    static DivideEntry entries[256];
    uint64_t failures = 0, total = 0;
    int n = perft_divide(position, depth, check, entries, failures);
    for (int i = 0; i < n; ++i) {
        // Room for four square characters, a promotion letter and the terminator, as in "e7e8q".
        char text[6];
        move_text(entries[i].move, text);
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%s ", text);
        write_count(prefix, entries[i].leaves);
        total += entries[i].leaves;
    }
    write_count("total ", total);
    return failures ? 1 : 0;
}

}  // namespace

// Exit status 2 means bad usage; otherwise it is the status of the runs. Arguments start at
// argv[0], with the command word already removed.
int perft_tool(int argc, char** argv, bool divide) {
    int a = 0;
    bool check = false;
    if (a < argc && std::strcmp(argv[a], "--check") == 0) {
        check = true;
        ++a;
    }
    char* end = nullptr;
    long depth = a < argc ? std::strtol(argv[a], &end, 10) : -1;
    // The missing-argument test must come first, because `end` is still null then. Text such as
    // "5x" leaves `end` at the x and is refused. Divide needs at least depth 1, as it splits the
    // count by root move.
    if (a >= argc || *end != '\0' || depth < (divide ? 1 : 0) || depth > PERFT_MAX_DEPTH) {
        std::fprintf(stderr, "usage: tarsk-tool %s [--check] D%s (D from %d to %d)\n", divide ? "divide" : "perft",
                     divide ? " FEN" : " [FEN]", divide ? 1 : 0, PERFT_MAX_DEPTH);
        return 2;
    }
    ++a;
    // The FEN may come as one argument or as its space-separated fields.
    std::string fen;
    // Joins the remaining words with single spaces, so quoted and unquoted FENs give the same
    // string.
    for (; a < argc; ++a) {
        if (!fen.empty()) fen += ' ';
        fen += argv[a];
    }

    init_attack_tables();
    init_zobrist_keys();
    if (divide) {
        if (fen.empty()) {
            std::fprintf(stderr, "usage: tarsk-tool divide [--check] D FEN\n");
            return 2;
        }
        return run_divide(fen, static_cast<int>(depth), check);
    }
    if (!fen.empty()) return run_perft(fen, static_cast<int>(depth), check);

    int status = 0;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A refused FEN or failed check does not end the batch: later lines still run, and the
        // status stays 1.
        if (run_perft(line, static_cast<int>(depth), check) != 0) status = 1;
    }
    return status;
}
