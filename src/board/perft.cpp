#include "board/perft.h"

#include <cinttypes>
#include <cstdio>

#include "board/attack_tests.h"
#include "board/generate_moves.h"
#include "board/make_move.h"
#include "board/output.h"
#include "board/self_test.h"
#include "board/zobrist.h"

namespace {

// Every leaf is played, tested and taken back: the count measures the engine's own make,
// unmake and king test, with no generation below the last ply.
template <Colour C>
TARSK_ALWAYS_INLINE uint64_t leaves_of(Position& p, const MoveList& list, uint8_t begin, uint8_t end, uint8_t ply,
                                       KingGuard guard) {
    uint64_t leaves = 0;
    for (uint8_t i = begin; i < end; ++i) {
        make_move<C>(p, list.move, i, ply);
        leaves += king_attacked_after<C>(p, list.move[i], guard) ? 0 : 1;
        unmake_move<C>(p, list.move, i, ply);
    }
    return leaves;
}

template <Colour C>
uint64_t count(Position& p, int depth, uint8_t ply) {
    constexpr Colour them = Side<C>::them;
    MoveList list;
    generate_moves<C>(list, p);
    // Once per node, for the legality test of every move below.
    const KingGuard guard = guard_king<C>(p, king_attacked<C>(p));
    uint64_t leaves = 0;
    if (depth == 1) {
        // The last ply on its own: loops of make, test and unmake with nothing else in them. One
        // for the captures and promotions, one for the quiet moves, so that the branches on the
        // kind in make and unmake each see one kind of move and are predicted.
        return leaves_of<C>(p, list, 0, list.capture_count, ply, guard) +
               leaves_of<C>(p, list, list.capture_count, list.move_count, ply, guard);
    }
    for (uint8_t i = 0; i < list.move_count; ++i) {
        make_move<C>(p, list.move, i, ply);
        if (!king_attacked_after<C>(p, list.move[i], guard))
            leaves += count<them>(p, depth - 1, static_cast<uint8_t>(ply + 1));
        unmake_move<C>(p, list.move, i, ply);
    }
    return leaves;
}

void report_move(const char* what, Move m, int ply) {
    char line[128];
    std::snprintf(line, sizeof line, "perft check: %s after the move from %d to %d kind %d at ply %d", what,
                  move_from(m), move_to(m), move_kind(m), ply);
    write_line(line);
}

bool key_matches(const Position& p) {
    Position fresh = p;
    compute_hash_key(fresh);
    if (fresh.hash_key == p.hash_key) return true;
    char line[128];
    std::snprintf(line, sizeof line, "perft check: incremental key %016" PRIx64 " != computed key %016" PRIx64,
                  p.hash_key, fresh.hash_key);
    write_line(line);
    return false;
}

template <Colour C>
uint64_t count_checked(Position& p, int depth, uint8_t ply, uint64_t& failures);

// Plays moves[i] with every check; answers the leaves below it (0 when it is illegal).
template <Colour C>
uint64_t checked_move(Position& p, const MoveList& list, uint8_t i, int depth, uint8_t ply, uint64_t& failures) {
    constexpr Colour them = Side<C>::them;
    const Position before = p;
    make_move<C>(p, list.move, i, ply);
    update_hash_key(p, C, i, list.move, undo_stack[ply]);
    uint64_t leaves = 0;
    if (!king_attacked<C>(p)) {
        leaves = count_checked<them>(p, depth - 1, static_cast<uint8_t>(ply + 1), failures);
    } else if (!key_matches(p)) {  // illegal moves are not visited, but their keys must be right too
        report_move("key differs", list.move[i], ply);
        ++failures;
    }
    unmake_move<C>(p, list.move, i, ply);
    p.hash_key = before.hash_key;
    if (report_position_differences(before, p) != 0) {
        report_move("unmake differs", list.move[i], ply);
        ++failures;
    }
    return leaves;
}

template <Colour C>
uint64_t count_checked(Position& p, int depth, uint8_t ply, uint64_t& failures) {
    if (!key_matches(p)) {
        write_line("perft check: key differs at this node");
        ++failures;
    }
    if (depth == 0) return 1;
    MoveList list;
    generate_moves<C>(list, p);
    uint64_t leaves = 0;
    for (uint8_t i = 0; i < list.move_count; ++i) leaves += checked_move<C>(p, list, i, depth, ply, failures);
    return leaves;
}

template <Colour C>
int divide(Position& p, int depth, bool check, DivideEntry (&entries)[256], uint64_t& failures) {
    constexpr Colour them = Side<C>::them;
    MoveList list;
    generate_moves<C>(list, p);
    int n = 0;
    for (uint8_t i = 0; i < list.move_count; ++i) {
        uint64_t leaves = 0;
        bool legal;
        if (check) {
            make_move<C>(p, list.move, i, 0);
            legal = !king_attacked<C>(p);
            unmake_move<C>(p, list.move, i, 0);
            leaves = checked_move<C>(p, list, i, depth, 0, failures);
        } else {
            make_move<C>(p, list.move, i, 0);
            legal = !king_attacked<C>(p);
            if (legal) leaves = depth > 1 ? count<them>(p, depth - 1, 1) : 1;
            unmake_move<C>(p, list.move, i, 0);
        }
        if (legal) entries[n++] = {list.move[i], leaves};
    }
    return n;
}

}  // namespace

PerftResult perft(Position& position, int depth, bool check) {
    PerftResult result{0, 0};
    if (depth < 0 || depth > PERFT_MAX_DEPTH) return result;
    if (check) {
        compute_hash_key(position);
        result.leaves = position.colour_move ? count_checked<WHITE>(position, depth, 0, result.failures)
                                             : count_checked<BLACK>(position, depth, 0, result.failures);
    } else if (depth == 0) {
        result.leaves = 1;
    } else {
        result.leaves = position.colour_move ? count<WHITE>(position, depth, 0) : count<BLACK>(position, depth, 0);
    }
    return result;
}

int perft_divide(Position& position, int depth, bool check, DivideEntry (&entries)[256], uint64_t& failures) {
    if (depth < 1 || depth > PERFT_MAX_DEPTH) return 0;
    if (check) compute_hash_key(position);
    return position.colour_move ? divide<WHITE>(position, depth, check, entries, failures)
                                : divide<BLACK>(position, depth, check, entries, failures);
}
