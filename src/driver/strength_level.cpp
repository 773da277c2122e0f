#include "driver/strength_level.h"

#include <algorithm>
#include <cmath>

#include "search/game_keys.h"

namespace {

// Fitted against Stockfish 15.1's UCI_Elo at 10 s + 0.1 s (README, Strength). Below the knee, the
// mean of two 40-game matches at 1350 and at 1700 each; above it the budget climbs fast, as
// Stockfish's scale closes up towards full strength (a few hundred thousand nodes a move here).
constexpr int KNEE_ELO = 1700;
constexpr double NODES_AT_MIN = 860;            // the budget at UCI_ELO_MIN
constexpr double ELO_PER_DOUBLING_BELOW = 132;  // up to the knee
constexpr double ELO_PER_DOUBLING_ABOVE = 60;
// Below the knee the spread is 1 cp per 8 Elo below SPREAD_ZERO_ELO; then it falls in a line to 0
// at TOP_SPREAD_ZERO_ELO: at 1900 two lines and 16 cp still scored only 30 %.
constexpr int SPREAD_ZERO_ELO = 2100;
constexpr int TOP_SPREAD_ZERO_ELO = 1950;
// A narrow spread seldom reaches a third line: fewer lines leave more of the budget to the best.
constexpr int32_t NARROW_SPREAD = 25;

uint64_t split_mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

StrengthLevel strength_level(int elo) {
    elo = std::clamp(elo, UCI_ELO_MIN, UCI_ELO_MAX);
    const int below = std::min(elo, KNEE_ELO) - UCI_ELO_MIN, above = std::max(0, elo - KNEE_ELO);
    const double nodes = NODES_AT_MIN * std::exp2(below / ELO_PER_DOUBLING_BELOW + above / ELO_PER_DOUBLING_ABOVE);
    const int32_t knee_spread = (SPREAD_ZERO_ELO - KNEE_ELO) / 8;
    const int32_t spread =
        elo <= KNEE_ELO ? (SPREAD_ZERO_ELO - elo) / 8
                        : std::max(0, knee_spread * (TOP_SPREAD_ZERO_ELO - elo) / (TOP_SPREAD_ZERO_ELO - KNEE_ELO));
    const int lines = spread == 0 ? 1 : spread < NARROW_SPREAD ? 2 : 4;
    return {uint64_t(std::llround(nodes)), lines, spread};
}

int choose_line(const int32_t* losses, int count, int32_t spread, uint64_t seed) {
    uint64_t weights[16];
    uint64_t total = 0;
    for (int i = 0; i < count && i < 16; ++i) {
        const int64_t left = std::max<int64_t>(0, int64_t(spread) - losses[i]);
        weights[i] = uint64_t(left * left);
        total += weights[i];
    }
    if (total == 0) return 0;
    uint64_t draw = split_mix(seed) % total;
    for (int i = 0;; ++i) {
        if (draw < weights[i]) return i;
        draw -= weights[i];
    }
}

uint64_t game_seed() {
    uint64_t seed = game_key_count;
    for (int i = 0; i <= game_key_count && i < GAME_KEYS_MAX; ++i) seed = split_mix(seed ^ game_keys[i]);
    return seed;
}
