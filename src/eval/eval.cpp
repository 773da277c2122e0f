#include "eval/eval.h"

#include <array>

#include "board/attacks.h"
#include "board/side.h"
#include "eval/pawn_cache.h"

namespace {

// All amounts are in 1/32 centipawn. Entries are full ints so that a lookup adds straight from memory.
using Table = std::array<int32_t, 64>;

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
constexpr Table by_file(std::array<int32_t, 8> files) {
    Table table{};
    for (int s = 0; s < 64; ++s) table[s] = files[s & 7];
    return table;
}
constexpr Table by_rank(std::array<int32_t, 8> ranks) {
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

// By the king's square seen from White's side: the corner whose rook shuts the king in on its back
// rank, and what that costs. The two kinds of square do not overlap, so one corner each is enough.
struct KingCorner {
    Bitboard corner;
    int32_t penalty;
};
constexpr std::array<KingCorner, 64> king_corners = [] {
    std::array<KingCorner, 64> corners{};
    for (int home = 5; home <= 6; ++home) corners[home] = {0xC0, king_beside_short_rook};
    for (int home = 1; home <= 3; ++home) corners[home] = {0x03, king_beside_long_rook};
    return corners;
}();

template <Colour C>
int king_terms(const Position& position, int king_square, bool middlegame) {
    using S = EvalSide<C>;
    if (pieces<C>(position, KING) == 0) return 0;
    if (!middlegame) return S::king_endgame[king_square];
    const KingCorner& corner = king_corners[king_square ^ S::mirror];
    const bool shut_in = (pieces<C>(position, ROOK) & (corner.corner << S::mirror)) != 0;
    return S::king_middlegame[king_square] - (shut_in ? corner.penalty : 0);
}

// 0 endgame, 1 kingside, 2 queenside, 3 centre: the middlegame pawn table by the king's square
// seen from White's side.
constexpr std::array<uint8_t, 64> pawn_table_by_home = [] {
    std::array<uint8_t, 64> choice{};
    for (int home = 0; home < 64; ++home) choice[home] = home >= 5 && home <= 7 ? 1 : home <= 2 ? 2 : 3;
    return choice;
}();

template <Colour C>
int pawn_table_choice(int king_square, bool middlegame) {
    return middlegame ? pawn_table_by_home[king_square ^ EvalSide<C>::mirror] : 0;
}

template <Colour C>
const Table& pawn_table(int choice) {
    using S = EvalSide<C>;
    static constexpr const Table* tables[4] = {&S::pawn_endgame, &S::pawn_kingside, &S::pawn_queenside,
                                               &S::pawn_centre};
    return *tables[choice];
}

// Square counts by the processor's instruction where it has one: the sum is the same.
enum class Counting { portable, instruction };

template <Counting K>
TARSK_ALWAYS_INLINE int count_squares(Bitboard b) {
    if constexpr (K == Counting::instruction) return __builtin_popcountll(b);
    else return pop_count(b);
}

// Every square of b and those behind it on its file, towards colour C's own side.
template <Colour C>
TARSK_ALWAYS_INLINE Bitboard fill_behind(Bitboard b) {
    if constexpr (C == WHITE) {
        b |= b >> 8;
        b |= b >> 16;
        return b | b >> 32;
    } else {
        b |= b << 8;
        b |= b << 16;
        return b | b << 32;
    }
}

// The files b occupies, as the bits of rank 1.
TARSK_ALWAYS_INLINE Bitboard files_of(Bitboard b) {
    b |= b >> 32;
    b |= b >> 16;
    b |= b >> 8;
    return b & 0xFF;
}

// Whole-set form of the per-pawn rule: a pawn whose file is clear of enemy pawns ahead earns
// free_file, and free_file again for each neighbouring file clear ahead of it; with both
// neighbours clear (the board's edge counts as clear but earns nothing) it is passed.
template <Colour C, Counting K>
TARSK_ALWAYS_INLINE int pawn_terms(const Position& position, const Table& table) {
    using S = EvalSide<C>;
    const Bitboard pawns = pieces<C>(position, PAWN);
    int score = 0;
    for (Bitboard b = pawns; b != 0; b &= b - 1) score += table[bit_scan_forward(b)];
    // Squares with an enemy pawn further ahead on their file.
    const Bitboard shadow = fill_behind<C>(ahead<S::them>(pieces<S::them>(position, PAWN), 1));
    const Bitboard open = pawns & ~shadow;
    const Bitboard clear_east = open & ~(shadow >> 1) & ~file_h;
    const Bitboard clear_west = open & ~(shadow << 1) & ~file_a;
    score += free_file * (count_squares<K>(open) + count_squares<K>(clear_east) + count_squares<K>(clear_west));
    const Bitboard passed = (clear_east | (open & file_h)) & (clear_west | (open & file_a));
    for (Bitboard b = passed; b != 0; b &= b - 1) score += S::passed_pawn[bit_scan_forward(b)];
    // A pawn with another of its own further ahead marks a doubled file.
    const Bitboard doubled = pawns & fill_behind<C>(ahead<S::them>(pawns, 1));
    return score - doubled_pawns * count_squares<K>(files_of(doubled));
}

template <PieceType T>
TARSK_ALWAYS_INLINE Bitboard piece_reach(int s, Bitboard occupancy) {
    if constexpr (T == QUEEN) return rook_attacks(s, occupancy) | bishop_attacks(s, occupancy);
    if constexpr (T == ROOK) return rook_attacks(s, occupancy);
    if constexpr (T == BISHOP) return bishop_attacks(s, occupancy);
    if constexpr (T == KNIGHT) return knight_attack[s];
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

bool in_middlegame(const Position& p) {
    return p.value_white_material > phase_limit && p.value_black_material > phase_limit;
}

template <Counting K>
TARSK_ALWAYS_INLINE int pawn_structure(const Position& p, int white_choice, int black_choice) {
    return pawn_terms<WHITE, K>(p, pawn_table<WHITE>(white_choice)) -
           pawn_terms<BLACK, K>(p, pawn_table<BLACK>(black_choice));
}

// The pawn terms depend on the pawns and the two tables chosen, nothing else.
template <Counting K>
TARSK_ALWAYS_INLINE int cached_pawn_structure(const Position& p, PawnCache& cache, int white_choice, int black_choice) {
    const Bitboard white_pawns = p.white_piece[PAWN], black_pawns = p.black_piece[PAWN];
    const auto tables = static_cast<uint8_t>(4 * white_choice + black_choice);
    PawnCacheEntry& entry = cache.entry[pawn_cache_index(white_pawns, black_pawns, tables)];
    if (entry.white_pawns == white_pawns && entry.black_pawns == black_pawns && entry.tables == tables)
        return entry.score;
    const int score = pawn_structure<K>(p, white_choice, black_choice);
    entry = {white_pawns, black_pawns, score, tables};
    return score;
}

// `cache` is read only with UsePawnCache.
template <Counting K, bool UsePawnCache>
TARSK_ALWAYS_INLINE int evaluate(const Position& p, PawnCache* cache, bool middlegame) {
    // A missing king scans as square 0.
    const int white_king_square = bit_scan_forward(p.white_piece[KING]);
    const int black_king_square = bit_scan_forward(p.black_piece[KING]);
    int accumulator =
        king_terms<WHITE>(p, white_king_square, middlegame) - king_terms<BLACK>(p, black_king_square, middlegame);
    const int white_choice = pawn_table_choice<WHITE>(white_king_square, middlegame);
    const int black_choice = pawn_table_choice<BLACK>(black_king_square, middlegame);
    if constexpr (UsePawnCache) accumulator += cached_pawn_structure<K>(p, *cache, white_choice, black_choice);
    else accumulator += pawn_structure<K>(p, white_choice, black_choice);
    accumulator += both_piece_terms<K>(p, white_king_square, black_king_square);
    return accumulator / 32;  // truncates toward zero, as the units require
}

template <bool UsePawnCache>
__attribute__((noinline)) int evaluate_baseline(const Position& p, PawnCache* cache, bool middlegame) {
    return evaluate<Counting::portable, UsePawnCache>(p, cache, middlegame);
}

#if defined(__x86_64__) || defined(__i386__)
// Every x86-64 processor of the last fifteen years counts bits in one instruction, and most
// clear the lowest bit and shift in one, but the baseline target may use neither.
template <bool UsePawnCache>
__attribute__((target("popcnt"), noinline)) int evaluate_popcnt(const Position& p, PawnCache* cache, bool middlegame) {
    return evaluate<Counting::instruction, UsePawnCache>(p, cache, middlegame);
}
template <bool UsePawnCache>
__attribute__((target("popcnt,bmi,bmi2"), noinline)) int evaluate_bmi2(const Position& p, PawnCache* cache,
                                                                       bool middlegame) {
    return evaluate<Counting::instruction, UsePawnCache>(p, cache, middlegame);
}

const InstructionSet instruction_set = [] {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("popcnt")) return InstructionSet::baseline;
    if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) return InstructionSet::bmi2;
    return InstructionSet::popcnt;
}();
#else
constexpr InstructionSet instruction_set = InstructionSet::baseline;
#endif

template <bool UsePawnCache>
int evaluate_by(InstructionSet set, const Position& p, PawnCache* cache, bool middlegame) {
#if defined(__x86_64__) || defined(__i386__)
    if (set == InstructionSet::bmi2) return evaluate_bmi2<UsePawnCache>(p, cache, middlegame);
    if (set == InstructionSet::popcnt) return evaluate_popcnt<UsePawnCache>(p, cache, middlegame);
#endif
    (void)set;
    return evaluate_baseline<UsePawnCache>(p, cache, middlegame);
}

}  // namespace

// No cache of whole evaluations: most probes miss and its table crowds the transposition
// table out of the processor's cache (measured: docs/DEVELOPING.md).
int Position::eval(PawnCache& cache) const {
    return evaluate_by<true>(instruction_set, *this, &cache, in_middlegame(*this));
}

int eval_uncached(const Position& position) {
    return evaluate_by<false>(instruction_set, position, nullptr, in_middlegame(position));
}

bool instruction_set_available(InstructionSet set) { return set <= instruction_set; }

int eval_uncached_by(InstructionSet set, const Position& position) {
    return evaluate_by<false>(set, position, nullptr, in_middlegame(position));
}

uint32_t pawn_cache_slot(const Position& p) {
    const bool middlegame = in_middlegame(p);
    const int white_choice = pawn_table_choice<WHITE>(bit_scan_forward(p.white_piece[KING]), middlegame);
    const int black_choice = pawn_table_choice<BLACK>(bit_scan_forward(p.black_piece[KING]), middlegame);
    return pawn_cache_index(p.white_piece[PAWN], p.black_piece[PAWN],
                            static_cast<uint8_t>(4 * white_choice + black_choice));
}

// The engine's evaluation has these terms inlined in its own copy; this entry point counts
// portably, which gives the same sums.
void eval_pieces(const Position& position, int white_king_square, int black_king_square, int& accumulator) {
    accumulator += both_piece_terms<Counting::portable>(position, white_king_square, black_king_square);
}
