#include "eval/eval.h"

#include <array>

#include "board/attacks.h"
#include "board/side.h"
#include "eval/eval_cache.h"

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

// The grids keep one rank a row, rank 8 on top, as a board is read.
// clang-format off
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
// clang-format on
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

// The board's colour traits and the evaluation's own: colour C's tables, and the XOR that turns
// one of its squares into White's view of it (a1 <-> a8 for Black).
template <Colour C>
struct EvalSide : Side<C> {
    static constexpr int mirror = Side<C>::back_rank;
    static constexpr const Table& king_middlegame = C == WHITE ? pst_king_middlegame_white : pst_king_middlegame_black;
    static constexpr const Table& king_endgame = C == WHITE ? pst_king_endgame_white : pst_king_endgame_black;
    static constexpr const Table& pawn_kingside = C == WHITE ? pst_pawn_kingside_white : pst_pawn_kingside_black;
    static constexpr const Table& pawn_queenside = C == WHITE ? pst_pawn_queenside_white : pst_pawn_queenside_black;
    static constexpr const Table& pawn_centre = C == WHITE ? pst_pawn_centre_white : pst_pawn_centre_black;
    static constexpr const Table& pawn_endgame = C == WHITE ? pst_pawn_endgame_white : pst_pawn_endgame_black;
    static constexpr const Table& passed_pawn = C == WHITE ? pst_passed_pawn_white : pst_passed_pawn_black;
    static constexpr const Table& queen = C == WHITE ? pst_queen_white : pst_queen_black;
    static constexpr const Table& rook = C == WHITE ? pst_rook_white : pst_rook_black;
    static constexpr const Table& bishop = C == WHITE ? pst_bishop_white : pst_bishop_black;
    static constexpr const Table& knight = C == WHITE ? pst_knight_white : pst_knight_black;
    static constexpr const std::array<Bitboard, 64>& span = C == WHITE ? pawn_span_white : pawn_span_black;
};

// Each side's terms below are in its own favour; eval takes White's minus Black's.

template <Colour C>
int king_terms(const Position& position, int king_square, bool middlegame) {
    using S = EvalSide<C>;
    if (pieces<C>(position, KING) == 0) return 0;
    if (!middlegame) return S::king_endgame[king_square];
    int score = S::king_middlegame[king_square];
    const Bitboard rooks = pieces<C>(position, ROOK);
    const int home = king_square ^ S::mirror;  // king square as if on White's back rank
    const Bitboard short_corner = (square_bit[6] | square_bit[7]) << S::mirror;
    const Bitboard long_corner = (square_bit[0] | square_bit[1]) << S::mirror;
    if ((rooks & short_corner) && (home == 5 || home == 6)) score -= king_beside_short_rook;
    if ((rooks & long_corner) && home >= 1 && home <= 3) score -= king_beside_long_rook;
    return score;
}

// 0 endgame, 1 kingside, 2 queenside, 3 centre: the pawn table that the king's square selects.
template <Colour C>
int pawn_table_choice(int king_square, bool middlegame) {
    if (!middlegame) return 0;
    const int home = king_square ^ EvalSide<C>::mirror;
    if (home >= 5 && home <= 7) return 1;
    if (home <= 2) return 2;
    return 3;
}

template <Colour C>
const Table& pawn_table(int choice) {
    using S = EvalSide<C>;
    static constexpr const Table* tables[4] = {&S::pawn_endgame, &S::pawn_kingside, &S::pawn_queenside,
                                               &S::pawn_centre};
    return *tables[choice];
}

template <Colour C>
int pawn_terms(const Position& position, const Table& table) {
    using S = EvalSide<C>;
    const Bitboard pawns = pieces<C>(position, PAWN);
    const Bitboard blockers = pieces<S::them>(position, PAWN);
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
TARSK_ALWAYS_INLINE Bitboard piece_reach(int s, Bitboard occupancy) {
    if constexpr (T == QUEEN) return rook_attacks(s, occupancy) | bishop_attacks(s, occupancy);
    if constexpr (T == ROOK) return rook_attacks(s, occupancy);
    if constexpr (T == BISHOP) return bishop_attacks(s, occupancy);
    if constexpr (T == KNIGHT) return knight_attack[s];
}

// The mobility count by the processor's instruction where it has one: the sum is the same.
enum class Counting { portable, instruction };

template <Counting K>
TARSK_ALWAYS_INLINE int count_squares(Bitboard b) {
    if constexpr (K == Counting::instruction) return __builtin_popcountll(b);
    else return pop_count(b);
}

template <Colour C, PieceType T, Counting K>
TARSK_ALWAYS_INLINE int piece_kind_terms(const Position& position, const Table& table, PieceWeights weights,
                                         Bitboard enemy_king_zone) {
    const Bitboard not_own = ~occupancy<C>(position);
    int score = 0;
    for (Bitboard b = pieces<C>(position, T); b != 0; b &= b - 1) {
        const int s = bit_scan_forward(b);
        const Bitboard reach = piece_reach<T>(s, position.all_piece) & not_own;
        score += table[s] + weights.mobility * count_squares<K>(reach);
        if (reach & enemy_king_zone) score += weights.king_neighbourhood;
    }
    return score;
}

template <Colour C, Counting K>
TARSK_ALWAYS_INLINE int piece_terms(const Position& position, int enemy_king_square) {
    using S = EvalSide<C>;
    const Bitboard zone = king_attack[enemy_king_square];
    return piece_kind_terms<C, QUEEN, K>(position, S::queen, queen_weights, zone) +
           piece_kind_terms<C, ROOK, K>(position, S::rook, rook_weights, zone) +
           piece_kind_terms<C, BISHOP, K>(position, S::bishop, bishop_weights, zone) +
           piece_kind_terms<C, KNIGHT, K>(position, S::knight, knight_weights, zone);
}

template <Counting K>
TARSK_ALWAYS_INLINE int both_piece_terms(const Position& position, int white_king_square, int black_king_square) {
    return piece_terms<WHITE, K>(position, black_king_square) - piece_terms<BLACK, K>(position, white_king_square);
}

#if defined(__x86_64__) || defined(__i386__)
// Every x86-64 processor of the last fifteen years counts bits in one instruction, but the
// baseline target may not use it: this copy does, chosen once at start-up.
__attribute__((target("popcnt"))) int both_piece_terms_popcnt(const Position& position, int white_king_square,
                                                              int black_king_square) {
    return both_piece_terms<Counting::instruction>(position, white_king_square, black_king_square);
}
const bool has_popcnt = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
}();
#endif

}  // namespace

void eval_pieces(const Position& position, int white_king_square, int black_king_square, int& accumulator) {
#if defined(__x86_64__) || defined(__i386__)
    if (has_popcnt) {
        accumulator += both_piece_terms_popcnt(position, white_king_square, black_king_square);
        return;
    }
#endif
    accumulator += both_piece_terms<Counting::portable>(position, white_king_square, black_king_square);
}

namespace {

int pawn_structure(const Position& p, int white_choice, int black_choice) {
    return pawn_terms<WHITE>(p, pawn_table<WHITE>(white_choice)) -
           pawn_terms<BLACK>(p, pawn_table<BLACK>(black_choice));
}

// The pawn terms depend on the pawns and the two tables chosen, nothing else.
int cached_pawn_structure(const Position& p, int white_choice, int black_choice) {
    const Bitboard white_pawns = p.white_piece[PAWN], black_pawns = p.black_piece[PAWN];
    const auto tables = static_cast<uint8_t>(4 * white_choice + black_choice);
    PawnCacheEntry& entry = pawn_cache[pawn_cache_index(white_pawns, black_pawns)];
    if (entry.white_pawns == white_pawns && entry.black_pawns == black_pawns && entry.tables == tables)
        return entry.score;
    const int score = pawn_structure(p, white_choice, black_choice);
    entry = {white_pawns, black_pawns, score, tables};
    return score;
}

bool in_middlegame(const Position& p) {
    return p.value_white_material > phase_limit && p.value_black_material > phase_limit;
}

template <bool UsePawnCache>
int evaluate(const Position& p, bool middlegame) {
    // A missing king scans as square 0.
    const int white_king_square = bit_scan_forward(p.white_piece[KING]);
    const int black_king_square = bit_scan_forward(p.black_piece[KING]);
    int accumulator =
        king_terms<WHITE>(p, white_king_square, middlegame) - king_terms<BLACK>(p, black_king_square, middlegame);
    const int white_choice = pawn_table_choice<WHITE>(white_king_square, middlegame);
    const int black_choice = pawn_table_choice<BLACK>(black_king_square, middlegame);
    if constexpr (UsePawnCache) accumulator += cached_pawn_structure(p, white_choice, black_choice);
    else accumulator += pawn_structure(p, white_choice, black_choice);
    eval_pieces(p, white_king_square, black_king_square, accumulator);
    return accumulator / 32;  // truncates toward zero, as the units require
}

}  // namespace

int Position::eval() const {
    const bool middlegame = in_middlegame(*this);
    const BoardPrint print = board_print(*this);
    EvalCacheEntry& entry = eval_cache[eval_cache_index(print)];
    if (entry.board == print && entry.middlegame == uint8_t(middlegame)) return entry.value;
    const int value = evaluate<true>(*this, middlegame);
    entry = {print, value, uint8_t(middlegame)};
    return value;
}

int eval_uncached(const Position& position) { return evaluate<false>(position, in_middlegame(position)); }
