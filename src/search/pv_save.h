// The best line of the search, passed up as whole lines from the root.
#pragma once
#include "board/position.h"

struct PVLine {
    Move moves[PLY_TABLE_SIZE];
    int32_t score_move;
    uint8_t length;
};

namespace PV_save {

PVLine& get_pv_best();
void store_path_line(int32_t score, uint8_t ply);  // current_line[0..ply-1]
void set_pv_best(const PVLine& line);
void copy_pv_best(PVLine& line);  // best line into a local copy
void copy_line(PVLine& destination, const PVLine& source);

}  // namespace PV_save
