// Stockfish as an independent judge of the rules: legal moves, FEN, check.
// Positions are given as the text of a UCI "position ..." command.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/engine_process.h"

inline constexpr const char* STOCKFISH_PATH = "/usr/games/stockfish";

struct StockfishOracle {
    StockfishOracle();
    static bool installed();

    // Legal moves in coordinate notation ("go perft 1"); empty on mate, stalemate or failure.
    std::vector<std::string> legal_moves(const std::string& position_line);
    bool is_legal(const std::string& position_line, const std::string& move);
    // Checks each move in the position reached by the ones before it; on the first
    // illegal one answers false and describes it in `failure`.
    bool line_is_legal(const std::string& position_line, const std::vector<std::string>& moves, std::string& failure);

    struct Board {
        std::string fen;
        bool in_check = false;
        bool ok = false;  // Stockfish answered
    };
    Board board(const std::string& position_line);  // "d"
    // A "setoption ..." line, answered once Stockfish is ready again.
    void send_option(const std::string& setoption_line);

private:
    std::unique_ptr<EngineProcess> stockfish_;
};

// "position ... [moves ...]" with `moves` appended.
std::string with_moves(const std::string& position_line, const std::vector<std::string>& moves);
// The words of a text, split at spaces.
std::vector<std::string> split_words(const std::string& text);
