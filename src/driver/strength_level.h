// UCI_LimitStrength and UCI_Elo: a weaker player, not a strong one that blunders at random. A
// level searches a node budget that grows with its Elo, so that its strength hardly depends on the
// machine or the clock, and plays one of its best few root moves, drawn at random by their scores
// with a seed from the game's positions: the same lines in give the same moves out.
#pragma once
#include <cstdint>

constexpr int UCI_ELO_MIN = 1000;
constexpr int UCI_ELO_MAX = 2000;

struct StrengthLevel {
    uint64_t nodes;  // the budget of one go, pondering included
    int lines;       // root moves searched for the choice, as MultiPV lines
    int32_t spread;  // centipawns: a move this much worse than the best is never drawn
};

StrengthLevel strength_level(int elo);
// The line to play of `count`, sorted best first; losses[i] is what line i gives up against
// line 0, in centipawns. A line within the spread is drawn with weight (spread - loss)^2.
int choose_line(const int32_t* losses, int count, int32_t spread, uint64_t seed);
// The seed of the current go: a mix of the game's position keys, root included.
uint64_t game_seed();
