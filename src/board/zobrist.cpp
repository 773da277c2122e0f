/*
 * Fills the piece-square key table and brings a position's hash key up to date by XOR, either from
 * the whole board or from one move. The table must be filled first, or pieces would add nothing to
 * a full key.
 */
#include "board/zobrist.h"

#include <cstdlib>

#include "board/make_move.h"

uint64_t zobrist_key[2][7][64];

// Type slot 0 is not filled and stays zero; the fill takes 5 x 2 x 6 x 64 = 3840 calls of random.
void init_zobrist_keys_from(int (*random)()) {
    for (int colour = 0; colour < 2; ++colour)
        for (int type = 1; type <= 6; ++type)
            for (int s = 0; s < 64; ++s) {
                // Five calls in this order; the order of evaluation must not be left to the compiler.
                uint64_t r1 = static_cast<uint64_t>(random());
                uint64_t r2 = static_cast<uint64_t>(random());
                uint64_t r3 = static_cast<uint64_t>(random());
                uint64_t r4 = static_cast<uint64_t>(random());
                uint64_t r5 = static_cast<uint64_t>(random());
                // The shifts spread the five draws over 64 bits; of r5 only the low five bits
                // survive.
                zobrist_key[colour][type][s] = r1 ^ (r2 << 15) ^ (r3 << 31) ^ (r4 << 47) ^ (r5 << 59);
            }
}

void init_zobrist_keys() { init_zobrist_keys_from(&std::rand); }

void compute_hash_key(Position& position) {
    uint64_t key = 0;
    for (int s = 0; s < 64; ++s) {
        // A zero name means no piece of that colour here.
        if (uint8_t t = position.white_name_from_coord[s]) key ^= zobrist_key[1][t][s];
        if (uint8_t t = position.black_name_from_coord[s]) key ^= zobrist_key[0][t][s];
    }
    if (position.colour_move) key ^= zobrist_side;
    if (position.castling_K) key ^= zobrist_castling_K;
    if (position.castling_Q) key ^= zobrist_castling_Q;
    if (position.castling_k) key ^= zobrist_castling_k;
    if (position.castling_q) key ^= zobrist_castling_q;
    if (position.taking_passage_yes) key ^= taking_passage_key(position.taking_passage_x, position.taking_passage_y);
    position.hash_key = key;
}

// The rights and en-passant fields before the move are the ones the undo record saved.
void update_hash_key(Position& position, int colour, uint8_t index, const Move* moves, UndoRecord before) {
    // Reads the old key and overwrites it, so one call belongs to one move.
    position.hash_key = colour ? key_after<WHITE>(position.hash_key, before, moves[index])
                               : key_after<BLACK>(position.hash_key, before, moves[index]);
}
