// Ordering of a move list in place: exchange sort by key, moving one entry forward.
#pragma once
#include "board/position.h"

// One step of that sort: after the steps before `i`, it settles entry i for good.
// Entry i is held in registers while it is exchanged with every larger key after it.
inline void exchange_sort_step(MoveList& list, int i, int end) {
    Move held_move = list.move[i];
    int32_t held_key = list.sort_key[i];
    for (int j = i + 1; j < end; ++j) {
        const int32_t key = list.sort_key[j];
        if (held_key < key) {
            const Move m = list.move[j];
            list.move[j] = held_move;
            list.sort_key[j] = held_key;
            held_move = m;
            held_key = key;
        }
    }
    list.move[i] = held_move;
    list.sort_key[i] = held_key;
}

// The same step without a branch on the keys, for the short capture lists of quiescence, where
// an exchange is too rare to predict and too frequent to ignore.
inline void exchange_sort_step_short(MoveList& list, int i, int end) {
    Move held_move = list.move[i];
    int32_t held_key = list.sort_key[i];
    for (int j = i + 1; j < end; ++j) {
        const int32_t key = list.sort_key[j];
        const Move m = list.move[j];
        const bool exchange = held_key < key;
        list.sort_key[j] = exchange ? held_key : key;
        list.move[j] = exchange ? held_move : m;
        held_key = exchange ? key : held_key;
        held_move = exchange ? m : held_move;
    }
    list.move[i] = held_move;
    list.sort_key[i] = held_key;
}

#if defined(__x86_64__)
// The same step with AVX-512, for processors that have it (wide_exchange_sort).
void exchange_sort_step_wide(MoveList& list, int i, int end);
extern const bool wide_exchange_sort;
#endif

// Entries [first, end) by sort_key descending; equal keys keep the order the exchanges leave.
inline void exchange_sort(MoveList& list, int first, int end) {
    for (int i = first; i < end; ++i) exchange_sort_step(list, i, end);
}

// Index of `move` in [first, end), or -1.
inline int find_move(const MoveList& list, Move move, int first, int end) {
    for (int i = first; i < end; ++i)
        if (list.move[i] == move) return i;
    return -1;
}

// Moves entry `from` (with its key) to `to` <= `from`; the entries between shift up by one.
inline void move_forward(MoveList& list, int from, int to) {
    Move m = list.move[from];
    int32_t k = list.sort_key[from];
    for (int i = from; i > to; --i) {
        list.move[i] = list.move[i - 1];
        list.sort_key[i] = list.sort_key[i - 1];
    }
    list.move[to] = m;
    list.sort_key[to] = k;
}

// Shared by the root and the interior nodes: captures, then quiets, each sorted.
inline void sort_sections(MoveList& list) {
    exchange_sort(list, 0, list.capture_count);
    exchange_sort(list, list.capture_count, list.move_count);
}

// The table's move for `key` goes first when it is in the list.
inline void hash_move_first(MoveList& list, Move hash_move) {
    if (hash_move == 0) return;
    int at = find_move(list, hash_move, 0, list.move_count);
    if (at > 0) move_forward(list, at, 0);
}

// Yields the moves of a node in the order of the full procedure — sections sorted, killer 1
// to the head of the quiet moves, killer 2 behind it, the hash move first — while sorting
// only as far as the node gets: most nodes cut off after a move or two.
class MovePicker {
public:
    // With quiets_later the list holds the captures only: after them, next() answers 0 and
    // waiting_for_quiets() true until the quiet moves are appended and next() is called again.
    MovePicker(MoveList& list, Move hash_move, Move first_killer, Move second_killer, bool quiets_later = false)
        : list_(list), killer_1_(first_killer), killer_2_(second_killer), quiets_later_(quiets_later) {
        if (hash_move != 0 && find_move(list, hash_move, 0, list.move_count) >= 0) hash_ = hash_move;
        stage_ = hash_ != 0 ? Stage::hash : Stage::captures;
    }

    // The next move, or 0 when all are out.
    Move next() {
        switch (stage_) {
            case Stage::hash: stage_ = Stage::captures; return hash_;
            case Stage::captures:
                while (next_ < list_.capture_count) {
                    if (next_ != ahead_) exchange_sort_step(list_, next_, list_.capture_count);
                    const Move m = list_.move[next_++];
                    if (m != hash_) return m;
                }
                if (quiets_later_) {
                    stage_ = Stage::quiets_later;
                    return 0;
                }
                [[fallthrough]];
            case Stage::quiets_later:
                set_up_quiet_head();
                stage_ = Stage::quiet_head;
                [[fallthrough]];
            case Stage::quiet_head:
                while (head_done_ < head_count_) {
                    const Move m = head_[head_done_++];
                    if (m != hash_) return m;
                }
                stage_ = Stage::quiets;
                [[fallthrough]];
            case Stage::quiets:
                while (next_ < list_.move_count) {
                    if (next_ != ahead_) quiet_step();
                    const Move m = list_.move[next_++];
                    if (m != hash_ && !in_head(m)) return m;
                }
                return 0;
        }
        return 0;
    }

    bool waiting_for_quiets() const { return stage_ == Stage::quiets_later; }

    // The move next() yields next when that is known without a stage change, or 0. Keys do not
    // change once generated, so settling an entry early leaves the order as it is.
    Move upcoming() {
        switch (stage_) {
            case Stage::captures:
                if (next_ >= list_.capture_count) return 0;
                if (next_ != ahead_) {
                    exchange_sort_step(list_, next_, list_.capture_count);
                    ahead_ = next_;
                }
                return list_.move[next_] != hash_ ? list_.move[next_] : 0;
            case Stage::quiet_head:
                if (head_done_ < head_count_) return head_[head_done_] != hash_ ? head_[head_done_] : 0;
                [[fallthrough]];
            case Stage::quiets: {
                if (next_ >= list_.move_count) return 0;
                if (next_ != ahead_) {
                    quiet_step();
                    ahead_ = next_;
                }
                const Move m = list_.move[next_];
                return m != hash_ && !in_head(m) ? m : 0;
            }
            default: return 0;
        }
    }

private:
    enum class Stage : uint8_t { hash, captures, quiets_later, quiet_head, quiets };

    // An unused head entry is 0, which no move equals.
    bool in_head(Move m) const { return (m == head_[0]) | (m == head_[1]); }

    // Most quiet moves have the same lowest key (no history yet): once only such keys are left
    // unsettled, no exchange can happen and the sort steps are skipped, with the same order.
    void quiet_step() {
        if (above_floor_ == 0) return;
#if defined(__x86_64__)
        if (wide_exchange_sort) exchange_sort_step_wide(list_, next_, list_.move_count);
        else
#endif
            exchange_sort_step(list_, next_, list_.move_count);
        above_floor_ -= list_.sort_key[next_] > floor_key_;
    }

    // The head is killer 1 if it is among the quiet moves, else the best sorted quiet move;
    // killer 2 follows it unless it is that head itself.
    void set_up_quiet_head() {
        next_ = list_.capture_count;
        const int end = list_.move_count;
        if (next_ == end) return;
        // Whole passes without an early exit, so that they vectorise; no move is 0, an absent killer.
        const Move* moves = list_.move;
        const int32_t* keys = list_.sort_key;
        int first_in = 0, second_in = 0;
        for (int i = next_; i < end; ++i) {
            first_in |= moves[i] == killer_1_;
            second_in |= moves[i] == killer_2_;
        }
        int32_t floor = keys[next_];
        for (int i = next_; i < end; ++i) floor = keys[i] < floor ? keys[i] : floor;
        int above = 0;
        for (int i = next_; i < end; ++i) above += keys[i] > floor;
        floor_key_ = floor;
        above_floor_ = above;

        if (first_in) {
            head_[head_count_++] = killer_1_;
        } else {
            quiet_step();
            head_[head_count_++] = list_.move[next_++];
        }
        if (killer_2_ != head_[0] && second_in) head_[head_count_++] = killer_2_;
    }

    MoveList& list_;
    Move hash_ = 0;
    Move killer_1_;
    Move killer_2_;
    bool quiets_later_;
    Move head_[2] = {0, 0};
    int head_count_ = 0;
    int32_t floor_key_ = 0;
    int above_floor_ = 0;  // unsettled quiet keys above floor_key_
    int head_done_ = 0;
    int next_ = 0;
    int ahead_ = -1;  // the entry upcoming() settled
    Stage stage_;
};
