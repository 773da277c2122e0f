// The fixed position list of the bench; changing it changes the node signature.
#pragma once

extern const char* const bench_positions[];
extern const int bench_position_count;
