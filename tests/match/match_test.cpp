// Tarsk against a weakened Stockfish at 2 s + 0.1 s (or a fixed time per move): any
// illegal move, crash, missing or late bestmove, or consistency message fails the match.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "match_harness.h"
#include "support/stockfish_oracle.h"

namespace {

const std::vector<std::vector<std::string>> openings = {
    {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5"},                          // Italian
    {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6", "b1c3"},  // Sicilian
    {"d2d4", "d7d5", "c2c4", "e7e6", "b1c3", "g8f6"},                          // Queen's Gambit
    {"e2e4", "e7e6", "d2d4", "d7d5", "b1c3", "f8b4"},                          // French
    {"d2d4", "g8f6", "c2c4", "g7g6", "b1c3", "f8g7", "e2e4", "d7d6"},          // King's Indian
    {"c2c4", "e7e5", "b1c3", "g8f6", "g2g3", "d7d5", "c4d5", "f6d5"},          // English
};

// The long run (scripts/long_run.sh) sets these; the defaults keep CTest's run short.
// TARSK_MATCH_MOVETIME_MS above 0 plays a fixed time per move instead of the clocks;
// TARSK_MATCH_PONDER=1 lets both engines ponder; TARSK_MATCH_OPENINGS names a book of
// openings, TARSK_MATCH_OPPONENT another engine, TARSK_MATCH_OPPONENT_OPTIONS its options,
// TARSK_MATCH_ENGINE_OPTIONS Tarsk's.
int env_or(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}
std::string env_text(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// "name A value 1;name B value 2": one setoption line each, after `first`.
std::vector<std::string> setoption_lines(const std::string& options, std::vector<std::string> first) {
    for (size_t start = 0; start < options.size();) {
        size_t end = std::min(options.find(';', start), options.size());
        if (end > start) first.push_back("setoption " + options.substr(start, end - start));
        start = end + 1;
    }
    return first;
}

// A strength match wants many openings: one line of coordinate moves each.
std::vector<std::vector<std::string>> read_openings(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(split_words(line));
    return lines;
}

TEST(Match, TarskPlaysCleanGamesAgainstStockfish) {
    if (!StockfishOracle::installed()) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
    MatchSettings settings;
    // Another build of Tarsk (or any UCI engine) may take Stockfish's seat, for a strength match.
    settings.tarsk_path = env_text("TARSK_MATCH_ENGINE", TARSK_ENGINE_PATH);
    settings.opponent_path = env_text("TARSK_MATCH_OPPONENT", STOCKFISH_PATH);
    if (settings.opponent_path == STOCKFISH_PATH)
        settings.opponent_options = {"setoption name Threads value 1", "setoption name Hash value 16",
                                     "setoption name Skill Level value 2"};
    // "name UCI_LimitStrength value true;name UCI_Elo value 1600": the opponent's options instead.
    const std::string options = env_text("TARSK_MATCH_OPPONENT_OPTIONS", "");
    if (!options.empty())
        settings.opponent_options =
            setoption_lines(options, {"setoption name Threads value 1", "setoption name Hash value 16"});
    // The same form for Tarsk's own options: a level, a Move Overhead.
    settings.tarsk_options = setoption_lines(env_text("TARSK_MATCH_ENGINE_OPTIONS", ""), {});
    settings.time_ms = env_or("TARSK_MATCH_TIME_MS", settings.time_ms);
    settings.increment_ms = env_or("TARSK_MATCH_INC_MS", settings.increment_ms);
    settings.movetime_ms = env_or("TARSK_MATCH_MOVETIME_MS", settings.movetime_ms);
    settings.ponder = env_or("TARSK_MATCH_PONDER", 0) != 0;
    // TARSK_MATCH_CHESS960=1: a book of "fen F1 .. F6 [moves]" lines played with UCI_Chess960 on.
    settings.chess960 = env_or("TARSK_MATCH_CHESS960", 0) != 0;
    const std::string openings_file = env_text("TARSK_MATCH_OPENINGS", "");
    const auto book = openings_file.empty() ? openings : read_openings(openings_file);
    ASSERT_FALSE(book.empty()) << "no openings in " << openings_file;

    // Three games at a time: one engine thinks per game, so three cores stay busy.
    // A book of its own plays each opening twice, with colours reversed.
    std::vector<GameRecord> games(size_t(env_or("TARSK_MATCH_GAMES", int(book.size()))));
    std::atomic<size_t> next{0};
    std::mutex progress;  // a long match shows each result as it comes
    std::vector<std::thread> workers;
    for (int w = 0; w < env_or("TARSK_MATCH_PARALLEL", 3); ++w)
        workers.emplace_back([&] {
            for (size_t i = next++; i < games.size(); i = next++) {
                games[i] = openings_file.empty()
                               ? play_game(settings, int(i + 1), book[i % book.size()], (i + i / book.size()) % 2 == 0)
                               : play_game(settings, int(i + 1), book[(i / 2) % book.size()], i % 2 == 0);
                const std::lock_guard<std::mutex> lock(progress);
                std::printf("game %zu: %s %s\n", i + 1, games[i].tarsk_white ? "Tarsk-opponent" : "opponent-Tarsk",
                            games[i].result.c_str());
                std::fflush(stdout);
            }
        });
    for (std::thread& worker : workers) worker.join();

    const char* pgn_path = std::getenv("TARSK_MATCH_PGN");  // two runs at once keep their games apart
    std::string path = pgn_path && *pgn_path ? pgn_path : std::string(TARSK_BUILD_DIR) + "/match_games.pgn";
    std::ofstream pgn(path);
    double tarsk_score = 0;
    int wins = 0, draws = 0, losses = 0;
    int moves = 0, hits = 0;
    double move_ms = 0, hit_ms = 0, longest_ms = 0, longest_hit_ms = 0;
    for (const GameRecord& game : games) {
        pgn << game_pgn(game);
        EXPECT_TRUE(game.failure.empty()) << "round " << game.round << ": " << game.failure;
        bool tarsk_won = game.result == (game.tarsk_white ? "1-0" : "0-1");
        bool tarsk_lost = game.result == (game.tarsk_white ? "0-1" : "1-0");
        tarsk_score += tarsk_won ? 1 : game.result == "1/2-1/2" ? 0.5 : 0;
        wins += tarsk_won;
        losses += tarsk_lost;
        draws += game.result == "1/2-1/2";
        moves += game.tarsk_moves, hits += game.tarsk_ponderhits;
        move_ms += game.tarsk_move_ms_total, hit_ms += game.tarsk_hit_ms_total;
        longest_ms = std::max(longest_ms, game.tarsk_longest_move_ms);
        longest_hit_ms = std::max(longest_hit_ms, game.tarsk_longest_hit_ms);
        std::printf("round %d: %s %s (%s), %zu plies; Tarsk's longest move %.0f ms, lowest clock %.0f ms", game.round,
                    game.tarsk_white ? "Tarsk-Stockfish" : "Stockfish-Tarsk", game.result.c_str(),
                    game.termination.c_str(), game.moves.size(), game.tarsk_longest_move_ms,
                    game.tarsk_lowest_clock_ms);
        if (settings.ponder) std::printf("; ponderhits %d, misses %d", game.tarsk_ponderhits, game.tarsk_ponder_misses);
        std::printf("\n");
    }
    std::printf("Tarsk scored %.1f of %zu (+%d =%d -%d); games in %s\n", tarsk_score, games.size(), wins, draws, losses,
                path.c_str());
    std::printf("Tarsk's %d moves: mean %.0f ms, longest %.0f ms", moves, moves ? move_ms / moves : 0, longest_ms);
    if (settings.ponder)
        std::printf("; the %d after a ponderhit: mean %.0f ms, longest %.0f ms", hits, hits ? hit_ms / hits : 0,
                    longest_hit_ms);
    std::printf("\n");
}

// The PGN writer's notation, so a replayed failure reads right.
TEST(Match, StandardAlgebraicNotation) {
    struct Case {
        const char* fen;
        const char* move;
        std::vector<std::string> legal;  // only the moves that matter for disambiguation
        const char* san;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", {"g1f3", "g1h3"}, "Nf3"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", {"e1g1"}, "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", {"e8c8"}, "O-O-O"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", {"e5d6"}, "exd6"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", {"b7b8n"}, "b8=N"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "a1d1", {"a1d1", "h1d1"}, "Rad1"},
        {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "a1a3", {"a1a3", "a4a3"}, "R1a3"},
        {"4k3/8/8/8/8/2N1N3/8/2N1K3 w - - 0 1", "c3d5", {"c3d5", "e3d5"}, "Ncd5"},
        {"4k3/8/8/8/8/2N1N3/8/2N1K3 w - - 0 1", "c1d3", {"c1d3", "c3d1", "e3d1"}, "Nd3"},
        {"4k3/8/8/8/8/2N1N3/8/2N1K3 w - - 0 1", "c3d1", {"c1d3", "c3d1", "e3d1"}, "Ncd1"},
        {"4k3/8/8/8/8/Q1Q5/8/Q3K3 w - - 0 1", "a3b2", {"a3b2", "c3b2", "a1b2"}, "Qa3b2"},
        {"4k3/8/8/3p4/4Q3/8/8/4K3 w - - 0 1", "e4d5", {"e4d5"}, "Qxd5"},
        {"4k3/8/8/8/8/8/8/1R1K3R w HB - 0 1", "d1h1", {"d1h1"}, "O-O"},
        {"1r1k3r/8/8/8/8/8/8/4K3 b hb - 0 1", "d8b8", {"d8b8"}, "O-O-O"},
    };
    for (const Case& c : cases) EXPECT_EQ(san_of(c.fen, c.move, c.legal), c.san) << c.fen << " " << c.move;
}

TEST(Match, InsufficientMaterial) {
    EXPECT_TRUE(insufficient_material("8/8/4k3/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_TRUE(insufficient_material("8/8/4k3/8/8/8/8/4KB2 w - - 0 1"));
    EXPECT_FALSE(insufficient_material("8/8/4k3/8/8/8/8/3NKB2 w - - 0 1"));
    EXPECT_FALSE(insufficient_material("8/8/4k3/8/8/8/7p/4K3 w - - 0 1"));
}

}  // namespace
