#include "board/zobrist.h"
#include "hash/transposition_table.h"
#include "search/game_keys.h"
#include "search/history_snapshots.h"
#include "search/move_ordering.h"
#include "search/pv_save.h"
#include "search/quiescence.h"
#include "search/search.h"
#include "search/search_control.h"
#include "search/search_settings.h"
#include "search/search_side.h"
#include "search/worker.h"

namespace {

// Lower edge of the null window that asks whether side C reaches `bound`.
template <Colour C>
constexpr int32_t reach_low(int32_t bound) {
    return C == WHITE ? bound - 1 : bound;
}

// The same position occurred four, six, ... plies earlier with the same side to move.
bool repeated(const SearchWorker& w, uint8_t ply) {
    const uint64_t* key_stack = w.key_stack;
    const uint64_t key = key_stack[ply];
    if (ply <= 3) {
        // Everything that far back lies before the root.
        for (int k = int(game_key_count) + ply - 4; k >= 0; k -= 2)
            if (game_keys[k] == key) return true;
    } else {
        for (int k = ply - 4; k >= 0; k -= 2)
            if (key_stack[k] == key) return true;
    }
    return false;
}

// A node the fifty-move rule has drawn, unless the side to move is mated.
template <Colour C>
[[gnu::noinline, gnu::cold]] int32_t fifty_move_score(SearchWorker& w, uint8_t ply, NodeKind node) {
    Position& position = w.position;
    int32_t score = 0;
    if (king_attacked<C>(position)) {
        MoveList list;
        generate_moves<C>(list, position);
        bool mated = true;
        for (int i = 0; i < list.move_count && mated; ++i) {
            if (!make_legal<C>(position, list.move[i], w.undo[ply])) continue;
            unmake_move<C>(position, list.move[i], w.undo[ply]);
            mated = false;
        }
        if (mated) score = -SearchSide<C>::sign * mate_score_at(ply);
    }
    if (score == 0) ++w.fifty_draws;
    if (node == NodeKind::pv) PV_save::store_path_line(w, score, ply);
    return score;
}

template <Colour C>
void raise_history(SearchWorker& w, Move m, int remaining) {
    HistoryScores& block = w.history[C];
    before_history_change(w.snapshots[C], block);
    int32_t& entry = block[move_piece(m)][move_to(m)];
    entry += remaining * remaining;
    if (entry > HISTORY_LIMIT) {
        for (auto& row : block)
            for (int32_t& h : row) h /= 2;
    }
}

// Steps 6 to 12, for the nodes that steps 1 to 5 do not settle. Nothing in it throws: noexcept
// spares the move loop the unwinding path of its QuietWait, and the registers that path would hold.
template <Colour C>
[[gnu::noinline]] int32_t search_moves(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth,
                                       NodeKind node, int32_t last_kind, uint8_t in_check, uint8_t no_null) noexcept;

}  // namespace

// The full-width node, step by step; search.h gives the conventions. Most calls end by step 5 (at
// the horizon above all), so the move loop and its frame are set up in search_moves only.
template <Colour C>
int32_t search(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, NodeKind node,
               int32_t last_kind, uint8_t in_check, uint8_t no_null) {
    // Steps 1 and 2. Stop test and input polling: only White's twin does them, since
    // Black's children are White's.
    if constexpr (C == WHITE) {
        if (search_stopped()) return 0;
        if (w.poll_counter > POLL_INTERVAL) {
            if (w.index == 0) poll_input();
            w.poll_counter = 1;
        } else {
            ++w.poll_counter;
        }
    }
    watch_deadline(w);

    // Step 3. Repetition of a position four, six, ... plies back.
    if (repeated(w, ply)) {
        if (node == NodeKind::pv) PV_save::store_path_line(w, 0, ply);
        return 0;
    }

    // The fifty-move rule, before the table: a drawn node takes no stored score.
    if (w.fifty_clock[ply] >= FIFTY_MOVE_PLIES) return fifty_move_score<C>(w, ply, node);

    // Step 4. Table cutoff, at null-window nodes only.
    const int remaining = int(depth) - int(ply);
    if (node == NodeKind::non_pv) {
        int32_t score;
        if (Transposition_table::look_hash_score<C>(w.position.hash_key, alpha, beta, remaining, score)) return score;
    }

    // Step 5. Horizon: the capture search takes over. No deeper ply fits the per-ply tables either.
    if (depth <= ply) return quiescence<C>(w, alpha, beta, ply, node);
    if (ply >= MAX_PLY) {
        const int32_t score = static_score(w.position, w.pawn_cache);
        if (node == NodeKind::pv) PV_save::store_path_line(w, score, ply);
        return score;
    }
    return search_moves<C>(w, alpha, beta, ply, depth, node, last_kind, in_check, no_null);
}

template int32_t search<WHITE>(SearchWorker&, int32_t, int32_t, uint8_t, uint8_t, NodeKind, int32_t, uint8_t, uint8_t);
template int32_t search<BLACK>(SearchWorker&, int32_t, int32_t, uint8_t, uint8_t, NodeKind, int32_t, uint8_t, uint8_t);

namespace {

template <Colour C>
int32_t search_moves(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, NodeKind node,
                     int32_t last_kind, uint8_t in_check, uint8_t no_null) noexcept {
    using S = SearchSide<C>;
    constexpr Colour them = S::them;
    Position& position = w.position;
    const int remaining = int(depth) - int(ply);
    int32_t& own = own_bound<C>(alpha, beta);
    int32_t& their = their_bound<C>(alpha, beta);
    const uint64_t entry_key = position.hash_key;
    const uint8_t clock_plus_one = uint8_t(w.fifty_clock[ply] + 1);
    // A score that a fifty-move draw below helped to decide holds for this path's clock only.
    const uint32_t draws_at_entry = w.fifty_draws;

    // The table move's child slot loads while the node prunes, evaluates and generates; step 4
    // has just read this node's slot. A move of a colliding position is harmless here, only its
    // fields must stay inside the key tables.
    Move ahead_move = Transposition_table::look_hash_move(entry_key);
    uint64_t ahead_key = 0;
    if (ahead_move != 0 && move_piece(ahead_move) < 7 && move_captured(ahead_move) < 7) {
        ahead_key = key_after<C>(entry_key, position, ahead_move);
        Transposition_table::prefetch_hash(ahead_key);
    } else {
        ahead_move = 0;
    }

    // Step 6. Pruning before the move loop, at null-window nodes only.
    if (node == NodeKind::non_pv) {
        // Step 6.1. Razoring and reverse futility near the horizon.
        if (remaining <= RAZOR_MAX_REMAINING && !in_check) {
            int32_t s = static_score(position, w.pawn_cache);
            const int32_t t = toward<C>(their, -razor_margin[remaining]);
            if (better<C>(t, s)) {
                s = quiescence<C>(w, reach_low<C>(t), reach_low<C>(t) + 1, ply, NodeKind::non_pv);
                if (better<C>(t, s)) return s;
            }
            if (!no_null && at_least<C>(s, toward<C>(their, futility_margin[remaining]))) return s;
        }

        // Step 6.2. Null move, verified where deep enough; its subtree's nodes are not counted.
        if (null_move_allowed(remaining) && last_kind != kind_capture && !in_check && !no_null) {
            NullMoveUndo undo;
            make_null_move(position, undo);
            Transposition_table::prefetch_hash(position.hash_key);
            // The null child's own key (this position, the other side to move), for its
            // repetition test.
            w.key_stack[ply + 1] = position.hash_key;
            w.fifty_clock[ply + 1] = clock_plus_one;

            const uint64_t counted = w.search_nodes;
            const int32_t v =
                search<them>(w, reach_low<them>(own), reach_low<them>(own) + 1, uint8_t(ply + 1),
                             uint8_t(depth - NULL_MOVE_REDUCTION), NodeKind::non_pv, last_kind, in_check, 1);
            w.search_nodes = counted;
            unmake_null_move(position, undo);

            if (at_least<C>(v, their)) {
                if (remaining <= NULL_VERIFY_REDUCTION) return their;
                const int32_t verified =
                    search<C>(w, reach_low<C>(their), reach_low<C>(their) + 1, ply,
                              uint8_t(depth - NULL_VERIFY_REDUCTION), NodeKind::non_pv, last_kind, in_check, 1);
                if (at_least<C>(verified, their)) return their;
            }
        }
    }

    // Steps 7 to 9. Generation and ordering: hash move, captures, killer 1, killer 2, quiet
    // moves by history. The picker sorts only as far as the loop gets, and most nodes cut off
    // before their quiet moves: those are generated when the loop gets to them, by the history
    // scores of now. A quiet hash move is looked for among them at once.
    MoveList list;
    generate_captures<C>(list, position);
    // Read again, not ahead_move: the null-move verification may have stored this slot since.
    const Move hash_move = Transposition_table::look_hash_move(entry_key);
    const int hash_kind = move_kind(hash_move);
    QuietWait wait(w.snapshots[C], w.history[C],
                   hash_kind != kind_quiet && hash_kind != kind_castling_long && hash_kind != kind_castling_short);
    if (!wait.waiting()) generate_quiet<C>(list, position, w.history[C]);
    MovePicker picker(list, hash_move, w.killer_1[ply], w.killer_2[ply], wait.waiting());

    // Step 10. The move loop.
    int32_t best = -S::sign * BEST_START;
    bool legal_seen = false;
    bool raised = false;
    Move best_move = 0;
    PVLine line;

    // Once per node: most legality tests after the move are then a load and a test.
    const KingGuard guard = guard_king<C>(position, in_check);
    // One call site keeps the picker inlined; i counts the moves tried, illegal ones too.
    for (int i = 0;; ++i) {
        Move m;
        while ((m = picker.next()) == 0 && picker.waiting_for_quiets()) {
            generate_quiet<C>(list, position, wait.scores());
            wait.end();
        }
        if (m == 0) break;
        // Steps 10.1 and 10.2. Make (an illegal move is taken back at once) and count.
        // Step 10.5 comes with the make: the child's key, taken before it, so that its slot loads
        // during make and the king test; and the next move's key, so that its slot loads while
        // this child is searched. A move the guard shows cannot answer a check is not made at all.
        if (!may_answer_check(m, guard)) continue;
        uint64_t key = ahead_key;
        if (m != ahead_move) {
            key = key_after<C>(entry_key, position, m);
            Transposition_table::prefetch_hash(key);
        }
        ahead_move = in_check ? 0 : picker.upcoming();
        if (ahead_move != 0) {
            ahead_key = key_after<C>(entry_key, position, ahead_move);
            Transposition_table::prefetch_hash(ahead_key);
        }
        if (!make_legal_keyed<C>(position, m, w.undo[ply], guard, key)) continue;
        ++w.search_nodes;
        watch_node_limit(w);
        w.key_stack[ply + 1] = position.hash_key;
        w.fifty_clock[ply + 1] = clock_after(m, clock_plus_one);

        // Step 10.3. Check extension; it stops at the last ply the tables hold.
        const int32_t kind = move_kind(m);
        const uint8_t gives_check = king_attacked<them>(position) ? 1 : 0;
        const uint8_t cd = gives_check && depth < MAX_PLY ? uint8_t(depth + 1) : depth;

        // Step 10.4. The path, for the best line.
        if (node == NodeKind::pv) w.current_line[ply] = m;

        // Step 10.6. Child search: the first move with this node's window, the others with a
        // null window, quiet late moves reduced first, and a PV re-search of what beats `own`.
        const uint8_t child_ply = uint8_t(ply + 1);
        const int32_t null_low = reach_low<them>(own);
        int32_t v;
        if (i == 0) {
            if (node == NodeKind::pv)
                v = search<them>(w, alpha, beta, child_ply, cd, NodeKind::pv, kind, gives_check, no_null);
            else
                v = search<them>(w, null_low, null_low + 1, child_ply, cd, NodeKind::non_pv, kind, gives_check,
                                 no_null);
        } else {
            bool done = false;
            if (kind == kind_quiet && !gives_check && m != w.killer_1[ply] && m != w.killer_2[ply] &&
                late_move_reduced(int(cd) - int(child_ply))) {
                v = search<them>(w, null_low, null_low + 1, child_ply, uint8_t(cd - LATE_MOVE_REDUCTION),
                                 NodeKind::non_pv, kind_quiet, 0, no_null);
                done = !better<C>(v, own);
            }
            if (!done) {
                v = search<them>(w, null_low, null_low + 1, child_ply, cd, NodeKind::non_pv, kind, gives_check,
                                 no_null);
                if (node == NodeKind::pv && better<C>(v, own))
                    v = search<them>(w, alpha, beta, child_ply, cd, NodeKind::pv, kind, gives_check, no_null);
            }
        }

        // Step 10.7. Unmake; the key is restored by assignment.
        unmake_move<C>(position, m, w.undo[ply]);
        position.hash_key = entry_key;
        legal_seen = true;

        // Step 10.8. Bookkeeping: a better score, a cutoff, or a raised bound.
        if (!better<C>(v, best)) continue;
        if (!better<C>(v, own)) {
            best = v;
            best_move = m;
        } else if (at_least<C>(v, their)) {
            // Step 11. Cutoff: killers and history (not for ordinary captures), then the table.
            wait.end();
            if (search_stopped()) return v;
            if (kind != kind_capture) {
                if (m != w.killer_1[ply]) {
                    w.killer_2[ply] = w.killer_1[ply];
                    w.killer_1[ply] = m;
                }
                raise_history<C>(w, m, remaining);
            }
            if (w.fifty_draws == draws_at_entry)
                Transposition_table::save_hash(0, entry_key, &m, v, bound_cutoff<C>, ply, depth);
            return v;
        } else {
            if (node == NodeKind::pv) PV_save::copy_pv_best(w, line);
            own = v;
            raised = true;
            best = v;
            best_move = m;
        }
    }

    // Step 12. After the loop: mate or stalemate, an exact score, or no gain.
    if (!legal_seen) {
        const int32_t score = king_attacked<C>(position) ? -S::sign * mate_score_at(ply) : 0;
        if (node == NodeKind::pv) PV_save::store_path_line(w, score, ply);
        return score;
    }
    if (search_stopped()) return best;
    if (raised && node == NodeKind::pv) PV_save::set_pv_best(w, line);
    if (w.fifty_draws == draws_at_entry)
        Transposition_table::save_hash(0, entry_key, &best_move, best, raised ? bound_exact<C> : bound_no_gain<C>, ply,
                                       depth);
    return best;
}

}  // namespace
