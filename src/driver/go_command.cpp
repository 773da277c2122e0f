#include "driver/go_command.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "board/generate_moves.h"
#include "board/output.h"
#include "board/quiet_moves.h"
#include "board/zobrist.h"
#include "driver/engine_options.h"
#include "driver/go_clock.h"
#include "driver/iterative_deepening.h"
#include "driver/poll_input.h"
#include "driver/position_command.h"
#include "driver/strength_level.h"
#include "driver/time_rules.h"
#include "hash/transposition_table.h"
#include "search/root_moves.h"
#include "search/search_root.h"
#include "search/search_threads.h"
#include "search/worker.h"

GoLimits go_limits;
uint8_t max_depth;
double time_budget = -1;
double hard_time_limit = -1;
double wall_deadline_ms = -1;
uint64_t node_limit = UINT64_MAX;
int32_t test_eval;
uint64_t key_control;

namespace {

bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtol with base 10, but always 64 bits wide, so every target reads the same
// number before the explicit truncation to the field.
int64_t read_number(const char* text, bool ends_at_space) {
    while (is_white_space(*text) && !(ends_at_space && *text == ' ')) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    constexpr uint64_t limit = uint64_t(1) << 63;  // |INT64_MIN|
    uint64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        uint64_t digit = static_cast<uint64_t>(*text - '0');
        // Saturates at 2^63 instead of wrapping, and once there stays there for further digits.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    // The limit case is answered apart because 2^63 does not fit a positive int64_t, so it could
    // not be cast and then negated.
    if (negative) return magnitude >= limit ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return magnitude >= limit ? INT64_MAX : static_cast<int64_t>(magnitude);
}

// Value text of a keyword: one character (the space) after it; nothing at all
// when the keyword ends the line.
int64_t keyword_value(const char* line, const char* keyword, bool ends_at_space, bool& found) {
    const char* start = std::strstr(line, keyword);
    found = start != nullptr;
    if (!found) return 0;
    const char* after = start + std::strlen(keyword);
    if (*after == 0) return 0;
    // Skips the one separator. For a value that ends at a space, a second space makes the number
    // 0, as no digit follows directly.
    return read_number(after + 1, ends_at_space);
}

// Keeps the value modulo 256, so 300 becomes 44.
uint8_t low_8_bits(int64_t value) { return static_cast<uint8_t>(static_cast<uint64_t>(value)); }
double as_32_bit(int64_t value) {
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))));
}

void read_byte(const char* line, const char* keyword, uint8_t& field) {
    bool found;
    int64_t value = keyword_value(line, keyword, false, found);
    if (found) field = low_8_bits(value);
}

void read_wide(const char* line, const char* keyword, int64_t& field) {
    bool found;
    int64_t value = keyword_value(line, keyword, true, found);
    if (found) field = value;
}

// Move Overhead beyond the default margin: kept back in full, from the clock and the deadline.
double overhead_beyond_margin() { return std::max(0, engine_options.move_overhead - MOVE_OVERHEAD_DEFAULT); }

// The answer must leave the engine before the limit: the margin (up to 10 ms of Move Overhead,
// at most half the limit) covers the unwinding of the stopped search and the write; the rest of
// Move Overhead is the GUI's. Below 0 the answer is due at once.
double deadline_before(double limit_ms) {
    const double margin = std::min(double(std::min(engine_options.move_overhead, MOVE_OVERHEAD_DEFAULT)), limit_ms / 2);
    return std::max(0.0, limit_ms - margin - overhead_beyond_margin());
}

void read_time(const char* line, const char* keyword, bool ends_at_space, double& field) {
    bool found;
    int64_t value = keyword_value(line, keyword, ends_at_space, found);
    if (found) field = as_32_bit(value);
}

}  // namespace

void prepare_search(Position& position) {
    Transposition_table::advance_hash_age();
    hard_time_limit = HARD_LIMIT_FACTOR * time_budget;
    count_material(position);
    test_eval = static_cast<int32_t>(position.value_white_material) - position.value_black_material;
    compute_hash_key(position);
    key_control = position.hash_key;
    stop_search = 0;
    main_worker.reset(position);
}

namespace {

int find_move_word(Move move) {
    for (int i = 0; i < root_moves.only_count; ++i)
        if (root_moves.only[i] == move) return i;
    return -1;
}

bool is_go_keyword(const char* word, size_t length) {
    static const char* const keywords[] = {"searchmoves", "ponder", "wtime", "btime", "winc",     "binc",
                                           "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};
    for (const char* keyword : keywords)
        if (std::strlen(keyword) == length && std::strncmp(word, keyword, length) == 0) return true;
    return false;
}

}  // namespace

// Answers whether the keyword was present, not whether a move was accepted: true with only_count 0
// means that the list named no usable move.
bool read_searchmoves(const char* line, const Position& position) {
    root_moves.only_count = 0;
    const char* at = std::strstr(line, "searchmoves");
    if (at == nullptr) return false;
    MoveList list;
    generate_moves(list, position);
    at += std::strlen("searchmoves");
    for (;;) {
        while (*at == ' ' || *at == '\t') ++at;
        size_t length = std::strcspn(at, " \t");
        // The list ends at the line's end or at the next go keyword, so in "searchmoves e2e4 depth
        // 6" just e2e4 is looked up.
        if (length == 0 || is_go_keyword(at, length)) break;
        if (length == 4 || length == 5) {
            char text[6] = {at[0], at[1], at[2], at[3], length == 5 ? at[4] : '\0', '\0'};
            // A move the position does not have is left out like an illegal one.
            int index = named_move(list, text);
            if (index >= 0 && find_move_word(list.move[index]) < 0)
                root_moves.only[root_moves.only_count++] = list.move[index];
        }
        at += length;
    }
    return true;
}

void read_go_limits(const char* line, GoLimits& limits) {
    // Starts from defaults, so nothing from an earlier go survives; choose_limits takes depth 255
    // and a time of -1 as not given.
    limits = GoLimits{-1, -1, 0, 0, -1, 255, 255, 0, -1, -1, 0};
    if (std::strstr(line, "infinite")) limits.infinite = 1;
    if (std::strstr(line, "ponder")) limits.ponder = 1;
    read_byte(line, "depth", limits.depth);
    read_time(line, "movetime", false, limits.movetime);
    read_byte(line, "movestogo", limits.movestogo);
    read_time(line, "wtime", true, limits.wtime);
    read_time(line, "btime", true, limits.btime);
    read_time(line, "winc", true, limits.winc);
    read_time(line, "binc", true, limits.binc);
    read_wide(line, "nodes", limits.nodes);
    read_wide(line, "mate", limits.mate);
}

double clock_budget(const GoLimits& limits, uint8_t colour_move, uint16_t plies_played) {
    double t = colour_move == WHITE ? limits.wtime : limits.btime;
    if (overhead_beyond_margin() > 0) t = std::max(0.0, t - overhead_beyond_margin());
    double inc = colour_move == WHITE ? limits.winc : limits.binc;
    int moves_to_go = MOVES_TO_GO_START - plies_played / 2;
    if (moves_to_go < MOVES_TO_GO_MIN) moves_to_go = MOVES_TO_GO_MIN;
    return (t / moves_to_go + INCREMENT_SHARE * inc) * 0.001 * BUDGET_SHARE;
}

void choose_limits(const GoLimits& limits, uint8_t colour_move, uint16_t plies_played) {
    time_budget = -1;
    wall_deadline_ms = -1;
    node_limit = UINT64_MAX;
    max_depth = DEFAULT_MAX_DEPTH;
    if (limits.depth != 255) {
        max_depth = limits.depth;
    } else if (limits.infinite) {
        // no time limit
    } else if (limits.movetime != -1) {
        time_budget = limits.movetime * 0.001;
        wall_deadline_ms = deadline_before(limits.movetime);
    } else if (limits.wtime != -1 || limits.btime != -1) {
        time_budget = clock_budget(limits, colour_move, plies_played);
        // Never more than half of the own clock, whatever the increment promises.
        double own = colour_move == WHITE ? limits.wtime : limits.btime;
        if (own != -1) wall_deadline_ms = deadline_before(own / 2);
    }
    // Mate in N needs 2N plies: the last of its 2N - 1 moves answered by a full-width node.
    if (limits.mate > 0 && limits.mate < MAX_PLY && 2 * limits.mate < max_depth) max_depth = uint8_t(2 * limits.mate);
    if (limits.nodes >= 0) node_limit = uint64_t(limits.nodes);
    // The per-ply tables end at MAX_PLY.
    if (max_depth > MAX_PLY) max_depth = MAX_PLY;
}

void go_command(const char* line) {
    start_go_clock();
    read_go_limits(line, go_limits);
    choose_limits(go_limits, live_position.colour_move, game_key_count);
    root_moves.only_count = 0;
    stop_search = 0;
    if (go_limits.ponder) hold_limits_for_ponderhit(wall_deadline_ms, node_limit);
    // A named move list with none of them legal leaves nothing to search, like no position.
    bool nothing_to_search = !position_valid;
    if (position_valid) {
        prepare_search(live_position);
        if (read_searchmoves(line, live_position))
            nothing_to_search = root_moves.only_count == 0 || legal_root_move_count(main_worker.position) == 0;
    }
    if (nothing_to_search) {
        wait_before_answering();
        write_line("bestmove a1a1");
        return;
    }
    // Depth 50 or a mate ends the search, but the protocol wants no answer before "stop".
    infinite_search = go_limits.depth == 255 && time_budget == -1 && node_limit == UINT64_MAX && go_limits.mate <= 0;
    if (!pondering) {
        set_go_deadline(wall_deadline_ms);
        go_node_limit = node_limit;
    }
    if (engine_options.limit_strength) {
        level_node_limit = strength_level(engine_options.uci_elo).nodes;
        go_node_limit = std::min(go_node_limit.load(), level_node_limit);
    }
    // A level's budget is a few thousand nodes and its games replay move for move: one thread.
    if (!engine_options.limit_strength) start_helpers(main_worker.position, max_depth);
    iterative_deepening(main_worker, max_depth, time_budget);
}
