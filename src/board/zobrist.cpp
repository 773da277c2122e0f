#include "board/zobrist.h"

#include <cstdlib>

uint64_t zobrist_key[2][7][64];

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
                zobrist_key[colour][type][s] = r1 ^ (r2 << 15) ^ (r3 << 31) ^ (r4 << 47) ^ (r5 << 59);
            }
}

void init_zobrist_keys() { init_zobrist_keys_from(&std::rand); }

void compute_hash_key(Position& position) {
    uint64_t key = 0;
    for (int s = 0; s < 64; ++s) {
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

void update_hash_key(Position& position, int colour, uint8_t index, const Move* moves, UndoRecord before) {
    const Move m = moves[index];
    const int c = colour ? 1 : 0, o = 1 - c;
    const int captured = move_captured(m), kind = move_kind(m), from = move_from(m), to = move_to(m),
              piece = move_piece(m);
    const uint64_t(&own)[7][64] = zobrist_key[c];
    const int back_rank = c ? 0 : 56;
    uint64_t key = position.hash_key;
    switch (kind) {
        case kind_quiet: key ^= own[piece][from] ^ own[piece][to]; break;
        case kind_capture: key ^= own[piece][from] ^ own[piece][to] ^ zobrist_key[o][captured][to]; break;
        case kind_castling_long:
            key ^= own[piece][from] ^ own[piece][to] ^ own[ROOK][back_rank] ^ own[ROOK][back_rank + 3];
            break;
        case kind_castling_short:
            key ^= own[piece][from] ^ own[piece][to] ^ own[ROOK][back_rank + 7] ^ own[ROOK][back_rank + 5];
            break;
        case kind_taking_passage:
            key ^= own[piece][from] ^ own[piece][to] ^ zobrist_key[o][captured][c ? to - 8 : to + 8];
            break;
        default:
            if (!is_promotion(kind)) break;
            key ^= own[piece][from] ^ own[promoted_type(kind)][to];
            if (kind > kind_capture_promotion) key ^= zobrist_key[o][captured][to];
            break;
    }
    key ^= zobrist_side;
    if (position.castling_K != before.castling_K) key ^= zobrist_castling_K;
    if (position.castling_Q != before.castling_Q) key ^= zobrist_castling_Q;
    if (position.castling_k != before.castling_k) key ^= zobrist_castling_k;
    if (position.castling_q != before.castling_q) key ^= zobrist_castling_q;
    if (before.taking_passage_yes) key ^= taking_passage_key(before.taking_passage_x, before.taking_passage_y);
    if (position.taking_passage_yes) key ^= taking_passage_key(position.taking_passage_x, position.taking_passage_y);
    position.hash_key = key;
}
