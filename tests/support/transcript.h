// A search as the tests read it from the real engine: its lines, progress lines and answer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/stockfish_oracle.h"

inline constexpr double HANG = 60;  // seconds; only to catch a hang
// A quiet middlegame that every go form can search for a while.
inline constexpr const char* MIDDLEGAME =
    "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

struct Reply {
    std::vector<std::string> lines;  // everything read
    std::vector<std::string> info;   // progress lines
    std::string bestmove;            // the move of the "bestmove" line, empty if none came
    std::string ponder;              // the move after "ponder" on it, empty if none
};

// Reads up to the bestmove line; `before`: the lines already read of this search.
Reply collect(EngineProcess& engine, const std::vector<std::string>& before = {});
Reply go(EngineProcess& engine, const std::string& position, const std::string& go_line);
std::vector<std::string> pv_of(const std::string& info);
bool is_number(const std::string& word, bool may_be_negative = false);
bool is_move(const std::string& word);
// The bestmove and every pv move are legal, as Stockfish sees them; no fault line.
void expect_legal(StockfishOracle& oracle, const std::string& position, const Reply& reply);
// After a "quit" sent during a search: the quit message last, no bestmove, status 1.
void expect_quit_during_search(EngineProcess& engine);
// The engine answers "isready" next.
void expect_ready(EngineProcess& engine);
// The words after " field " in a line, and the number that follows it (UINT64_MAX if none).
std::vector<std::string> words_of_field(const std::string& info, const std::string& field);
uint64_t field_of(const std::string& info, const std::string& field);
