#include "board/zobrist.h"
#include "driver/go_clock.h"
#include "driver/poll_input.h"
#include "hash/transposition_table.h"
#include "search/move_ordering.h"
#include "search/pv_save.h"
#include "search/quiescence.h"
#include "search/search.h"
#include "search/search_side.h"
#include "search/search_state.h"

namespace {

// Indexed by remaining depth; only 1 to 3 are reached.
constexpr int32_t razor_margin[8] = {200, 200, 300, 400, 500, 600, 700, 0};
constexpr int32_t futility_margin[8] = {200, 200, 300, 400, 500, 600, 700, 0};

// Lower edge of the null window that asks whether side C reaches `bound`.
template <Colour C>
constexpr int32_t reach_low(int32_t bound) {
    return C == WHITE ? bound - 1 : bound;
}

template <Colour C>
bool look_hash_score(uint64_t key, int32_t alpha, int32_t beta, int remaining, int32_t& score) {
    if constexpr (C == WHITE)
        return Transposition_table::look_hash_score_white(key, alpha, beta, remaining, score);
    else
        return Transposition_table::look_hash_score_black(key, alpha, beta, remaining, score);
}

template <Colour C>
int32_t quiescence(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    if constexpr (C == WHITE)
        return quiescence_white(position, alpha, beta, ply, pv_node);
    else
        return quiescence_black(position, alpha, beta, ply, pv_node);
}

// The same position occurred four, six, ... plies earlier with the same side to move.
bool repeated(uint8_t ply) {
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

template <Colour C>
void raise_history(Move m, int remaining) {
    int32_t(&block)[7][64] = history[C];
    int32_t& entry = block[move_piece(m)][move_to(m)];
    entry += remaining * remaining;
    if (entry > 99999) {
        for (auto& row : block)
            for (int32_t& h : row) h /= 2;
    }
}

template <Colour C>
int32_t search(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, uint8_t pv_node,
               int32_t last_kind, uint8_t in_check, uint8_t no_null) {
    using S = SearchSide<C>;
    constexpr Colour them = S::them;

    // Only White's twin watches the stop flag and the input; Black's children are White's.
    if constexpr (C == WHITE) {
        if (stop_search) return 0;
        if (poll_counter > 50000) {
            poll_input();
            poll_counter = 1;
        } else {
            ++poll_counter;
        }
    }
    watch_deadline();

    if (repeated(ply)) {
        if (pv_node) PV_save::store_path_line(0, ply);
        return 0;
    }

    const int remaining = int(depth) - int(ply);
    if (!pv_node) {
        int32_t score;
        if (look_hash_score<C>(position.hash_key, alpha, beta, remaining, score)) return score;
    }

    if (depth <= ply) return quiescence<C>(position, alpha, beta, ply, pv_node);
    // No deeper ply fits the per-ply tables: the line ends here.
    if (ply >= MAX_PLY) {
        const int32_t score = static_score(position);
        if (pv_node) PV_save::store_path_line(score, ply);
        return score;
    }

    int32_t& own = C == WHITE ? alpha : beta;   // the bound this side improves
    int32_t& their = C == WHITE ? beta : alpha;  // the bound that cuts it off
    const uint64_t entry_key = position.hash_key;

    if (!pv_node) {
        if (remaining <= 3 && !in_check) {
            int32_t s = static_score(position);
            const int32_t t = toward<C>(their, -razor_margin[remaining]);
            if (better<C>(t, s)) {
                s = quiescence<C>(position, reach_low<C>(t), reach_low<C>(t) + 1, ply, 0);
                if (better<C>(t, s)) return s;
            }
            if (!no_null && at_least<C>(s, toward<C>(their, futility_margin[remaining]))) return s;
        }

        if (remaining - 1 > 3 && last_kind != kind_capture && !in_check && !no_null) {
            const uint8_t passant_yes = position.taking_passage_yes;
            const uint8_t passant_x = position.taking_passage_x;
            const uint8_t passant_y = position.taking_passage_y;
            if (passant_yes) position.hash_key ^= zobrist_taking_passage ^ uint64_t(passant_x ^ passant_y);
            position.hash_key ^= zobrist_side;
            Transposition_table::prefetch_hash(position.hash_key);
            position.taking_passage_yes = 0;
            position.taking_passage_x = 0;
            position.taking_passage_y = 0;
            position.colour_move = them;
            // The child's repetition test must see this position's own key.
            key_stack[ply + 1] = position.hash_key;

            const uint64_t counted = search_nodes;
            const int32_t v = search<them>(position, reach_low<them>(own), reach_low<them>(own) + 1,
                                           uint8_t(ply + 1), uint8_t(depth - 3), 0, last_kind, in_check, 1);
            search_nodes = counted;
            position.taking_passage_yes = passant_yes;
            position.taking_passage_x = passant_x;
            position.taking_passage_y = passant_y;
            position.colour_move = C;
            position.hash_key = entry_key;

            if (at_least<C>(v, their)) {
                if (remaining <= 5) return their;
                const int32_t w = search<C>(position, reach_low<C>(their), reach_low<C>(their) + 1, ply,
                                            uint8_t(depth - 5), 0, last_kind, in_check, 1);
                if (at_least<C>(w, their)) return their;
            }
        }
    }

    MoveList list;
    S::captures(list, position);
    S::quiets(list, position);
    MovePicker picker(list, Transposition_table::look_hash_move(entry_key), killer_1[ply], killer_2[ply]);

    int32_t best = -S::sign * BEST_START;
    bool legal_seen = false;
    bool raised = false;
    Move best_move = 0;
    PVLine line;

    int i = 0;
    for (Move m = picker.next(); m != 0; m = picker.next(), ++i) {
        if (!make_legal<C>(position, &m, 0, ply)) continue;
        ++search_nodes;
        watch_node_limit();

        // The child's key first, so that its table slot loads while the check test runs.
        update_hash_key(position, C, 0, &m, undo_stack[ply]);
        Transposition_table::prefetch_hash(position.hash_key);
        key_stack[ply + 1] = position.hash_key;
        const int32_t kind = move_kind(m);
        const uint8_t gives_check = S::their_king_attacked(position) ? 1 : 0;
        // The extension stops at the last ply the tables hold.
        const uint8_t cd = gives_check && depth < MAX_PLY ? uint8_t(depth + 1) : depth;
        if (pv_node) current_line[ply] = m;

        const uint8_t child_ply = uint8_t(ply + 1);
        const int32_t null_low = reach_low<them>(own);
        int32_t v;
        if (i == 0) {
            if (pv_node)
                v = search<them>(position, alpha, beta, child_ply, cd, 1, kind, gives_check, no_null);
            else
                v = search<them>(position, null_low, null_low + 1, child_ply, cd, 0, kind, gives_check, no_null);
        } else {
            bool done = false;
            if (kind == kind_quiet && !gives_check && m != killer_1[ply] && m != killer_2[ply] &&
                int(cd) - int(child_ply) > 1) {
                v = search<them>(position, null_low, null_low + 1, child_ply, uint8_t(cd - 1), 0, kind_quiet, 0,
                                 no_null);
                done = !better<C>(v, own);
            }
            if (!done) {
                v = search<them>(position, null_low, null_low + 1, child_ply, cd, 0, kind, gives_check, no_null);
                if (pv_node && better<C>(v, own))
                    v = search<them>(position, alpha, beta, child_ply, cd, 1, kind, gives_check, no_null);
            }
        }

        S::unmake(position, &m, 0, ply);
        position.hash_key = entry_key;
        legal_seen = true;

        if (!better<C>(v, best)) continue;
        if (!better<C>(v, own)) {
            best = v;
            best_move = m;
        } else if (at_least<C>(v, their)) {
            // Only ordinary captures are ordered without killers and history.
            if (kind != kind_capture) {
                if (m != killer_1[ply]) {
                    killer_2[ply] = killer_1[ply];
                    killer_1[ply] = m;
                }
                raise_history<C>(m, remaining);
            }
            Transposition_table::save_hash(0, entry_key, &m, v, S::bound_cutoff, ply, depth);
            return v;
        } else {
            if (pv_node) PV_save::copy_pv_best(line);
            own = v;
            raised = true;
            best = v;
            best_move = m;
        }
    }

    if (!legal_seen) {
        const int32_t score = S::own_king_attacked(position) ? -S::sign * (MATE_SCORE - int32_t(ply) * 1000) : 0;
        if (pv_node) PV_save::store_path_line(score, ply);
        return score;
    }
    if (raised) {
        if (pv_node) PV_save::set_pv_best(line);
        Transposition_table::save_hash(0, entry_key, &best_move, own, S::bound_exact, ply, depth);
        return best;
    }
    Transposition_table::save_hash(0, entry_key, &best_move, best, S::bound_no_gain, ply, depth);
    return best;
}

}  // namespace

int32_t search_white(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, uint8_t pv_node,
                     int32_t last_kind, uint8_t in_check, uint8_t no_null) {
    return search<WHITE>(position, alpha, beta, ply, depth, pv_node, last_kind, in_check, no_null);
}

int32_t search_black(Position& position, int32_t alpha, int32_t beta, uint8_t ply, uint8_t depth, uint8_t pv_node,
                     int32_t last_kind, uint8_t in_check, uint8_t no_null) {
    return search<BLACK>(position, alpha, beta, ply, depth, pv_node, last_kind, in_check, no_null);
}
