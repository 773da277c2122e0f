#include "driver/strength_level.h"

#include <algorithm>
#include <cmath>

#include "search/game_keys.h"

namespace {

// Fitted against Stockfish 15.1's UCI_Elo at 10 s + 0.1 s (README, Strength), with a straight line
// between these points: log2 of the budget and the spread, in centipawns.
// - 1350 to 1700: the means of two 40-game fits at each end (860 nodes at 1000 doubling every 132
//   Elo, spread (2100 - Elo) / 8);
// - above 1700 Stockfish's scale closes up towards full strength (a few hundred thousand nodes a
//   move here): at 1900, 341 000 nodes and two lines within 10 cp scored 33 % in 200 games, so
//   1900 searches one line of 608 600 nodes (what 1950 had);
// - below 1350 the same steps made Tarsk's levels 290-380 Elo apart per 200 in self-play; a wider
//   spread with a budget that falls more slowly put them 150-160 apart.
struct Anchor {
    int elo;
    double nodes;
    double spread;
};
constexpr Anchor ANCHORS[] = {
    {UCI_ELO_MIN, 3000, 170}, {1350, 5390, 93.75}, {1700, 33880, 50}, {1900, 608600, 0}, {UCI_ELO_MAX, 1084000, 0}};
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
    int i = 0;
    while (ANCHORS[i + 1].elo < elo) ++i;
    const Anchor &low = ANCHORS[i], &high = ANCHORS[i + 1];
    const double t = double(elo - low.elo) / (high.elo - low.elo);
    const double nodes = low.nodes * std::pow(high.nodes / low.nodes, t);
    const auto spread = int32_t(low.spread + t * (high.spread - low.spread));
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
