// Zobrist keys: piece-square keys from the unseeded rand, six fixed keys.
#pragma once
#include "board/position.h"

extern uint64_t zobrist_key[2][7][64];

inline constexpr uint64_t zobrist_side = 0x7C0228DD624EC390ULL;
inline constexpr uint64_t zobrist_castling_K = 0xB3598055CE64A656ULL;
inline constexpr uint64_t zobrist_castling_Q = 0x12A8F886AF9418C2ULL;
inline constexpr uint64_t zobrist_castling_k = 0x1877B67E57A764D5ULL;
inline constexpr uint64_t zobrist_castling_q = 0xD4490AD346F14431ULL;
inline constexpr uint64_t zobrist_taking_passage = 0x6BE8C34538F83F11ULL;

// The en-passant term of a key: one fixed key, told apart by the target's coordinates.
inline uint64_t taking_passage_key(uint8_t x, uint8_t y) { return zobrist_taking_passage ^ uint64_t(x ^ y); }

void init_zobrist_keys();                      // from the C library's rand
void init_zobrist_keys_from(int (*random)());  // any rand-like source (tools)
void compute_hash_key(Position& position);
void update_hash_key(Position& position, int colour, uint8_t index, const Move* moves, UndoRecord before);
