// Ordering of a move list in place: exchange sort by key, moving one entry forward.
#pragma once
#include "board/position.h"

// Entries [first, end) by sort_key descending; equal keys keep the order the exchanges leave.
inline void exchange_sort(MoveList& list, int first, int end) {
    for (int i = first; i < end; ++i) {
        for (int j = i + 1; j < end; ++j) {
            if (list.sort_key[i] < list.sort_key[j]) {
                Move m = list.move[i];
                list.move[i] = list.move[j];
                list.move[j] = m;
                int32_t k = list.sort_key[i];
                list.sort_key[i] = list.sort_key[j];
                list.sort_key[j] = k;
            }
        }
    }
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
