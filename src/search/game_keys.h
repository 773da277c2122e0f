// The game before the root, for the repetition test: the position command records it, the
// search reads it.
#pragma once
#include <cstdint>

constexpr int GAME_KEYS_MAX = 1000;
// game_keys[game_key_count] is the root; entries above the count hold their own index, so
// they never equal a real key by accident.
extern uint64_t game_keys[GAME_KEYS_MAX];
extern uint16_t game_key_count;

// No game yet: the count 0, every entry its index.
void reset_game_keys();
