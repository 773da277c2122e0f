#include "hash/transposition_table.h"

#include <cstdlib>

#include "board/output.h"

namespace Transposition_table {

hash_entry* p_hash_moves = nullptr;
uint64_t hash_mask = 0;
uint8_t hash_age = 0;

namespace {

// Windows-1251 bytes on every platform: "памяти нет " and "освобождать нечего ".
constexpr const char no_memory_message[] = "\xEF\xE0\xEC\xFF\xF2\xE8 \xED\xE5\xF2 ";
constexpr const char nothing_to_free_message[] =
    "\xEE\xF1\xE2\xEE\xE1\xEE\xE6\xE4\xE0\xF2\xFC \xED\xE5\xF7\xE5\xE3\xEE ";
static_assert(sizeof no_memory_message == 11 + 1 && sizeof nothing_to_free_message == 19 + 1);

// Two spare entries beyond the addressed ones, never read.
void allocate_entries(uint64_t entries) {
    p_hash_moves = static_cast<hash_entry*>(std::calloc(static_cast<size_t>(entries + 2), sizeof(hash_entry)));
    if (p_hash_moves == nullptr) fatal_exit(no_memory_message);
}

}  // namespace

void missing_table(const char* message) { fatal_exit(message); }

void allocate_default_hash_table() {
    hash_age = 0;
    hash_mask = 32767;
    allocate_entries(32768);
}

void clear_hash_table() {
    if (p_hash_moves == nullptr) return;
    for (uint64_t i = 0; i <= hash_mask; ++i) {
        p_hash_moves[i].move_key = 0;
        p_hash_moves[i].score_key = 0;
    }
}

uint64_t hash_entry_count(uint16_t megabytes) {
    uint64_t capped = megabytes > 1024 ? 1024 : megabytes;
    // 64-bit throughout: 1024 MiB in bytes overflows a 32-bit long.
    uint64_t fitting = capped * 1048576 / 24;
    uint64_t entries = 2;
    while (entries * 2 <= fitting) entries *= 2;
    return entries;
}

void resize_hash_table(uint16_t megabytes) {
    if (p_hash_moves == nullptr) fatal_exit(nothing_to_free_message);
    free_hash_table();
    uint64_t entries = hash_entry_count(megabytes);
    hash_mask = entries - 1;
    allocate_entries(entries);
    clear_hash_table();
}

void advance_hash_age() { hash_age = hash_age <= 250 ? hash_age + 1 : 1; }

void free_hash_table() {
    std::free(p_hash_moves);
    // A stale pointer would let a later probe read freed memory; null makes it fail loudly instead.
    p_hash_moves = nullptr;
}

}  // namespace Transposition_table
