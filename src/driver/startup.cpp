#include "driver/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "hash/transposition_table.h"

void startup() {
    // The pending-input test asks the system, so no stream may keep unread text of its own.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    init_attack_tables();
    Transposition_table::allocate_default_hash_table();
    init_zobrist_keys();
}

void setoption_command(const char* line) {
    const char* option = std::strstr(line, "Hash value");
    if (option == nullptr) return;
    // The value begins one character behind the name; a line ending at the name reads as 0.
    const char* value = option + 10;
    if (*value != '\0') ++value;
    // strtoll, not strtol: with a 64-bit reading every target keeps the same low 16 bits.
    uint16_t megabytes = static_cast<uint16_t>(std::strtoll(value, nullptr, 10));
    if (megabytes != 0) Transposition_table::resize_hash_table(megabytes);
}

void quit_command() {
    Transposition_table::free_hash_table();
    std::exit(1);
}
