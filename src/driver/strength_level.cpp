#include "driver/strength_level.h"

#include <algorithm>
#include <cmath>

#include "search/game_keys.h"

namespace {

// Fitted against Stockfish 15.1's UCI_Elo at 10 s + 0.1 s (README, Strength): 40-game matches
// at two levels, then a straight line through the Elo each level showed.
constexpr double NODES_AT_MIN = 1500;     // the budget at UCI_ELO_MIN
constexpr double ELO_PER_DOUBLING = 165;  // the budget doubles every this many Elo
constexpr int SPREAD_ZERO_ELO = 2230;     // the spread, 1 cp per 10 Elo below this
constexpr int CHOICE_LINES = 4;

uint64_t split_mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

StrengthLevel strength_level(int elo) {
    elo = std::clamp(elo, UCI_ELO_MIN, UCI_ELO_MAX);
    const double nodes = NODES_AT_MIN * std::exp2((elo - UCI_ELO_MIN) / ELO_PER_DOUBLING);
    return {uint64_t(std::llround(nodes)), CHOICE_LINES, (SPREAD_ZERO_ELO - elo) / 10};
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
