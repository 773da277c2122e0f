// The best line of the search, passed up as whole lines from the root. It lives in the worker
// (search/worker.h); these are the only writes to it.
#pragma once
#include "board/position.h"

// Only the first `length` moves are ever read, so they are left uninitialised: a node's line
// costs two stores.
struct PVLine {
    Move moves[PLY_TABLE_SIZE];
    int32_t score_move = 0;
    uint8_t length = 0;
};

struct SearchWorker;

namespace PV_save {

// The two stores do nothing once the search is stopped: a line cut short is no line.
PVLine& get_pv_best(SearchWorker& w);
void store_path_line(SearchWorker& w, int32_t score, uint8_t ply);  // current_line[0..ply-1]
void set_pv_best(SearchWorker& w, const PVLine& line);
// What a root cut short by a stop would play: the line of its best move searched before the
// stop, or its first legal move alone. Only the answer to a stop during depth 1 reads it.
PVLine& cut_short_root_line(SearchWorker& w);
void copy_pv_best(SearchWorker& w, PVLine& line);  // best line into a local copy
void copy_line(PVLine& destination, const PVLine& source);

}  // namespace PV_save
