#include "eval/eval.h"

#include <array>

#include "board/attacks.h"

namespace {

// All amounts are in 1/32 centipawn.
using Table = std::array<int16_t, 64>;

// Grids are written as a board is drawn: rank 8 first, files a to h.
constexpr Table from_grid(const Table& grid) {
    Table table{};
    for (int s = 0; s < 64; ++s) table[s] = grid[s ^ 56];
    return table;
}
// Black's tables are White's seen from the other side: a1 <-> a8.
constexpr Table mirrored(const Table& white) {
    Table table{};
    for (int s = 0; s < 64; ++s) table[s] = white[s ^ 56];
    return table;
}
constexpr Table by_file(std::array<int16_t, 8> files) {
    Table table{};
    for (int s = 0; s < 64; ++s) table[s] = files[s & 7];
    return table;
}
constexpr Table by_rank(std::array<int16_t, 8> ranks) {
    Table table{};
    for (int s = 0; s < 64; ++s) table[s] = ranks[s >> 3];
    return table;
}

constexpr Table pst_king_middlegame_white = by_file({1407, 1876, 938, 0, 0, 938, 1876, 1407});
constexpr Table pst_king_middlegame_black = mirrored(pst_king_middlegame_white);

constexpr Table pst_king_endgame_white = from_grid({
    -2406, -1604, -1203, -802, -802, -1203, -1604, -2406,
    -1604,  -802,  -401,    0,    0,  -401,  -802, -1604,
    -1203,  -401,     0,  401,  401,     0,  -401, -1203,
     -802,     0,   401,  802,  802,   401,     0,  -802,
     -802,     0,   401,  802,  802,   401,     0,  -802,
    -1203,  -401,     0,  401,  401,     0,  -401, -1203,
    -1604,  -802,  -401,    0,    0,  -401,  -802, -1604,
    -2406, -1604, -1203, -802, -802, -1203, -1604, -2406,
});
constexpr Table pst_king_endgame_black = mirrored(pst_king_endgame_white);

constexpr Table pst_pawn_kingside_white = from_grid({
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 255, 255, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0,    0,    0,
    0, 0, 0,   0,   0, 0,    0,    0,
});
constexpr Table pst_pawn_queenside_white = from_grid({
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0, -181, -543,
    0, 0, 0, 181, 181, 0,    0,    0,
    0, 0, 0,   0,   0, 0,    0,    0,
});
constexpr Table pst_pawn_centre_white = from_grid({
    -543, -181, 0, 181, 181, 0, -181, -543,
    -543, -181, 0, 181, 181, 0, -181, -543,
    -543, -181, 0, 181, 181, 0, -181, -543,
    -543, -181, 0, 255, 255, 0, -181, -543,
    -543, -181, 0, 181, 181, 0, -181, -543,
    -543, -181, 0, 181, 181, 0, -181, -543,
       0,    0, 0, 181, 181, 0,    0,    0,
       0,    0, 0,   0,   0, 0,    0,    0,
});
constexpr Table pst_pawn_endgame_white = from_grid({
    0, 0, 0, 255, 255, 0, 0, 0,
    0, 0, 0, 255, 255, 0, 0, 0,
    0, 0, 0, 255, 255, 0, 0, 0,
    0, 0, 0, 255, 255, 0, 0, 0,
    0, 0, 0, 181, 181, 0, 0, 0,
    0, 0, 0, 181, 181, 0, 0, 0,
    0, 0, 0, 181, 181, 0, 0, 0,
    0, 0, 0,   0,   0, 0, 0, 0,
});
constexpr Table pst_pawn_queenside_black = mirrored(pst_pawn_queenside_white);
// Not the mirror of White's kingside table: Black's repeats its queenside one (181 on d4 and e4).
constexpr Table pst_pawn_kingside_black = pst_pawn_queenside_black;
constexpr Table pst_pawn_centre_black = mirrored(pst_pawn_centre_white);
constexpr Table pst_pawn_endgame_black = mirrored(pst_pawn_endgame_white);

constexpr Table pst_passed_pawn_white = by_rank({0, 0, 0, 181, 255, 1600, 3200, 0});
constexpr Table pst_passed_pawn_black = mirrored(pst_passed_pawn_white);

constexpr Table pst_queen_white = from_grid({
    -588, -392, -294, -196, -196, -294, -392, -588,
    -392, -196,  -98,    0,    0,  -98, -196, -392,
    -294,  -98,    0,   98,   98,    0,  -98, -294,
    -196,    0,   98,  196,  196,   98,    0, -196,
    -196,    0,   98,  196,  196,   98,    0, -196,
    -294,  -98,    0,   98,   98,    0,  -98, -294,
    -392, -196,  -98,    0,    0,  -98, -196, -392,
    -789, -593, -495, -397, -397, -495, -593, -789,
});
constexpr Table pst_queen_black = mirrored(pst_queen_white);

constexpr Table pst_rook_white = by_file({-208, -104, 0, 104, 104, 0, -104, -208});
constexpr Table pst_rook_black = mirrored(pst_rook_white);

constexpr Table pst_bishop_white = from_grid({
    -504, -588, -441, -294, -294, -441, -588, -504,
    -588,   84, -147,    0,    0, -147,   84, -588,
    -441, -147,  378,  147,  147,  378, -147, -441,
    -294,    0,  147,  672,  672,  147,    0, -294,
    -294,    0,  147,  672,  672,  147,    0, -294,
    -441, -147,  378,  147,  147,  378, -147, -441,
    -588,   84, -147,    0,    0, -147,   84, -588,
    -755, -839, -692, -545, -545, -692, -839, -755,
});
constexpr Table pst_bishop_black = mirrored(pst_bishop_white);

constexpr Table pst_knight_white = from_grid({
    -5618, -1724, -1030,  -683,  -683, -1030, -1724, -5618,
    -1366,  -672,    22,   369,   369,    22,  -672, -1366,
     -314,   380,  1074,  1421,  1421,  1074,   380,  -314,
     -325,   369,  1063,  1410,  1410,  1063,   369,  -325,
     -683,    11,   705,  1052,  1052,   705,    11,  -683,
    -1388,  -694,     0,   347,   347,     0,  -694, -1388,
    -2440, -1746, -1052,  -705,  -705, -1052, -1746, -2440,
    -3492, -2798, -2104, -1757, -1757, -2104, -2798, -3492,
});
constexpr Table pst_knight_black = mirrored(pst_knight_white);

constexpr std::array<Bitboard, 64> pawn_span(int step) {
    std::array<Bitboard, 64> span{};
    for (int s = 0; s < 64; ++s)
        for (int t = s + step; t >= 0 && t < 64; t += step) span[s] |= Bitboard{1} << t;
    return span;
}
constexpr std::array<Bitboard, 64> pawn_span_white = pawn_span(8);  // same file, higher ranks
constexpr std::array<Bitboard, 64> pawn_span_black = pawn_span(-8);

constexpr Bitboard file_a = 0x0101010101010101ULL;

constexpr int doubled_pawns = 158;
constexpr int free_file = 320;
constexpr int king_beside_short_rook = 960;
constexpr int king_beside_long_rook = 640;
constexpr uint16_t phase_limit = 1918;

struct PieceWeights {
    int16_t mobility;
    int16_t king_neighbourhood;
};
constexpr PieceWeights queen_weights{54, 532};
constexpr PieceWeights rook_weights{84, 665};
constexpr PieceWeights bishop_weights{149, 418};
constexpr PieceWeights knight_weights{14, 941};

template <Colour C>
struct EvalSide;

template <>
struct EvalSide<WHITE> {
    static constexpr int mirror = 0;  // XOR turning a square into White's view of it
    static constexpr Bitboard Position::*own_all = &Position::all_white_piece;
    static constexpr Bitboard (Position::*own_pieces)[7] = &Position::white_piece;
    static constexpr Bitboard (Position::*their_pieces)[7] = &Position::black_piece;
    static constexpr const Table& king_middlegame = pst_king_middlegame_white;
    static constexpr const Table& king_endgame = pst_king_endgame_white;
    static constexpr const Table& pawn_kingside = pst_pawn_kingside_white;
    static constexpr const Table& pawn_queenside = pst_pawn_queenside_white;
    static constexpr const Table& pawn_centre = pst_pawn_centre_white;
    static constexpr const Table& pawn_endgame = pst_pawn_endgame_white;
    static constexpr const Table& passed_pawn = pst_passed_pawn_white;
    static constexpr const Table& queen = pst_queen_white;
    static constexpr const Table& rook = pst_rook_white;
    static constexpr const Table& bishop = pst_bishop_white;
    static constexpr const Table& knight = pst_knight_white;
    static constexpr const std::array<Bitboard, 64>& span = pawn_span_white;
};

template <>
struct EvalSide<BLACK> {
    static constexpr int mirror = 56;
    static constexpr Bitboard Position::*own_all = &Position::all_black_piece;
    static constexpr Bitboard (Position::*own_pieces)[7] = &Position::black_piece;
    static constexpr Bitboard (Position::*their_pieces)[7] = &Position::white_piece;
    static constexpr const Table& king_middlegame = pst_king_middlegame_black;
    static constexpr const Table& king_endgame = pst_king_endgame_black;
    static constexpr const Table& pawn_kingside = pst_pawn_kingside_black;
    static constexpr const Table& pawn_queenside = pst_pawn_queenside_black;
    static constexpr const Table& pawn_centre = pst_pawn_centre_black;
    static constexpr const Table& pawn_endgame = pst_pawn_endgame_black;
    static constexpr const Table& passed_pawn = pst_passed_pawn_black;
    static constexpr const Table& queen = pst_queen_black;
    static constexpr const Table& rook = pst_rook_black;
    static constexpr const Table& bishop = pst_bishop_black;
    static constexpr const Table& knight = pst_knight_black;
    static constexpr const std::array<Bitboard, 64>& span = pawn_span_black;
};

// Each side's terms below are in its own favour; eval takes White's minus Black's.

template <Colour C>
int king_terms(const Position& position, int king_square, bool middlegame) {
    using S = EvalSide<C>;
    if ((position.*S::own_pieces)[KING] == 0) return 0;
    if (!middlegame) return S::king_endgame[king_square];
    int score = S::king_middlegame[king_square];
    const Bitboard rooks = (position.*S::own_pieces)[ROOK];
    const int home = king_square ^ S::mirror;  // king square as if on White's back rank
    const Bitboard short_corner = (square_bit[6] | square_bit[7]) << S::mirror;
    const Bitboard long_corner = (square_bit[0] | square_bit[1]) << S::mirror;
    if ((rooks & short_corner) && (home == 5 || home == 6)) score -= king_beside_short_rook;
    if ((rooks & long_corner) && home >= 1 && home <= 3) score -= king_beside_long_rook;
    return score;
}

template <Colour C>
const Table& pawn_table(int king_square, bool middlegame) {
    using S = EvalSide<C>;
    if (!middlegame) return S::pawn_endgame;
    const int home = king_square ^ S::mirror;
    if (home >= 5 && home <= 7) return S::pawn_kingside;
    if (home <= 2) return S::pawn_queenside;
    return S::pawn_centre;
}

template <Colour C>
int pawn_terms(const Position& position, const Table& table) {
    using S = EvalSide<C>;
    const Bitboard pawns = (position.*S::own_pieces)[PAWN];
    const Bitboard blockers = (position.*S::their_pieces)[PAWN];
    int score = 0;
    for (Bitboard b = pawns; b != 0; b &= b - 1) {
        const int s = bit_scan_forward(b);
        const int file = s & 7;
        score += table[s];
        if (S::span[s] & blockers) continue;
        score += free_file;
        int free_sides = (file == 0 || file == 7) ? 1 : 0;  // the edge is free but earns nothing
        if (file < 7 && !(S::span[s + 1] & blockers)) {
            score += free_file;
            ++free_sides;
        }
        if (file > 0 && !(S::span[s - 1] & blockers)) {
            score += free_file;
            ++free_sides;
        }
        if (free_sides == 2) score += S::passed_pawn[s];
    }
    for (int file = 0; file < 8; ++file) {
        const Bitboard on_file = pawns & (file_a << file);
        if (on_file & (on_file - 1)) score -= doubled_pawns;
    }
    return score;
}

template <PieceType T>
Bitboard piece_reach(int s, Bitboard occupancy) {
    if constexpr (T == QUEEN) return rook_attacks(s, occupancy) | bishop_attacks(s, occupancy);
    if constexpr (T == ROOK) return rook_attacks(s, occupancy);
    if constexpr (T == BISHOP) return bishop_attacks(s, occupancy);
    if constexpr (T == KNIGHT) return knight_attack[s];
}

template <Colour C, PieceType T>
int piece_kind_terms(const Position& position, const Table& table, PieceWeights weights, Bitboard enemy_king_zone) {
    using S = EvalSide<C>;
    const Bitboard not_own = ~(position.*S::own_all);
    int score = 0;
    for (Bitboard b = (position.*S::own_pieces)[T]; b != 0; b &= b - 1) {
        const int s = bit_scan_forward(b);
        const Bitboard reach = piece_reach<T>(s, position.all_piece) & not_own;
        score += table[s] + weights.mobility * pop_count(reach);
        if (reach & enemy_king_zone) score += weights.king_neighbourhood;
    }
    return score;
}

template <Colour C>
int piece_terms(const Position& position, int enemy_king_square) {
    using S = EvalSide<C>;
    const Bitboard zone = king_attack[enemy_king_square];
    return piece_kind_terms<C, QUEEN>(position, S::queen, queen_weights, zone) +
           piece_kind_terms<C, ROOK>(position, S::rook, rook_weights, zone) +
           piece_kind_terms<C, BISHOP>(position, S::bishop, bishop_weights, zone) +
           piece_kind_terms<C, KNIGHT>(position, S::knight, knight_weights, zone);
}

}  // namespace

void eval_pieces(const Position& position, int white_king_square, int black_king_square, int& accumulator) {
    accumulator += piece_terms<WHITE>(position, black_king_square) - piece_terms<BLACK>(position, white_king_square);
}

int Position::eval() const {
    const bool middlegame = value_white_material > phase_limit && value_black_material > phase_limit;
    // A missing king scans as square 0.
    const int white_king_square = bit_scan_forward(white_piece[KING]);
    const int black_king_square = bit_scan_forward(black_piece[KING]);
    int accumulator = king_terms<WHITE>(*this, white_king_square, middlegame) -
                      king_terms<BLACK>(*this, black_king_square, middlegame);
    accumulator += pawn_terms<WHITE>(*this, pawn_table<WHITE>(white_king_square, middlegame)) -
                   pawn_terms<BLACK>(*this, pawn_table<BLACK>(black_king_square, middlegame));
    eval_pieces(*this, white_king_square, black_king_square, accumulator);
    return accumulator / 32;  // truncates toward zero, as the units require
}
