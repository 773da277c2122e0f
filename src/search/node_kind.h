#pragma once
#include <cstdint>

// A PV node searches a full window and keeps the best line; a null-window node probes the
// table, prunes, and keeps no line.
enum class NodeKind : uint8_t { non_pv, pv };
