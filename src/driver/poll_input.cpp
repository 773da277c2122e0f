#include "driver/poll_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "board/output.h"
#include "driver/go_clock.h"
#include "driver/go_command.h"
#include "driver/iterative_deepening.h"
#include "driver/line_end.h"
#include "hash/transposition_table.h"
#include "search/search_state.h"

uint8_t stop_search;
uint16_t poll_counter;
void (*on_stop_hook)();

void stop_the_search() {
    if (!stop_search && on_stop_hook != nullptr) on_stop_hook();
    stop_search = 1;
}

namespace {

char poll_line[65534];
bool input_ended = false;

// One whole line, newline dropped; a longer one is cut to the buffer and its
// tail consumed, so the tail is never taken for a command of its own.
void read_poll_line() {
    size_t length = 0;
    for (;;) {
        int c = std::getc(stdin);
        if (c == EOF) input_ended = true;
        if (c == EOF || c == '\n') break;
        if (length < sizeof poll_line - 1) poll_line[length++] = static_cast<char>(c);
    }
    poll_line[trimmed_length(poll_line, length)] = 0;
}

}  // namespace

double seconds_since(clock_t start) {
    static_assert(std::is_integral_v<clock_t>, "clock ticks are counted as integers");
    // Unsigned difference: a 32-bit clock_t wraps after about 36 minutes of processor time.
    using Ticks = std::make_unsigned_t<clock_t>;
    Ticks ticks = static_cast<Ticks>(static_cast<Ticks>(clock()) - static_cast<Ticks>(start));
    double seconds = static_cast<double>(ticks) / CLOCKS_PER_SEC;
    return seconds < 0.01 ? 0.01 : seconds;
}

void poll_input() {
    if (input_pending()) {
        read_poll_line();
        if (std::strcmp(poll_line, "quit") == 0) {
            write_line("Tarsk: quit command. I am terminated.");
            Transposition_table::free_hash_table();
            std::exit(1);
        }
        if (std::strcmp(poll_line, "stop") == 0) {
            stop_the_search();
        } else if (std::strcmp(poll_line, "ponderhit") == 0) {
            ponder_hit();
        } else if (std::strncmp(poll_line, "isready", 7) == 0) {
            // The protocol wants an answer even while searching; same test as the command loop.
            write_line("readyok ");
        }
        // No ponderhit can come any more, and a ponder search has no limit of its own.
        if (input_ended && pondering) stop_the_search();
    }
    if (!pondering && hard_time_limit > 0 && seconds_since(iteration_start) > hard_time_limit) stop_the_search();
}

void wait_before_answering() {
    while ((pondering || infinite_search) && !stop_search && !input_ended) {
        if (input_pending()) poll_input();
        else wait_for_input(5);
    }
}
