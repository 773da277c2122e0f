// Colour traits shared by the mirrored White/Black bodies of the board code.
#pragma once
#include "board/position.h"

// Hot board bodies are inlined into the callers' move loops whatever the compiler's size budget.
#define TARSK_ALWAYS_INLINE inline __attribute__((always_inline))

template <Colour C>
struct Side;

template <>
struct Side<WHITE> {
    static constexpr Colour them = BLACK;
    static constexpr Bitboard Position::*own_all = &Position::all_white_piece;
    static constexpr Bitboard Position::*their_all = &Position::all_black_piece;
    static constexpr Bitboard (Position::*own_pieces)[7] = &Position::white_piece;
    static constexpr Bitboard (Position::*their_pieces)[7] = &Position::black_piece;
    static constexpr uint8_t (Position::*own_names)[64] = &Position::white_name_from_coord;
    static constexpr uint8_t (Position::*their_names)[64] = &Position::black_name_from_coord;
    static constexpr uint16_t Position::*own_material = &Position::value_white_material;
    static constexpr uint16_t Position::*their_material = &Position::value_black_material;
    static constexpr uint8_t Position::*castling_long = &Position::castling_Q;
    static constexpr uint8_t Position::*castling_short = &Position::castling_K;
    static constexpr uint8_t Position::*their_castling_long = &Position::castling_q;
    static constexpr uint8_t Position::*their_castling_short = &Position::castling_k;
    static constexpr uint8_t UndoRecord::*saved_castling_long = &UndoRecord::castling_Q;
    static constexpr uint8_t UndoRecord::*saved_castling_short = &UndoRecord::castling_K;
    static constexpr uint8_t UndoRecord::*saved_their_castling_long = &UndoRecord::castling_q;
    static constexpr uint8_t UndoRecord::*saved_their_castling_short = &UndoRecord::castling_k;
    static constexpr int forward = 8;          // one rank towards the opponent
    static constexpr int king_home = 4;        // e1
    static constexpr int rook_long = 0;        // a1
    static constexpr int rook_short = 7;       // h1
    static constexpr int their_rook_long = 56;
    static constexpr int their_rook_short = 63;
    static constexpr Bitboard last_rank = 0xFF00000000000000ULL;
    static constexpr Bitboard double_step_rank = 0x000000000000FF00ULL;  // rank 2
    static constexpr int promotion_from_low = 48;                       // rank 7
    static constexpr int passant_from_low = 32;                         // rank 5
};

template <>
struct Side<BLACK> {
    static constexpr Colour them = WHITE;
    static constexpr Bitboard Position::*own_all = &Position::all_black_piece;
    static constexpr Bitboard Position::*their_all = &Position::all_white_piece;
    static constexpr Bitboard (Position::*own_pieces)[7] = &Position::black_piece;
    static constexpr Bitboard (Position::*their_pieces)[7] = &Position::white_piece;
    static constexpr uint8_t (Position::*own_names)[64] = &Position::black_name_from_coord;
    static constexpr uint8_t (Position::*their_names)[64] = &Position::white_name_from_coord;
    static constexpr uint16_t Position::*own_material = &Position::value_black_material;
    static constexpr uint16_t Position::*their_material = &Position::value_white_material;
    static constexpr uint8_t Position::*castling_long = &Position::castling_q;
    static constexpr uint8_t Position::*castling_short = &Position::castling_k;
    static constexpr uint8_t Position::*their_castling_long = &Position::castling_Q;
    static constexpr uint8_t Position::*their_castling_short = &Position::castling_K;
    static constexpr uint8_t UndoRecord::*saved_castling_long = &UndoRecord::castling_q;
    static constexpr uint8_t UndoRecord::*saved_castling_short = &UndoRecord::castling_k;
    static constexpr uint8_t UndoRecord::*saved_their_castling_long = &UndoRecord::castling_Q;
    static constexpr uint8_t UndoRecord::*saved_their_castling_short = &UndoRecord::castling_K;
    static constexpr int forward = -8;
    static constexpr int king_home = 60;       // e8
    static constexpr int rook_long = 56;       // a8
    static constexpr int rook_short = 63;      // h8
    static constexpr int their_rook_long = 0;
    static constexpr int their_rook_short = 7;
    static constexpr Bitboard last_rank = 0x00000000000000FFULL;
    static constexpr Bitboard double_step_rank = 0x00FF000000000000ULL;  // rank 7
    static constexpr int promotion_from_low = 8;                        // rank 2
    static constexpr int passant_from_low = 24;                         // rank 4
};
