/*
 * Copies lines between a worker's best_line, its current_line and callers' own lines; the two
 * storing functions test the stop flag, the plain copies do not.
 */
#include "search/pv_save.h"

#include "search/search_control.h"
#include "search/worker.h"

namespace PV_save {

// Only `length` entries are meaningful; the rest of the line is never read.
void copy_line(PVLine& destination, const PVLine& source) {
    for (int k = 0; k < source.length; ++k) destination.moves[k] = source.moves[k];
    destination.score_move = source.score_move;
    destination.length = source.length;
}

// A live reference: the next stored line overwrites it, so a node that must keep the line takes
// copy_pv_best.
PVLine& get_pv_best(SearchWorker& w) { return w.best_line; }

void store_path_line(SearchWorker& w, int32_t score, uint8_t ply) {
    if (search_stopped()) return;
    PVLine& best_line = w.best_line;
    // At ply 3 this copies moves 0 to 2; at ply 0 the line is left empty.
    for (int k = 0; k < ply; ++k) best_line.moves[k] = w.current_line[k];
    best_line.score_move = score;
    best_line.length = ply;
}

void set_pv_best(SearchWorker& w, const PVLine& line) {
    if (!search_stopped()) copy_line(w.best_line, line);
}

PVLine& cut_short_root_line(SearchWorker& w) { return w.cut_short; }

void copy_pv_best(SearchWorker& w, PVLine& line) { copy_line(line, w.best_line); }

}  // namespace PV_save
