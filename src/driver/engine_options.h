// The UCI options beside Hash. Their defaults keep every output line as without them.
#pragma once
#include <cstdint>

constexpr uint8_t MAX_MULTI_PV = 16;
constexpr int MOVE_OVERHEAD_DEFAULT = 10;  // the margin the deadlines always had
constexpr int MOVE_OVERHEAD_MAX = 5000;

struct EngineOptions {
    uint8_t multi_pv = 1;  // lines reported per iteration, 1 to MAX_MULTI_PV
    bool ponder = false;   // the bestmove line names the expected reply
    // UCI_Chess960: FENs may name castling rooks by file, castling is written and read as the king
    // taking its own rook.
    bool chess960 = false;
    // Move Overhead: milliseconds kept back from every clock and movetime deadline for the GUI's
    // and the network's delay.
    int move_overhead = MOVE_OVERHEAD_DEFAULT;
    // UCI_LimitStrength and UCI_Elo (driver/strength_level.h).
    bool limit_strength = false;
    int uci_elo = 2000;
};

extern EngineOptions engine_options;
