#include "driver/poll_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "board/output.h"
#include "driver/command_queue.h"
#include "driver/go_clock.h"
#include "driver/go_command.h"
#include "driver/iterative_deepening.h"
#include "driver/line_end.h"
#include "hash/transposition_table.h"
#include "search/search_threads.h"

namespace {

char poll_line[LINE_LIMIT + 1];
bool input_ended = false;

enum class PollRead { nothing, line, over_long };

// One whole line, newline dropped. A longer one would end the command loop: its tail is
// consumed, so it is never taken for a command of its own.
PollRead read_poll_line() {
    size_t length = 0;
    bool over_long = false;
    int c;
    for (;;) {
        c = std::getc(stdin);
        if (c == EOF) input_ended = true;
        if (c == EOF || c == '\n') break;
        if (length < LINE_LIMIT) poll_line[length++] = static_cast<char>(c);
        else over_long = true;
    }
    length = trimmed_length(poll_line, length);
    poll_line[length] = 0;
    if (over_long) return PollRead::over_long;
    return c != EOF || length > 0 ? PollRead::line : PollRead::nothing;
}

}  // namespace

clock_t search_clock() {
#if defined(_WIN32)
    return clock();
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    static_assert(CLOCKS_PER_SEC == 1000000, "ticks of a microsecond, as clock() counts");
    // Wraps like clock() where clock_t has 32 bits; differences are taken unsigned.
    const uint64_t ticks = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
    return static_cast<clock_t>(static_cast<std::make_signed_t<clock_t> >(ticks));
#endif
}

double seconds_since(clock_t start) {
    static_assert(std::is_integral_v<clock_t>, "clock ticks are counted as integers");
    // Unsigned difference: a 32-bit clock_t wraps after about 36 minutes of processor time.
    using Ticks = std::make_unsigned_t<clock_t>;
    Ticks ticks = static_cast<Ticks>(static_cast<Ticks>(search_clock()) - static_cast<Ticks>(start));
    double seconds = static_cast<double>(ticks) / CLOCKS_PER_SEC;
    return seconds < 0.01 ? 0.01 : seconds;
}

void poll_input() {
    // Every line waiting, so that a stop behind a GUI's early lines is not kept waiting; the
    // lines behind "stop" are left to the command loop.
    while (!stop_search && !input_ended && input_pending()) {
        const PollRead read = read_poll_line();
        if (read == PollRead::over_long) {
            queue_end_of_input();
        } else if (std::strcmp(poll_line, "quit") == 0) {
            write_line("Tarsk: quit command. I am terminated.");
            // The helpers read the table: they end first.
            stop_helpers();
            set_search_threads(1);
            Transposition_table::free_hash_table();
            std::exit(1);
        } else if (std::strcmp(poll_line, "stop") == 0) {
            stop_received = true;
            stop_the_search();
        } else if (std::strcmp(poll_line, "ponderhit") == 0) {
            ponder_hit();
        } else if (std::strncmp(poll_line, "isready", 7) == 0) {
            // The protocol wants an answer even while searching; same test as the command loop.
            write_line("readyok ");
        } else if (read == PollRead::line) {
            // The next position, go or option of a GUI that did not wait for the bestmove.
            queue_line(poll_line);
        }
    }
    // No ponderhit or stop can come any more, and a ponder or infinite search has no limit of
    // its own: it would never end.
    if (input_ended && (pondering || infinite_search)) stop_the_search();
    if (!pondering && hard_time_limit > 0 && seconds_since(iteration_start) > hard_time_limit) stop_the_search();
}

void wait_before_answering() {
    // A level's budget stopped the search, but the answer still waits for ponderhit or stop.
    if (level_node_limit != UINT64_MAX && (pondering || infinite_search) && !stop_received) stop_search = 0;
    while ((pondering || infinite_search) && !stop_search && !input_ended) {
        if (input_pending()) poll_input();
        else wait_for_input(5);
    }
}
