#include "driver/iterative_deepening.h"

#include <cinttypes>
#include <cstdio>

#include "board/output.h"
#include "driver/go_clock.h"
#include "driver/go_command.h"
#include "driver/move_text.h"
#include "driver/poll_input.h"
#include "search/pv_save.h"
#include "search/search.h"
#include "search/search_root.h"
#include "search/search_state.h"

clock_t iteration_start;
uint64_t go_nodes;

namespace {

void write_bestmove(Move move) {
    char text[6];
    move_text(move, text);
    char line[32];
    std::snprintf(line, sizeof line, "bestmove %s", text);
    write_line(line);
}

// Writes the progress line, with time and nodes counted since the go line was read;
// answers whether it reported a mate.
bool write_progress(const Position& position, uint8_t depth, uint64_t nodes) {
    double elapsed = seconds_since_go();
    if (elapsed < 0.01) elapsed = 0.01;
    const PVLine& best_line = PV_save::get_pv_best();
    int length = best_line.length;
    int32_t score = position.colour_move == WHITE ? best_line.score_move : -best_line.score_move;
    bool mate = score > MATE_REPORTED || score < -MATE_REPORTED;
    char score_part[32];
    if (score > MATE_REPORTED) {
        std::snprintf(score_part, sizeof score_part, " score mate %d", (length + 1) / 2);
    } else if (score < -MATE_REPORTED) {
        std::snprintf(score_part, sizeof score_part, " score mate %d", -(length / 2));
    } else {
        std::snprintf(score_part, sizeof score_part, " score cp %" PRId32, score);
    }
    double rate = static_cast<double>(nodes) / elapsed;
    int32_t nps = rate >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(rate);
    int64_t milliseconds = static_cast<int64_t>(elapsed * 1000);

    char line[PLY_TABLE_SIZE * 6 + 160];
    int used = std::snprintf(line, sizeof line,
                             "info  depth %u seldepth %d%s nodes %" PRIu64 " nps %" PRId32 " time %" PRId64 " pv ",
                             static_cast<unsigned>(depth), length, score_part, nodes, nps, milliseconds);
    for (int i = 0; i < length && i < PLY_TABLE_SIZE && used + 7 < int(sizeof line); ++i) {
        char text[6];
        move_text(best_line.moves[i], text);
        used += std::snprintf(line + used, sizeof line - used, "%s ", text);
    }
    write_line(line);
    return mate;
}

void write_value(const char* label, int64_t value) {
    char line[128];
    std::snprintf(line, sizeof line, "%s%" PRId64, label, value);
    write_line(line);
}

void write_key(const char* label, uint64_t key) {
    char line[128];
    std::snprintf(line, sizeof line, "%s%" PRIu64, label, key);
    write_line(line);
}

void consistency_checks(const Position& position, int32_t value_root, Move best) {
    const PVLine& best_line = PV_save::get_pv_best();
    if (value_root != best_line.score_move) {
        write_line("ERROR value_root != PV_save::get_pv_best().score_move(iterative_deepening)");
        write_value("value_root = ", value_root);
        write_value("PV_save::get_pv_best().score_move = ", best_line.score_move);
    }
    int32_t material = static_cast<int32_t>(position.value_white_material) - position.value_black_material;
    if (test_eval != material) {
        write_line("ERROR test_eval != bitboard->eval(iterative_deepening)");
        write_value("test_eval = ", test_eval);
        write_value("(position.value_white_material - position.value_black_material) = ", material);
    }
    if (key_control != position.hash_key) {
        write_line("");
        write_line("ERROR HESH Test_Deepening(iterative_deepening) ");
        write_key("key_control = ", key_control);
        write_key("position.hash_key = ", position.hash_key);
    }
    if (best_from != move_from(best)) write_line("ERROR from(iterative_deepening)");
    if (best_to != move_to(best)) write_line("ERROR to(iterative_deepening)");
}

}  // namespace

void iterative_deepening(Position& position, uint8_t depth_limit, double iteration_budget) {
    search_nodes = 0;
    root_nodes = 0;
    go_nodes = 0;
    if (depth_limit == 0) {
        write_bestmove(0);
        return;
    }
    // Whatever an earlier go left behind must not be answered as this position's move.
    PVLine& best_line = PV_save::get_pv_best();
    best_line.length = 0;
    best_from = 0;
    best_to = 0;

    Move previous_best = 0;
    for (uint8_t depth = 1;; ++depth) {
        iteration_start = clock();
        int32_t value_root = position.colour_move == WHITE ? search_root_white(position, depth)
                                                           : search_root_black(position, depth);
        double elapsed = seconds_since(iteration_start);
        go_nodes = search_nodes + root_nodes;
        Move best = best_line.length > 0 ? best_line.moves[0] : 0;

        if (stop_search) {
            write_bestmove(depth == 1 ? best : previous_best);
            return;
        }
        bool mate = write_progress(position, depth, go_nodes);
        if ((iteration_budget != -1 && elapsed > iteration_budget && depth > 3) || mate || deadline_passed()) {
            write_bestmove(best);
            return;
        }
        consistency_checks(position, value_root, best);
        if (depth + 1 > depth_limit) {
            write_bestmove(best);
            return;
        }
        previous_best = best;
    }
}
