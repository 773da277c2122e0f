#include "driver/uci_loop.h"

#include <cstdio>
#include <cstring>

#include "board/output.h"
#include "driver/command_queue.h"
#include "driver/go_command.h"
#include "driver/line_end.h"
#include "driver/position_command.h"
#include "driver/startup.h"

namespace {

char line_buffer[LINE_LIMIT + 1];

// False at end of input with nothing read, and for a line longer than the limit.
// A last line without a newline is still a line.
bool read_line() {
    size_t length = 0;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (length == LINE_LIMIT) return false;
        line_buffer[length++] = static_cast<char>(c);
    }
    const bool read = c != EOF || length > 0;
    line_buffer[trimmed_length(line_buffer, length)] = '\0';
    return read;
}

bool starts_with(const char* line, const char* word) { return std::strncmp(line, word, std::strlen(word)) == 0; }

}  // namespace

void handle_command(const char* line) {
    // "ucinewgame" before "uci", which is its prefix.
    if (starts_with(line, "ucinewgame")) {
        new_game_command();
        return;
    }
    if (starts_with(line, "uci")) {
        write_line("id name Tarsk_v3_Beta");
        write_line("id author Morvath");
        write_line("option name Hash type spin default 1 min 1 max 1024");
        write_line("option name MultiPV type spin default 1 min 1 max 16");
        write_line("option name Ponder type check default false");
        write_line("option name Threads type spin default 1 min 1 max 64");
        write_line("option name UCI_Chess960 type check default false");
        write_line("option name Clear Hash type button");
        write_line("option name Move Overhead type spin default 10 min 0 max 5000");
        write_line("option name UCI_LimitStrength type check default false");
        write_line("option name UCI_Elo type spin default 2000 min 1000 max 2000");
        write_line("uciok");
    } else if (starts_with(line, "setoption")) {
        setoption_command(line);
    } else if (starts_with(line, "isready")) {
        write_line("readyok ");
    } else if (starts_with(line, "position")) {
        position_command(line);
    } else if (starts_with(line, "go")) {
        go_command(line);
    } else if (starts_with(line, "quit")) {
        quit_command();
    } else if (starts_with(line, "stop") || starts_with(line, "ponderhit")) {
        // No search is running here; a stop or ponderhit during one is read by the polling.
    } else {
        write_line("UCI WARNING! Unknown command");
    }
}

int uci_loop() {
    // Lines read during a search come first: they arrived before whatever stdin still holds.
    for (;;) {
        const Queued queued = take_queued_line(line_buffer);
        if (queued == Queued::end_of_input || (queued == Queued::none && !read_line())) return 0;
        handle_command(line_buffer);
    }
}
