// Shared records: squares, pieces, the board, the move word, the move list.
#pragma once
#include <cstdint>

using Bitboard = uint64_t;
// The edge files, to keep a shifted set from wrapping round the board.
constexpr Bitboard file_a = 0x0101010101010101ULL, file_h = file_a << 7;
using Move = int32_t;  // 0 is "no move"

enum Colour : uint8_t { BLACK = 0, WHITE = 1 };

enum PieceType : uint8_t { NO_PIECE = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

enum MoveKind : int32_t {
    kind_quiet = 1,
    kind_capture = 2,
    kind_castling_long = 3,
    kind_castling_short = 4,
    kind_taking_passage = 5,
    kind_promotion = 10,          // + promoted piece type: 12..15
    kind_capture_promotion = 20,  // + promoted piece type: 22..25
};

// A promotion kind is its family (kind_promotion or kind_capture_promotion) plus the new piece type.
constexpr int promotion_kind(MoveKind family, PieceType type) { return int(family) + int(type); }
constexpr int promoted_type(int kind) { return kind % 10; }  // of a promotion kind
constexpr bool is_promotion(int kind) {
    const int family = kind - promoted_type(kind);
    return (family == kind_promotion || family == kind_capture_promotion) && promoted_type(kind) >= KNIGHT &&
           promoted_type(kind) <= QUEEN;
}

inline constexpr int16_t material_value[7] = {0, 100, 423, 423, 650, 1268, 0};

constexpr int MAX_PLY = 100;  // per-ply tables hold plies 0..MAX_PLY
// A position reached after this many half-moves without a capture or pawn move is drawn
// unless the side to move is mated.
constexpr int FIFTY_MOVE_PLIES = 100;
constexpr int PLY_TABLE_SIZE = MAX_PLY + 1;

struct PawnCache;  // src/eval/pawn_cache.h

struct Position {
    Bitboard all_piece;
    Bitboard all_white_piece;
    Bitboard all_black_piece;
    Bitboard white_piece[7];
    Bitboard black_piece[7];
    // Not a character type: a store to these may then not alias every other object, so the
    // compiler keeps bitboards, the move and table addresses in registers across it.
    PieceType white_name_from_coord[64];
    PieceType black_name_from_coord[64];
    uint8_t colour_move;
    uint8_t taking_passage_yes;
    uint8_t taking_passage_x;
    uint8_t taking_passage_y;
    // Castling rights, as board/castling.h encodes them (0: none).
    uint8_t castling_Q;
    uint8_t castling_K;
    uint8_t castling_q;
    uint8_t castling_k;
    uint64_t hash_key;
    uint16_t value_white_material;
    uint16_t value_black_material;
    // Half-moves since the last capture or pawn move, at most FIFTY_MOVE_PLIES: as the FEN and
    // the replayed moves leave it. Make and unmake do not keep it; the search counts its own.
    uint8_t half_move_clock;

    // Positional score, White's point of view, material excluded (src/eval). The cache saves
    // work only: any cache gives the same value.
    int eval(PawnCache& cache) const;
};

// Packed move word: captured 0-5, kind 6-11, from 12-17, to 18-23, piece 24-26.
constexpr Move pack_move(int captured, int kind, int from, int to, int piece) {
    return captured | (kind << 6) | (from << 12) | (to << 18) | (piece << 24);
}
constexpr int move_captured(Move m) { return m & 63; }
constexpr int move_kind(Move m) { return (m >> 6) & 63; }
constexpr int move_from(Move m) { return (m >> 12) & 63; }
constexpr int move_to(Move m) { return (m >> 18) & 63; }
constexpr int move_piece(Move m) { return (m >> 24) & 7; }
// A Chess960 castling (rook elsewhere than in the corner, or king elsewhere than on e) is a
// castling kind with bit 30 set and the rook's file in bits 27-29; standard castling has neither.
constexpr Move chess960_castling_bits(int rook_file) { return (rook_file << 27) | (1 << 30); }
constexpr bool is_chess960_castling(Move m) { return (m >> 30) & 1; }
constexpr int castling_rook_file(Move m) { return (m >> 27) & 7; }

// Sort keys: an ordinary capture 10 x captured - piece, a quiet move its history score (the
// search halves a colour's scores once one passes HISTORY_LIMIT), promotions, en passant and
// castling SPECIAL_MOVE_KEY, which stays above both.
constexpr int32_t HISTORY_LIMIT = 99999;
constexpr int32_t SPECIAL_MOVE_KEY = 110000;
static_assert(SPECIAL_MOVE_KEY > HISTORY_LIMIT && SPECIAL_MOVE_KEY > 10 * KING, "special moves sort first");

// Filled by one capture generator call, then one quiet generator call.
// Counts are 8-bit and indices wrap modulo 256, so no write can leave the arrays.
struct MoveList {
    Move move[256];
    int32_t sort_key[256];
    uint8_t capture_count;
    uint8_t move_count;
};

// What make-move saves per ply and unmake restores. Aligned to eight, so that make and unmake
// move it as one word (the eighth byte is spare).
struct alignas(8) UndoRecord {
    uint8_t taking_passage_yes;
    uint8_t taking_passage_x;
    uint8_t taking_passage_y;
    uint8_t castling_Q;
    uint8_t castling_K;
    uint8_t castling_q;
    uint8_t castling_k;
};

extern UndoRecord undo_stack[PLY_TABLE_SIZE];

void copy_position(Position& destination, const Position& source);

// Both material sums from the bitboards (the FEN reader leaves them 0; every go counts them).
void count_material(Position& position);
