#include "search/quiescence.h"

#include "search/move_ordering.h"
#include "search/pv_save.h"
#include "search/search.h"
#include "search/search_control.h"
#include "search/search_side.h"
#include "search/worker.h"

namespace {

// A capture of type t brings back at most its material and 200 of position: when even that
// leaves the score short of the bound, captures of t are not generated.
constexpr int32_t delta_margin(PieceType t) { return material_value[t] + 200; }
static_assert(delta_margin(PAWN) == 300 && delta_margin(BISHOP) == 623 && delta_margin(ROOK) == 850 &&
              delta_margin(QUEEN) == 1468);

template <Colour C>
[[gnu::noinline]] int32_t quiescence_moves(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, NodeKind node,
                                           int32_t stand);

}  // namespace

// Many nodes end on the stand pat: they are settled here, and the captures and their frame are
// set up in quiescence_moves only.
template <Colour C>
int32_t quiescence(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, NodeKind node) {
    if (search_stopped()) return 0;
    // Capture trees in positions crowded with queens can outgrow any search_white count:
    // they poll on their own, so "stop", "quit" and the hard time limit still reach them.
    // A poll every POLL_INTERVAL + 1 calls.
    if (++w.quiescence_calls == POLL_INTERVAL + 1) {
        w.quiescence_calls = 0;
        if (w.index == 0) poll_input();
    }
    watch_deadline(w);
    ++w.quiescence_nodes;

    const int32_t stand = static_score(w.position, w.pawn_cache);
    // The last ply of the per-ply tables: the line ends here.
    if (ply >= MAX_PLY) {
        if (node == NodeKind::pv) PV_save::store_path_line(w, stand, ply);
        return stand;
    }
    if (!at_least<C>(own_bound<C>(alpha, beta), stand) && at_least<C>(stand, their_bound<C>(alpha, beta))) return stand;
    return quiescence_moves<C>(w, alpha, beta, ply, node, stand);
}

template int32_t quiescence<WHITE>(SearchWorker&, int32_t, int32_t, uint8_t, NodeKind);
template int32_t quiescence<BLACK>(SearchWorker&, int32_t, int32_t, uint8_t, NodeKind);

namespace {

template <Colour C>
int32_t quiescence_moves(SearchWorker& w, int32_t alpha, int32_t beta, uint8_t ply, NodeKind node, int32_t stand) {
    using S = SearchSide<C>;
    constexpr Colour them = S::them;
    Position& position = w.position;
    int32_t& own = own_bound<C>(alpha, beta);
    int32_t& their = their_bound<C>(alpha, beta);
    int32_t best = stand;
    bool raised = false;
    const Bitboard entry_targets = occupancy<them>(position);

    if (at_least<C>(own, stand)) {
        // Delta pruning: hide the targets too cheap to bring the score back to the bound.
        const Bitboard* targets = pieces<them>(position);
        const int32_t shortfall = C == WHITE ? alpha - stand : stand - beta;
        // Without branches: which class the shortfall reaches does not predict. The margins
        // rise with the class, so each class hides the ones below it too.
        const Bitboard past_pawn = -Bitboard(shortfall > delta_margin(PAWN)),
                       past_bishop = -Bitboard(shortfall > delta_margin(BISHOP)),
                       past_rook = -Bitboard(shortfall > delta_margin(ROOK)),
                       past_queen = -Bitboard(shortfall > delta_margin(QUEEN));
        const Bitboard hidden = (targets[PAWN] & past_pawn) | ((targets[KNIGHT] | targets[BISHOP]) & past_bishop) |
                                (targets[ROOK] & past_rook) | (targets[QUEEN] & past_queen);
        static constexpr int32_t margin[5] = {0, delta_margin(PAWN), delta_margin(BISHOP), delta_margin(ROOK),
                                              delta_margin(QUEEN)};
        best = toward<C>(stand, margin[(past_pawn & 1) + (past_bishop & 1) + (past_rook & 1) + (past_queen & 1)]);
        occupancy<them>(position) &= ~hidden;
    } else {
        // A stand pat that reaches `their` never gets here.
        own = stand;
        raised = true;
    }

    MoveList list;
    generate_captures<C>(list, position);
    occupancy<them>(position) = entry_targets;

    PVLine line;
    for (int i = 0; i < list.capture_count; ++i) {
        // Sorted only as far as the loop gets: most nodes stop at the first capture.
        exchange_sort_step_short(list, i, list.capture_count);
        const uint8_t index = uint8_t(i);
        // No legality test: a king left en prise is refuted by taking it.
        make_capture_move<C>(position, list.move[index], w.undo[ply]);
        if (node == NodeKind::pv) w.current_line[ply] = list.move[i];
        if (move_captured(list.move[i]) == KING) {
            unmake_capture_move<C>(position, list.move[index], w.undo[ply]);
            const int32_t score = S::sign * mate_score_at(ply);
            if (node == NodeKind::pv) PV_save::store_path_line(w, score, ply);
            return score;
        }
        const int32_t v = quiescence<them>(w, alpha, beta, uint8_t(ply + 1), node);
        unmake_capture_move<C>(position, list.move[index], w.undo[ply]);

        if (!better<C>(v, best)) continue;
        if (!better<C>(v, own)) {
            best = v;
        } else if (at_least<C>(v, their)) {
            return v;
        } else {
            if (node == NodeKind::pv) PV_save::copy_pv_best(w, line);
            own = v;
            best = v;
            raised = true;
        }
    }

    if (!raised) return best;
    if (best == stand) {
        if (node == NodeKind::pv) PV_save::store_path_line(w, best, ply);
    } else if (node == NodeKind::pv) {
        PV_save::set_pv_best(w, line);
    }
    return best;
}

}  // namespace
