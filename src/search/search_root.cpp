#include "search/search_root.h"

#include "board/output.h"
#include "board/self_test.h"
#include "board/zobrist.h"
#include "hash/transposition_table.h"
#include "search/move_ordering.h"
#include "search/pv_save.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/search_control.h"
#include "search/search_settings.h"
#include "search/search_side.h"
#include "search/worker.h"

template <Colour C>
int32_t search_root(SearchWorker& w, uint8_t depth) {
    using S = SearchSide<C>;
    constexpr Colour them = S::them;
    Position& position = w.position;
    const uint64_t entry_key = position.hash_key;

    MoveList list;
    generate_sorted<C>(list, position, w.history[C]);
    hash_move_first(list, Transposition_table::look_hash_move(entry_key));

    Position before;
    copy_position(before, position);
    const int moves_end = list.move_count;

    // The root's bound (alpha for White, beta for Black) is its best score.
    int32_t best = -S::sign * BEST_START;
    int best_index = 0;
    bool kept = false;
    bool legal_seen = false;
    uint8_t number = 1;
    PVLine line;
    const uint8_t clock_plus_one = uint8_t(w.fifty_clock[0] + 1);
    const uint32_t draws_at_entry = w.fifty_draws;
    PVLine& cut_short = PV_save::cut_short_root_line(w);
    cut_short.length = 0;
    // Without a filter the full window goes to list index 0, legal or not; with one, to the
    // first move searched, since index 0 may be a move left out.
    const bool filtered = root_moves_filtered(w.excluded);

    for (int i = 0; i < moves_end; ++i) {
        const uint8_t index = uint8_t(i);
        const Move m = list.move[i];
        if (filtered && !root_move_wanted(m, w.excluded)) continue;
        if (!make_legal<C, true>(position, m, w.undo[0])) continue;
        const bool first = filtered ? !legal_seen : i == 0;
        if (!legal_seen) {
            cut_short.moves[0] = m;
            cut_short.length = 1;
        }
        legal_seen = true;
        ++w.root_nodes;
        watch_node_limit(w);
        if (search_stopped()) {
            unmake_move<C>(position, m, w.undo[0]);
            position.hash_key = entry_key;
            break;
        }

        const int32_t kind = move_kind(m);
        const uint8_t gives_check = king_attacked<them>(position) ? 1 : 0;
        // The extension stops at the last ply the tables hold.
        const uint8_t cd = gives_check && depth < MAX_PLY ? uint8_t(depth + 1) : depth;
        if (depth >= CURRMOVE_MIN_DEPTH && w.index == 0) print_currmove(list, number, index, depth);
        w.current_line[0] = m;
        w.key_stack[1] = position.hash_key;
        w.fifty_clock[1] = clock_after(m, clock_plus_one);

        // Windows from this side's bound: full (to the far end) or null.
        const int32_t full_low = C == WHITE ? best : -BEST_START;
        const int32_t full_high = C == WHITE ? BEST_START : best;
        const int32_t null_low = C == WHITE ? best : best - 1;
        int32_t v;
        if (first) {
            v = search<them>(w, full_low, full_high, 1, cd, NodeKind::pv, kind, gives_check, 0);
        } else {
            bool done = false;
            if (kind == kind_quiet && !gives_check && late_move_reduced(int(depth) - 1)) {
                v = search<them>(w, null_low, null_low + 1, 1, uint8_t(depth - LATE_MOVE_REDUCTION), NodeKind::non_pv,
                                 kind_quiet, 0, 0);
                done = !better<C>(v, best);
            }
            if (!done) {
                v = search<them>(w, null_low, null_low + 1, 1, cd, NodeKind::non_pv, kind, gives_check, 0);
                if (better<C>(v, best))
                    v = search<them>(w, full_low, full_high, 1, cd, NodeKind::pv, kind, gives_check, 0);
            }
        }

        unmake_move<C>(position, m, w.undo[0]);
        position.hash_key = entry_key;
        // A child the stop cut short scored nothing: its move is not weighed.
        if (search_stopped()) break;

        if (better<C>(v, best)) {
            best_index = i;
            w.best_from = uint8_t(move_from(m));
            w.best_to = uint8_t(move_to(m));
            PV_save::copy_pv_best(w, line);
            if (v != line.score_move && w.index == 0)
                write_line(C == WHITE ? "ERROR white value (search_root)" : "ERROR black value (search_root)");
            // A line that does not start with this move (a fault reported just above) must not
            // make an earlier search's move the best one.
            if (line.length == 0 || line.moves[0] != m) {
                line.moves[0] = m;
                line.length = 1;
                line.score_move = v;
            }
            best = v;
            kept = true;
        }
        ++number;
    }

    compare_positions(before, position);

    if (!legal_seen) {
        const int32_t score = king_attacked<C>(position) ? -S::sign * mate_score_at(0) : 0;
        PV_save::store_path_line(w, score, 0);
        return score;
    }
    // A stopped iteration stores nothing: its score and move are no result.
    if (search_stopped()) {
        if (kept) PV_save::copy_line(cut_short, line);
        return best;
    }
    if (kept) PV_save::set_pv_best(w, line);
    // A line searched without the best moves is no score of the position: the table keeps line 1's.
    if (w.excluded.count > 0) return best;
    const uint32_t check = uint32_t(entry_key >> 32);
    const uint32_t slot = uint32_t(entry_key) & uint32_t(Transposition_table::hash_mask);
    Transposition_table::save_best_hash_move(uint8_t(best_index), check, list.move, depth, slot);
    // A score a fifty-move draw helped to decide holds for this clock only (search.h).
    if (w.fifty_draws == draws_at_entry)
        Transposition_table::save_best_hash_score(check, best, bound_exact<C>, depth, slot);
    return best;
}

template int32_t search_root<WHITE>(SearchWorker&, uint8_t);
template int32_t search_root<BLACK>(SearchWorker&, uint8_t);

namespace {

// The legal root moves the filter lets through.
template <Colour C>
int count_root_moves(Position& position) {
    MoveList list;
    generate_moves<C>(list, position);
    UndoRecord undo;
    const ExcludedMoves none{};
    int count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        if (!root_move_wanted(list.move[i], none) || !make_legal<C>(position, list.move[i], undo)) continue;
        unmake_move<C>(position, list.move[i], undo);
        ++count;
    }
    return count;
}

}  // namespace

int legal_root_move_count(Position& position) {
    return position.colour_move == WHITE ? count_root_moves<WHITE>(position) : count_root_moves<BLACK>(position);
}
