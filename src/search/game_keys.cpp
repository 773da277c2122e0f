/*
 * Keeps the game's keys, all zero until reset_game_keys first writes the index fillers.
 */
#include "search/game_keys.h"

uint64_t game_keys[GAME_KEYS_MAX];
uint16_t game_key_count;

void reset_game_keys() {
    for (uint16_t i = 0; i < GAME_KEYS_MAX; ++i) game_keys[i] = i;
    game_key_count = 0;
}
