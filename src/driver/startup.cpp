#include "driver/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "driver/engine_options.h"
#include "driver/strength_level.h"
#include "hash/transposition_table.h"
#include "search/search_threads.h"
#include "search/worker.h"

void startup() {
    // The pending-input test asks the system, so no stream may keep unread text of its own.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    init_attack_tables();
    Transposition_table::allocate_default_hash_table();
    init_zobrist_keys();
}

namespace {

// "name NAME value V": the text after it, or nullptr when the line does not name the option.
const char* option_value(const char* line, const char* name_and_value) {
    const char* at = std::strstr(line, name_and_value);
    return at == nullptr ? nullptr : at + std::strlen(name_and_value);
}

// A spin value: clamped to [low, high]; no number at all leaves `field` as it was.
void read_spin(const char* value, int low, int high, int& field) {
    char* end = nullptr;
    const long long number = std::strtoll(value, &end, 10);
    if (end == value) return;
    field = int(number < low ? low : number > high ? high : number);
}

// A check option: "true" or "false"; anything else leaves it.
void read_check(const char* value, bool& field) {
    if (std::strcmp(value, "true") == 0) field = true;
    if (std::strcmp(value, "false") == 0) field = false;
}

}  // namespace

void new_game_command() {
    Transposition_table::clear_hash_table();
    Transposition_table::hash_age = 0;
    // Its polls fall where a fresh process's would.
    main_worker.quiescence_calls = 0;
}

void setoption_command(const char* line) {
    // Before Hash: "name Clear Hash value ..." also holds "Hash value".
    if (std::strstr(line, "name Clear Hash") != nullptr) {
        new_game_command();
        return;
    }
    if (const char* value = option_value(line, "name MultiPV value ")) {
        long long lines = std::strtoll(value, nullptr, 10);
        engine_options.multi_pv = uint8_t(lines < 1 ? 1 : lines > MAX_MULTI_PV ? MAX_MULTI_PV : lines);
        return;
    }
    if (const char* value = option_value(line, "name Threads value ")) {
        // Read between searches only: a line that arrives during one waits in the queue.
        long long threads = std::strtoll(value, nullptr, 10);
        set_search_threads(int(threads < 1 ? 1 : threads > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : threads));
        return;
    }
    if (const char* value = option_value(line, "name Ponder value ")) {
        read_check(value, engine_options.ponder);
        return;
    }
    if (const char* value = option_value(line, "name Move Overhead value ")) {
        read_spin(value, 0, MOVE_OVERHEAD_MAX, engine_options.move_overhead);
        return;
    }
    if (const char* value = option_value(line, "name UCI_LimitStrength value ")) {
        read_check(value, engine_options.limit_strength);
        return;
    }
    if (const char* value = option_value(line, "name UCI_Elo value ")) {
        read_spin(value, UCI_ELO_MIN, UCI_ELO_MAX, engine_options.uci_elo);
        return;
    }
    if (const char* value = option_value(line, "name UCI_Chess960 value ")) {
        read_check(value, engine_options.chess960);
        return;
    }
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
    set_search_threads(1);
    Transposition_table::free_hash_table();
    std::exit(1);
}
