#include "search/pv_save.h"

#include "driver/poll_input.h"
#include "search/search_state.h"

namespace PV_save {

namespace {
PVLine best_line;
PVLine cut_short;
}  // namespace

// Only `length` entries are meaningful; the rest of the line is never read.
void copy_line(PVLine& destination, const PVLine& source) {
    for (int k = 0; k < source.length; ++k) destination.moves[k] = source.moves[k];
    destination.score_move = source.score_move;
    destination.length = source.length;
}

PVLine& get_pv_best() { return best_line; }

void store_path_line(int32_t score, uint8_t ply) {
    if (stop_search) return;
    for (int k = 0; k < ply; ++k) best_line.moves[k] = current_line[k];
    best_line.score_move = score;
    best_line.length = ply;
}

void set_pv_best(const PVLine& line) {
    if (!stop_search) copy_line(best_line, line);
}

PVLine& cut_short_root_line() { return cut_short; }

void copy_pv_best(PVLine& line) { copy_line(line, best_line); }

}  // namespace PV_save
