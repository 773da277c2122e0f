/*
 * Puts questions to a Stockfish child process over UCI and turns its text answers into move lists,
 * a FEN and a check flag. A query sends the position line, then a command, and reads up to a known
 * closing line of the answer. The check of a whole line rests on the single-move check, which in
 * turn searches the perft move list.
 */
#include "support/stockfish_oracle.h"

#include <unistd.h>

namespace {
constexpr double ANSWER_TIMEOUT = 20;
}

bool StockfishOracle::installed() { return access(STOCKFISH_PATH, X_OK) == 0; }

StockfishOracle::StockfishOracle() : stockfish_(std::make_unique<EngineProcess>(STOCKFISH_PATH)) {
    std::vector<std::string> lines;
    stockfish_->send("uci");
    stockfish_->read_until("uciok", lines, ANSWER_TIMEOUT);
}

void StockfishOracle::send_option(const std::string& setoption_line) {
    // A setoption line gets no acknowledgement in UCI, so the isready that follows gives the read
    // something to wait for.
    stockfish_->send(setoption_line);
    stockfish_->send("isready");
    std::vector<std::string> lines;
    stockfish_->read_until("readyok", lines, ANSWER_TIMEOUT);
}

std::vector<std::string> StockfishOracle::legal_moves(const std::string& position_line) {
    stockfish_->send(position_line);
    stockfish_->send("go perft 1");
    std::vector<std::string> lines;
    std::vector<std::string> moves;
    if (!stockfish_->read_until("Nodes searched", lines, ANSWER_TIMEOUT)) return moves;
    for (const std::string& line : lines) {
        size_t colon = line.find(": ");
        // Keeps lines such as "e2e4: 1" (colon at 4) or "e7e8q: 1" (colon at 5). The closing
        // "Nodes searched: 20" has its colon at 14 and drops out, as does a line with an earlier
        // space.
        if (colon >= 4 && colon <= 5 && line.find(' ') == colon + 1) moves.push_back(line.substr(0, colon));
    }
    return moves;
}

bool StockfishOracle::is_legal(const std::string& position_line, const std::string& move) {
    for (const std::string& legal : legal_moves(position_line))
        if (legal == move) return true;
    return false;
}

bool StockfishOracle::line_is_legal(const std::string& position_line, const std::vector<std::string>& moves,
                                    std::string& failure) {
    std::vector<std::string> played;
    for (const std::string& move : moves) {
        std::string here = with_moves(position_line, played);
        if (!is_legal(here, move)) {
            failure = "illegal move " + move + " after: " + here;
            return false;
        }
        played.push_back(move);
    }
    return true;
}

StockfishOracle::Board StockfishOracle::board(const std::string& position_line) {
    stockfish_->send(position_line);
    stockfish_->send("d");
    std::vector<std::string> lines;
    Board result;
    if (!stockfish_->read_until("Checkers:", lines, ANSWER_TIMEOUT)) return result;
    for (const std::string& line : lines)
        if (line.rfind("Fen: ", 0) == 0) result.fen = line.substr(5);
    // "Checkers:" fills indexes 0 to 8, so a non-space from index 9 on is the square of a checking
    // piece.
    result.in_check = lines.back().find_first_not_of(' ', 9) != std::string::npos;
    result.ok = !result.fen.empty();
    return result;
}

std::string with_moves(const std::string& position_line, const std::vector<std::string>& moves) {
    if (moves.empty()) return position_line;
    std::string line = position_line;
    // A line that already has a move list is extended, not given a second "moves" keyword.
    if (line.find(" moves") == std::string::npos) line += " moves";
    for (const std::string& move : moves) line += " " + move;
    return line;
}

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // Runs of spaces yield no empty words.
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}
