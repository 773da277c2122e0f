#include "driver/iterative_deepening.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "board/output.h"
#include "driver/engine_options.h"
#include "driver/go_clock.h"
#include "driver/go_command.h"
#include "driver/move_text.h"
#include "driver/poll_input.h"
#include "driver/strength_level.h"
#include "driver/time_rules.h"
#include "search/pv_save.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/search_root.h"
#include "search/search_threads.h"
#include "search/worker.h"

// Restarted at every depth, and poll_input measures the hard time limit from it, so that limit
// covers one iteration and not the whole go.
clock_t iteration_start;
uint64_t go_nodes;

namespace {

PVLine lines[MAX_MULTI_PV];  // this iteration's, best first once it is complete
PVLine previous_line;        // line 1 of the last completed iteration

// An empty line is written as move 0. The longest text, two promotions with " ponder " between
// them, is 9 + 5 + 8 + 5 = 27 characters and fits the buffer.
void write_bestmove(const PVLine& line) {
    char text[6];
    move_text(line.length > 0 ? line.moves[0] : 0, text);
    char line_text[48];
    int used = std::snprintf(line_text, sizeof line_text, "bestmove %s", text);
    if (engine_options.ponder && line.length > 1) {
        move_text(line.moves[1], text);
        std::snprintf(line_text + used, sizeof line_text - used, " ponder %s", text);
    }
    write_line(line_text);
}

// Best first for the side to move; equal scores keep their search order. An insertion
// sort: at most 16 lines, and nothing is allocated.
void sort_best_first(const Position& position, int count) {
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0; --j) {
            const int32_t earlier = lines[j - 1].score_move, later = lines[j].score_move;
            // Scores are from White's side, so Black's best is the lowest. Stopping on equality
            // keeps ties in order: for White, 30, 50a, 50b becomes 50a, 50b, 30.
            if (position.colour_move == WHITE ? later <= earlier : later >= earlier) break;
            std::swap(lines[j - 1], lines[j]);
        }
    }
}

// While pondering the answer waits for "ponderhit" or "stop". No helper searches on behind it.
void answer(const PVLine& line) {
    wait_before_answering();
    stop_helpers();
    write_bestmove(line);
}

// Writes the progress line, with time and nodes counted since the go line was read;
// answers whether it reported a mate. `multi_pv` 0 writes no "multipv" field.
bool write_progress(const Position& position, uint8_t depth, uint64_t nodes, const PVLine& best_line, int multi_pv) {
    double elapsed = seconds_since_go();
    // The floor keeps the division for the node rate away from zero.
    if (elapsed < 0.01) elapsed = 0.01;
    int length = best_line.length;
    // The score is turned to the side to move: -120 with Black to move is reported as 120.
    int32_t score = position.colour_move == WHITE ? best_line.score_move : -best_line.score_move;
    bool mate = score > MATE_REPORTED || score < -MATE_REPORTED;
    char score_part[32];
    if (score > MATE_REPORTED) {
        // The line length in plies becomes full moves. A mate delivered on ply 3 gives (3 + 1) / 2
        // = 2; being mated on ply 4 gives -(4 / 2) = -2.
        std::snprintf(score_part, sizeof score_part, " score mate %d", (length + 1) / 2);
    } else if (score < -MATE_REPORTED) {
        std::snprintf(score_part, sizeof score_part, " score mate %d", -(length / 2));
    } else {
        std::snprintf(score_part, sizeof score_part, " score cp %" PRId32, score);
    }
    double rate = static_cast<double>(nodes) / elapsed;
    // Converting a double beyond the int32_t range is undefined, so the rate is capped before the
    // cast.
    int32_t nps = rate >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(rate);
    int64_t milliseconds = static_cast<int64_t>(elapsed * 1000);

    char multi_pv_part[24] = "";
    if (multi_pv > 0) std::snprintf(multi_pv_part, sizeof multi_pv_part, " multipv %d", multi_pv);

    char line[PLY_TABLE_SIZE * 6 + 160];
    int used = std::snprintf(line, sizeof line,
                             "info  depth %u%s seldepth %d%s nodes %" PRIu64 " nps %" PRId32 " time %" PRId64 " pv ",
                             static_cast<unsigned>(depth), multi_pv_part, length, score_part, nodes, nps, milliseconds);
    // Seven bytes are the longest move, its space and the NUL. Stopping while they still fit also
    // keeps `sizeof line - used` from wrapping.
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

void consistency_checks(SearchWorker& w, int32_t value_root, Move best) {
    const Position& position = w.position;
    const PVLine& best_line = PV_save::get_pv_best(w);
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
    if (w.best_from != move_from(best)) write_line("ERROR from(iterative_deepening)");
    if (w.best_to != move_to(best)) write_line("ERROR to(iterative_deepening)");
}

// At a level, one of the best lines drawn by their scores; else line 1.
const PVLine& line_to_play(const Position& position, int count, const StrengthLevel& level, uint64_t seed) {
    if (!engine_options.limit_strength) return lines[0];
    int32_t losses[MAX_MULTI_PV];
    for (int k = 0; k < count; ++k)
        losses[k] = position.colour_move == WHITE ? lines[0].score_move - lines[k].score_move
                                                  : lines[k].score_move - lines[0].score_move;
    return lines[choose_line(losses, count, level.spread, seed)];
}

}  // namespace

void iterative_deepening(SearchWorker& w, uint8_t depth_limit, double iteration_budget) {
    Position& position = w.position;
    go_nodes = 0;
    const PVLine& best_line = PV_save::get_pv_best(w);
    // The worker's reset left nothing of an earlier go to be answered as this position's move.
    previous_line.length = 0;
    if (depth_limit == 0) {
        answer(previous_line);
        return;
    }

    // One line at least: a root without moves reports its mate or stalemate score. A level
    // searches its choice of lines and reports the MultiPV ones of them.
    const StrengthLevel level = strength_level(engine_options.uci_elo);
    const uint64_t seed = game_seed();
    int line_count =
        engine_options.limit_strength ? std::max<int>(engine_options.multi_pv, level.lines) : engine_options.multi_pv;
    if (line_count > 1) line_count = std::max(1, std::min(line_count, legal_root_move_count(position)));
    const int shown_count = std::min<int>(line_count, engine_options.multi_pv);
    const bool multi_pv = engine_options.multi_pv > 1;

    for (uint8_t depth = 1;; ++depth) {
        iteration_start = search_clock();
        // Wall time, pondering included: what the next iteration takes at least.
        const WallClock::time_point iteration_began = WallClock::now();
        int32_t value_root = 0;
        int completed = 0;
        // Line k is the best move left when lines 1 to k - 1 have taken theirs.
        for (int k = 0; k < line_count; ++k) {
            w.excluded.count = k;
            if (k > 0) w.excluded.moves[k - 1] = lines[k - 1].moves[0];
            value_root = position.colour_move == WHITE ? search_root_white(w, depth) : search_root_black(w, depth);
            if (stop_search) break;
            PV_save::copy_pv_best(w, lines[k]);
            ++completed;
        }
        w.excluded.count = 0;
        double elapsed = seconds_since(iteration_start);
        go_nodes = total_nodes(w);
        // The last root search set best_from and best_to: the checks compare with its move.
        Move best = best_line.length > 0 ? best_line.moves[0] : 0;

        if (stop_search) {
            // At depth 1 nothing better exists than what this iteration found.
            if (depth > 1) answer(previous_line);
            else answer(completed > 0 ? lines[0] : PV_save::cut_short_root_line(w));
            return;
        }
        sort_best_first(position, line_count);
        bool mate = false;
        for (int k = 0; k < shown_count; ++k) {
            bool line_mate = write_progress(position, depth, go_nodes, lines[k], multi_pv ? k + 1 : 0);
            if (k == 0) mate = line_mate;
        }
        const PVLine& chosen = line_to_play(position, line_count, level, seed);
        bool over_budget =
            !pondering && iteration_budget != -1 && elapsed > iteration_budget && depth >= BUDGET_MIN_DEPTH;
        if (depth >= BUDGET_MIN_DEPTH) {
            deep_iteration_completed();
            over_budget = over_budget || next_iteration_past_ponder_budget(
                                             std::chrono::duration<double>(WallClock::now() - iteration_began).count());
        }
        if (over_budget || mate || deadline_passed()) {
            answer(chosen);
            return;
        }
        consistency_checks(w, value_root, best);
        if (depth + 1 > depth_limit) {
            answer(chosen);
            return;
        }
        PV_save::copy_line(previous_line, chosen);
    }
}
