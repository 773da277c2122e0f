// The process-wide transposition table: one slot per key, no buckets, no second probe.
//
// A slot is entry (low 32 bits of the key) & hash_mask; the high 32 bits are its check value,
// and a check value of 0 marks an empty half. Each entry has two halves that are written and
// replaced on their own, so one slot may hold the move of one position and the score of another:
// - the move half (move_key, move, move_depth, move_age) gives the searches the move to try first;
//   a store replaces it unless it was written in this search with a greater remaining depth;
// - the score half (score_key, score, score_bound, score_depth, score_age) lets null-window nodes
//   cut off; a store replaces it unless it is from this or the previous search and deeper.
// Depths are remaining depths (depth - ply). Scores are White's point of view and stored as they
// are. Each colour has its own three bound codes (below), so White's probe never takes an entry
// Black's search wrote, and the other way round.
// The searches store no score from a stopped search and none that a fifty-move draw helped to
// decide (search.h), so no path is handed a draw that its own clock has not reached.
// Ages: advance_hash_age runs once per go, 1, 2, ..., 251, then back to 1; 0 only before the
// first search. Ages compare as plain integers, so right after the wrap nothing counts as old.
//
// Threads: every worker reads and writes the table while the others do, without locks. Each
// field is read and written as a relaxed atomic of its own width (std::atomic_ref), which
// costs a plain load or store on every target and leaves no data race for the language or a
// race detector. An entry may then be torn: its check value from one store, its move or score
// from another. That is a collision of another name and needs no more care than a collision:
// no table move is ever made as it is read. The interior nodes take it only when the node's
// own generated list holds it (MovePicker), the root only reorders its list by it, and every
// move is made through the legality test; the prefetch keys read only tables its fields index
// after a range test. A torn score is a wrong score, as a collision's is; it never reaches a
// printed line, whose moves come from the searches' own paths. Writing the check value with its
// move as one word would spare the torn move but not the torn bound or depth beside a score, and
// changes the 24-byte entry the Hash arithmetic counts; the test before the make covers both.
// hash_mask, hash_age and the table itself change only between searches, while no helper runs.
#pragma once
#include <atomic>
#include <cstdint>
#include "board/position.h"

struct hash_entry {
    uint32_t move_key;
    Move move;
    uint8_t move_depth;
    uint8_t move_age;
    uint32_t score_key;
    int32_t score;
    uint8_t score_bound;
    uint8_t score_depth;
    uint8_t score_age;
};
static_assert(sizeof(hash_entry) == 24, "the Hash size arithmetic counts 24 bytes per entry");

// Bound codes of the score half. Each colour writes and probes only its own three, so an
// entry that one colour's search stored never cuts the other's.
template <Colour C>
inline constexpr uint8_t bound_exact = C == WHITE ? 2 : 5;  // the score lies inside the window
template <Colour C>
inline constexpr uint8_t bound_cutoff = C == WHITE ? 3 : 6;  // a move reached the far bound
template <Colour C>
inline constexpr uint8_t bound_no_gain = C == WHITE ? 4 : 7;  // no move improved the near bound

namespace Transposition_table {

extern hash_entry* p_hash_moves;
extern uint64_t hash_mask;
extern uint8_t hash_age;

void allocate_default_hash_table();  // start-up: 32768 entries, age 0
void clear_hash_table();
void resize_hash_table(uint16_t megabytes);
uint64_t hash_entry_count(uint16_t megabytes);  // addressed entries for a "Hash" size
void advance_hash_age();
void free_hash_table();

// Stores and probes run at every node, so they are inline below;
// the fatal path stays out of line to keep them small.
[[noreturn]] void missing_table(const char* message);

// A relaxed read or write of one field of an entry that other workers may touch meanwhile.
template <typename T>
inline T load(const T& field) {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}
template <typename T, typename U>
inline void put(T& field, U value) {
    std::atomic_ref<T>(field).store(static_cast<T>(value), std::memory_order_relaxed);
}

inline uint32_t hash_slot(uint64_t key) { return static_cast<uint32_t>(key) & static_cast<uint32_t>(hash_mask); }
inline uint32_t hash_check(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

inline void store_move(hash_entry& entry, uint32_t check, Move move, uint8_t depth) {
    if (load(entry.move_key) != 0 && load(entry.move_age) == hash_age && depth < load(entry.move_depth)) return;
    put(entry.move_key, check);
    put(entry.move, move);
    put(entry.move_depth, depth);
    put(entry.move_age, hash_age);
}

inline void store_score(hash_entry& entry, uint32_t check, int32_t score, uint8_t bound, uint8_t depth) {
    // Plain integer ages: after the wrap to 1 nothing counts as old for a while.
    if (load(entry.score_key) != 0 && int(hash_age) <= int(load(entry.score_age)) + 1 &&
        depth < load(entry.score_depth))
        return;
    put(entry.score_key, check);
    put(entry.score, score);
    put(entry.score_bound, bound);
    put(entry.score_depth, depth);
    put(entry.score_age, hash_age);
}

inline void save_best_hash_move(uint8_t index, uint32_t check, const Move* moves, uint8_t depth, uint32_t slot) {
    if (p_hash_moves == nullptr) missing_table("Transposition_table::save_best_hash_move  p_hash_moves == NULL ");
    store_move(p_hash_moves[slot], check, moves[index], depth);
}

inline void save_best_hash_score(uint32_t check, int32_t score, uint8_t bound, uint8_t depth, uint32_t slot) {
    if (p_hash_moves == nullptr) missing_table("Transposition_table::save_best_hash_score  p_hash_moves == NULL ");
    store_score(p_hash_moves[slot], check, score, bound, depth);
}

inline void save_hash(uint8_t index, uint64_t key, const Move* moves, int32_t score, uint8_t bound, uint8_t ply,
                      uint8_t depth) {
    if (p_hash_moves == nullptr) missing_table("Transposition_table::save_best_hash_move  p_hash_moves == NULL ");
    hash_entry& entry = p_hash_moves[hash_slot(key)];
    uint32_t check = hash_check(key);
    uint8_t remaining = static_cast<uint8_t>(depth - ply);
    store_move(entry, check, moves[index], remaining);
    store_score(entry, check, score, bound, remaining);
}

// Starts loading the slot of `key` early: a probe mostly misses the processor's caches.
// A quarter of the 24-byte entries span two cache lines, so both ends are fetched.
inline void prefetch_hash(uint64_t key) {
    if (p_hash_moves == nullptr) return;
    const char* entry = reinterpret_cast<const char*>(&p_hash_moves[hash_slot(key)]);
    __builtin_prefetch(entry);
    __builtin_prefetch(entry + sizeof(hash_entry) - 1);
}

inline Move look_hash_move(uint64_t key) {
    if (p_hash_moves == nullptr) missing_table("Transposition_table::look_hash_move  p_hash_moves == NULL ");
    const hash_entry& entry = p_hash_moves[hash_slot(key)];
    return load(entry.move_key) == hash_check(key) ? load(entry.move) : 0;
}

// The score probe of colour C: on a hit, stores the entry's score in `score` and answers true.
template <Colour C>
inline bool look_hash_score(uint64_t key, int32_t alpha, int32_t beta, int remaining, int32_t& score) {
    if (p_hash_moves == nullptr)
        missing_table(C == WHITE ? "Transposition_table::look_hash_score_white  p_hash_moves == NULL "
                                 : "Transposition_table::look_hash_score_black  p_hash_moves == NULL ");
    const hash_entry& entry = p_hash_moves[hash_slot(key)];
    if (load(entry.score_key) != hash_check(key) || int(load(entry.score_depth)) < remaining) return false;
    const int32_t s = load(entry.score);
    const uint8_t bound = load(entry.score_bound);
    // A cutoff reached the far bound: beta for White, alpha for Black; no gain stayed short of the near one.
    const bool reached_far = C == WHITE ? s >= beta : s <= alpha;
    const bool short_of_near = C == WHITE ? s < alpha : s > beta;
    const bool hit = (bound == bound_exact<C> && alpha < s && s < beta) || (bound == bound_cutoff<C> && reached_far) ||
                     (bound == bound_no_gain<C> && short_of_near);
    if (hit) score = s;
    return hit;
}

inline bool look_hash_score_white(uint64_t key, int32_t alpha, int32_t beta, int remaining, int32_t& score) {
    return look_hash_score<WHITE>(key, alpha, beta, remaining, score);
}
inline bool look_hash_score_black(uint64_t key, int32_t alpha, int32_t beta, int remaining, int32_t& score) {
    return look_hash_score<BLACK>(key, alpha, beta, remaining, score);
}

}  // namespace Transposition_table
