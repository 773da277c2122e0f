/*
 * Builds the tables that rook_attacks and bishop_attacks look up. The constexpr helpers are
 * expanded over squares 0 to 63 into constant tables at compile time, while the sliding attack
 * sets are filled at run time by init_attack_tables, which has to run before the first slider
 * lookup because the rows are zero until then. For each square it enumerates every subset of the
 * mask, cuts the rays at their first blockers and stores the result under the magic index. On
 * x86-64 with a fast PEXT, the finished rows are then copied into one packed array, and
 * dense_attacks switches the lookups over to it.
 */
#include "board/attacks.h"

#include <cstring>
#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

constexpr Bitboard bit(int s) { return Bitboard{1} << s; }

// Steps (df, dr) from s until the edge; s itself excluded.
constexpr Bitboard ray(int s, int df, int dr) {
    Bitboard result = 0;
    // File and rank are stepped separately, so a ray ends at the edge instead of wrapping to the
    // next rank as plain index arithmetic would.
    int f = (s & 7) + df, r = (s >> 3) + dr;
    while (f >= 0 && f < 8 && r >= 0 && r < 8) {
        result |= bit(r * 8 + f);
        f += df;
        r += dr;
    }
    return result;
}

// A piece on the last square of a ray hides nothing behind it, so leaving that square out halves
// the table without changing an attack set. From square 0 the north ray is 8, 16 .. 56 and 56 is
// dropped; with the east ray that makes 6 + 6 = 12 mask squares.
constexpr Bitboard without_last(int s, int df, int dr) {
    Bitboard r = ray(s, df, dr);
    // An empty ray has to leave here: countl_zero would give 64, and bit(-1) is an undefined
    // shift.
    if (r == 0) return 0;
    // The last square is the one farthest along: highest for rays going up, lowest going down.
    bool up = dr > 0 || (dr == 0 && df > 0);
    Bitboard last = up ? bit(63 - std::countl_zero(r)) : (r & (~r + 1));
    return r & ~last;
}

constexpr Bitboard north(int s) { return ray(s, 0, 1); }
constexpr Bitboard south(int s) { return ray(s, 0, -1); }
constexpr Bitboard east(int s) { return ray(s, 1, 0); }
constexpr Bitboard west(int s) { return ray(s, -1, 0); }
constexpr Bitboard north_east(int s) { return ray(s, 1, 1); }
constexpr Bitboard north_west(int s) { return ray(s, -1, 1); }
constexpr Bitboard south_east(int s) { return ray(s, 1, -1); }
constexpr Bitboard south_west(int s) { return ray(s, -1, -1); }
constexpr Bitboard rook_relevant(int s) {
    return without_last(s, 0, 1) | without_last(s, 0, -1) | without_last(s, 1, 0) | without_last(s, -1, 0);
}
constexpr Bitboard bishop_relevant(int s) {
    return without_last(s, 1, 1) | without_last(s, -1, 1) | without_last(s, 1, -1) | without_last(s, -1, -1);
}
// The edge ranks get empty sets, and generate_captures masks the same ranks out of its pawns. The
// file tests prevent wrapping: from square 8 on file 0, s + 7 would be 15, the far end of the same
// rank.
constexpr Bitboard white_pawn_targets(int s) {
    if (s < 8 || s > 55) return 0;
    return ((s & 7) != 0 ? bit(s + 7) : 0) | ((s & 7) != 7 ? bit(s + 9) : 0);
}
constexpr Bitboard black_pawn_targets(int s) {
    if (s < 8 || s > 55) return 0;
    return ((s & 7) != 0 ? bit(s - 9) : 0) | ((s & 7) != 7 ? bit(s - 7) : 0);
}

constexpr uint64_t debruijn = 0x03F79D71B4CB0A89ULL;
// Inverts the de Bruijn product: multiplying by the single bit i equals shifting left by i, and
// the top six bits of that are the index j. Shifts 0, 1 and 2 give 0, 1 and 3, so entry 3 holds 2.
constexpr int32_t debruijn_entry(int j) {
    for (int i = 0; i < 64; ++i)
        if (static_cast<int>((debruijn << i) >> 58) == j) return i;
    return -1;
}

}  // namespace

// A row of eight squares a line, four magics a line.
// clang-format off
#define TARSK_ROW(f, r) f(8 * r), f(8 * r + 1), f(8 * r + 2), f(8 * r + 3), f(8 * r + 4), f(8 * r + 5), f(8 * r + 6), f(8 * r + 7)
#define TARSK_TABLE(f) \
    { TARSK_ROW(f, 0), TARSK_ROW(f, 1), TARSK_ROW(f, 2), TARSK_ROW(f, 3), TARSK_ROW(f, 4), TARSK_ROW(f, 5), TARSK_ROW(f, 6), TARSK_ROW(f, 7) }

constinit const Bitboard square_bit[64] = TARSK_TABLE(bit);
constinit const Bitboard ray_north[64] = TARSK_TABLE(north);
constinit const Bitboard ray_south[64] = TARSK_TABLE(south);
constinit const Bitboard ray_east[64] = TARSK_TABLE(east);
constinit const Bitboard ray_west[64] = TARSK_TABLE(west);
constinit const Bitboard ray_north_east[64] = TARSK_TABLE(north_east);
constinit const Bitboard ray_north_west[64] = TARSK_TABLE(north_west);
constinit const Bitboard ray_south_east[64] = TARSK_TABLE(south_east);
constinit const Bitboard ray_south_west[64] = TARSK_TABLE(south_west);
constinit const Bitboard rook_mask[64] = TARSK_TABLE(rook_relevant);
constinit const Bitboard bishop_mask[64] = TARSK_TABLE(bishop_relevant);
constinit const Bitboard knight_attack[64] = TARSK_TABLE(board_detail::knight_targets);
constinit const Bitboard king_attack[64] = TARSK_TABLE(board_detail::king_targets);
constinit const Bitboard pawn_attack_white[64] = TARSK_TABLE(white_pawn_targets);
constinit const Bitboard pawn_attack_black[64] = TARSK_TABLE(black_pawn_targets);
constinit const int32_t debruijn_index[64] = TARSK_TABLE(debruijn_entry);

#undef TARSK_TABLE
#undef TARSK_ROW

// Each factor belongs to the mask of the same square and to a shift of 52, which keeps 12 bits for
// a row of 4096. Two occupancies may share a slot only if their attack sets are equal; fill_table
// overwrites without checking this.
constinit const Bitboard rook_magic[64] = {
    0x0080001020400080, 0x0040001000200040, 0x0080081000200080, 0x0080040800100080,
    0x0080020400080080, 0x0080010200040080, 0x0080008001000200, 0x0080002040800100,
    0x0000800020400080, 0x0000400020005000, 0x0000801000200080, 0x0000800800100080,
    0x0000800400080080, 0x0000800200040080, 0x0000800100020080, 0x0000800040800100,
    0x0000208000400080, 0x0000404000201000, 0x0000808010002000, 0x0000808008001000,
    0x0000808004000800, 0x0000808002000400, 0x0000010100020004, 0x0000020000408104,
    0x0000208080004000, 0x0000200040005000, 0x0000100080200080, 0x0000080080100080,
    0x0000040080080080, 0x0000020080040080, 0x0000010080800200, 0x0000800080004100,
    0x0000204000800080, 0x0000200040401000, 0x0000100080802000, 0x0000080080801000,
    0x0000040080800800, 0x0000020080800400, 0x0000020001010004, 0x0000800040800100,
    0x0000204000808000, 0x0000200040008080, 0x0000100020008080, 0x0000080010008080,
    0x0000040008008080, 0x0000020004008080, 0x0000010002008080, 0x0000004081020004,
    0x0000204000800080, 0x0000200040008080, 0x0000100020008080, 0x0000080010008080,
    0x0000040008008080, 0x0000020004008080, 0x0000800100020080, 0x0000800041000080,
    0x00FFFCDDFCED714A, 0x007FFCDDFCED714A, 0x003FFFCDFFD88096, 0x0000040810002101,
    0x0001000204080011, 0x0001000204000801, 0x0001000082000401, 0x0001FFFAABFAD1A2,
};

// Same rule as for the rooks, with a shift of 55 and so 9 bits for a row of 512.
constinit const Bitboard bishop_magic[64] = {
    0x0002020202020200, 0x0002020202020000, 0x0004010202000000, 0x0004040080000000,
    0x0001104000000000, 0x0000821040000000, 0x0000410410400000, 0x0000104104104000,
    0x0000040404040400, 0x0000020202020200, 0x0000040102020000, 0x0000040400800000,
    0x0000011040000000, 0x0000008210400000, 0x0000004104104000, 0x0000002082082000,
    0x0004000808080800, 0x0002000404040400, 0x0001000202020200, 0x0000800802004000,
    0x0000800400A00000, 0x0000200100884000, 0x0000400082082000, 0x0000200041041000,
    0x0002080010101000, 0x0001040008080800, 0x0000208004010400, 0x0000404004010200,
    0x0000840000802000, 0x0000404002011000, 0x0000808001041000, 0x0000404000820800,
    0x0001041000202000, 0x0000820800101000, 0x0000104400080800, 0x0000020080080080,
    0x0000404040040100, 0x0000808100020100, 0x0001010100020800, 0x0000808080010400,
    0x0000820820004000, 0x0000410410002000, 0x0000082088001000, 0x0000002011000800,
    0x0000080100400400, 0x0001010101000200, 0x0002020202000400, 0x0001010101000200,
    0x0000410410400000, 0x0000208208200000, 0x0000002084100000, 0x0000000020880000,
    0x0000001002020000, 0x0000040408020000, 0x0004040404040000, 0x0002020202020000,
    0x0000104104104000, 0x0000002082082000, 0x0000000020841000, 0x0000000000208800,
    0x0000000010020200, 0x0000000404080200, 0x0000040404040400, 0x0002020202020200,
};
// clang-format on

Bitboard rook_attack[64][4096];
Bitboard bishop_attack[64][512];

#if defined(__x86_64__)
bool dense_attacks = false;
// Start of each square's row inside dense_attack; null until fill_dense has run.
const Bitboard* rook_dense_row[64];
const Bitboard* bishop_dense_row[64];
namespace {
// Every rook mask has 10 to 12 squares, every bishop mask 5 to 9: 102400 + 5248 sets in all.
Bitboard dense_attack[102400 + 5248];
}  // namespace
#endif

// A processor of any other maker answers false even with BMI2, which leaves the lookups on the
// magic tables.
bool dense_attacks_available() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("bmi2")) return false;
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return false;
    const bool intel = ebx == 0x756E6547 && edx == 0x49656E69 && ecx == 0x6C65746E;  // "GenuineIntel"
    const bool amd = ebx == 0x68747541 && edx == 0x69746E65 && ecx == 0x444D4163;    // "AuthenticAMD"
    if (intel) return true;
    // This call overwrites the registers that held the vendor string, so both comparisons are made
    // beforehand.
    if (!amd || !__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const unsigned base_family = (eax >> 8) & 0xF;
    // The extended family counts only when the base field is full: 0xF + 0xA gives 0x19.
    const unsigned family = base_family + (base_family == 0xF ? (eax >> 20) & 0xFF : 0);
    return family >= 0x19;  // Zen 3 on
#else
    return false;
#endif
}

// Reads the index of the highest bit from the exponent of a double: 2^40 is stored with exponent
// 1063, and 1063 - 1023 = 40. The argument must not be zero, which would give -1023; cut_down
// calls it only on a hit.
int bit_scan_reverse(Bitboard b) {
    // Clearing the bits that mirror the high word keeps the conversion from rounding up.
    Bitboard y = b & ~(b >> 32);
    double d = static_cast<double>(static_cast<int64_t>(y));
    // Bit 63 becomes the sign in the signed conversion, so a negative value means that it was set.
    if (d < 0) return 63;
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return static_cast<int>((bits >> 52) & 0x7FF) - 1023;
}

namespace {

// Ray cut at its first blocker; the blocker stays in the set.
Bitboard cut_up(const Bitboard* rays, int s, Bitboard occupancy) {
    Bitboard hit = rays[s] & occupancy;
    // On a rising ray the nearest blocker is the lowest bit. Its own ray is the tail of this one,
    // so XOR removes just the squares behind it: north from 0 with a blocker on 16 leaves 8 and
    // 16.
    return hit ? rays[s] ^ rays[bit_scan_forward(hit)] : rays[s];
}
Bitboard cut_down(const Bitboard* rays, int s, Bitboard occupancy) {
    Bitboard hit = rays[s] & occupancy;
    // On a falling ray the nearest blocker is the highest bit: west from 7 with a blocker on 4
    // leaves 6, 5 and 4.
    return hit ? rays[s] ^ rays[bit_scan_reverse(hit)] : rays[s];
}

// Calls visit(k, o) for k = 0 .. 2^n - 1, n the squares of the mask: o holds its l-th square
// (ascending) when bit l of k is set.
template <typename Visit>
Bitboard each_occupancy(Bitboard mask, Visit visit) {
    // Twelve is the largest mask, a rook's in a corner.
    int squares[12];
    int n = 0;
    for (Bitboard m = mask; m; m &= m - 1) squares[n++] = bit_scan_forward(m);
    for (Bitboard k = 0; k < square_bit[n]; ++k) {
        Bitboard o = 0;
        for (int l = 0; l < n; ++l)
            if (k & square_bit[l]) o |= square_bit[squares[l]];
        visit(k, o);
    }
    // The number of visits, by which fill_dense advances to the next row.
    return square_bit[n];
}

// Shift and RowLength must agree: RowLength is 2^(64 - Shift). The subsets already lie within the
// mask, so the index needs no masking as it does in the lookups.
template <int Shift, int RowLength, typename Sets>
void fill_table(Bitboard (*table)[RowLength], const Bitboard* masks, const Bitboard* magics, Sets sets) {
    for (int s = 0; s < 64; ++s)
        each_occupancy(masks[s], [&](Bitboard, Bitboard o) { table[s][(o * magics[s]) >> Shift] = sets(s, o); });
}

#if defined(__x86_64__)
// Copies each magic row into its dense row; slot k is each_occupancy's k, since PEXT gathers the
// mask's squares in the same ascending order.
template <int Shift, int RowLength>
Bitboard* fill_dense(Bitboard* row, const Bitboard** rows, const Bitboard (*table)[RowLength], const Bitboard* masks,
                     const Bitboard* magics) {
    for (int s = 0; s < 64; ++s) {
        rows[s] = row;
        // A row takes only 2^n slots for a mask of n squares, so the next square starts right
        // behind it.
        row += each_occupancy(masks[s], [&](Bitboard k, Bitboard o) { row[k] = table[s][(o * magics[s]) >> Shift]; });
    }
    return row;
}
#endif

}  // namespace

void init_attack_tables() {
    // Index steps of +9 and +7 rise and take cut_up; -7 and -9 fall and take cut_down.
    fill_table<55, 512>(bishop_attack, bishop_mask, bishop_magic, [](int s, Bitboard o) {
        return cut_up(ray_north_east, s, o) | cut_up(ray_north_west, s, o) | cut_down(ray_south_east, s, o) |
               cut_down(ray_south_west, s, o);
    });
    fill_table<52, 4096>(rook_attack, rook_mask, rook_magic, [](int s, Bitboard o) {
        return cut_up(ray_north, s, o) | cut_up(ray_east, s, o) | cut_down(ray_south, s, o) | cut_down(ray_west, s, o);
    });
#if defined(__x86_64__)
    dense_attacks = false;
    if (!dense_attacks_available()) return;  // the dense copy's pages are then never touched
    Bitboard* row = dense_attack;
    // Copies from the magic tables, so those must be complete. The returned pointer is the first
    // slot after the rook rows, where the bishop rows begin.
    row = fill_dense<52, 4096>(row, rook_dense_row, rook_attack, rook_mask, rook_magic);
    fill_dense<55, 512>(row, bishop_dense_row, bishop_attack, bishop_mask, bishop_magic);
    // Set last, because the lookups follow the row pointers as soon as it is true.
    dense_attacks = true;
#endif
}
