/*
 * Sends text to stdout as whole flushed lines unless muted; fatal_exit lifts the mute for its last
 * message.
 */
#include "board/output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool output_muted = false;

void write_line(const char* text) {
    if (output_muted) return;
    // stdout is unbuffered: one fwrite per line keeps a line in one piece.
    char buffer[4096];
    size_t length = std::strlen(text);
    // Strictly less leaves a byte for the newline: 4095 characters fill the buffer, 4096 take the
    // two-call path.
    if (length < sizeof buffer) {
        std::memcpy(buffer, text, length);
        buffer[length] = '\n';
        std::fwrite(buffer, 1, length + 1, stdout);
    } else {
        std::fwrite(text, 1, length, stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

void fatal_exit(const char* message) {
    bool muted = output_muted;
    output_muted = false;
    write_line(message);
    output_muted = muted;
    std::exit(1);
}
