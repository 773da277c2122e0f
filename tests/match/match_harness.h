// Plays Tarsk against a UCI opponent over pipes, keeping the clocks as a GUI does;
// Stockfish referees: legal moves, check, and the end of the game.
#pragma once
#include <string>
#include <vector>

struct MatchSettings {
    std::string tarsk_path;
    std::string opponent_path;
    std::vector<std::string> opponent_options;  // "setoption ..." lines
    std::vector<std::string> tarsk_options;     // "setoption ..." lines, after Ponder and UCI_Chess960
    int time_ms = 2000;
    int increment_ms = 100;
    // Above 0: a fixed time per move instead of the clocks, as a match runner's "st" mode;
    // a bestmove later than movetime_ms + MOVETIME_MARGIN_MS loses on time.
    int movetime_ms = 0;
    int ply_cap = 300;  // adjudicated a draw there, to bound the test's length
    // Both engines with Ponder on think on the expected reply ("go ponder") in the other's
    // time; a hit is answered with "ponderhit", a miss with "stop" and a new search.
    bool ponder = false;
    // Chess960: both engines and the referee get UCI_Chess960 true (openings then start with a FEN).
    bool chess960 = false;
};

inline constexpr int MOVETIME_MARGIN_MS = 100;

struct GameRecord {
    int round = 0;
    bool tarsk_white = true;
    std::vector<std::string> opening;
    std::string start_fen;           // empty: the standard start position
    std::vector<std::string> moves;  // coordinate notation, opening included
    std::vector<std::string> san;    // the same moves for the PGN
    std::string result = "*";        // "1-0", "0-1", "1/2-1/2", "*"
    std::string termination;
    std::string failure;               // what Tarsk did wrong; empty when it played cleanly
    double tarsk_lowest_clock_ms = 0;  // after its own moves, increment included (clock mode)
    double tarsk_longest_move_ms = 0;
    int tarsk_ponderhits = 0;  // ponder mode: Tarsk's predicted replies that came
    int tarsk_ponder_misses = 0;
    // Tarsk's moves, each timed from its go line or its ponderhit to the bestmove.
    int tarsk_moves = 0;
    double tarsk_move_ms_total = 0;
    double tarsk_hit_ms_total = 0;  // the moves answered after a ponderhit (tarsk_ponderhits of them)
    double tarsk_longest_hit_ms = 0;
};

// An opening is a list of coordinate moves, from the standard start or, when its first word is
// "fen", from the FEN in the six words after it.
GameRecord play_game(const MatchSettings& settings, int round, const std::vector<std::string>& opening,
                     bool tarsk_white);
std::string game_pgn(const GameRecord& game);
// Standard algebraic notation of `move` in the position `fen`, without check marks.
std::string san_of(const std::string& fen, const std::string& move, const std::vector<std::string>& legal);
// Whether the pieces of the FEN can never mate (bare kings, or one minor piece).
bool insufficient_material(const std::string& fen);
