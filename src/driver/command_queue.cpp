#include "driver/command_queue.h"

#include <cstring>

namespace {

// One ring of bytes, each line followed by its terminating zero; static, so it costs nothing
// until lines arrive and never allocates.
char ring[QUEUE_BYTES];
size_t head = 0;  // first byte of the oldest line
size_t used = 0;  // bytes held
size_t lines = 0;
bool ended = false;

}  // namespace

bool queue_line(const char* line) {
    const size_t length = std::strlen(line);
    if (ended || length > LINE_LIMIT || lines == QUEUED_LINES_MAX || QUEUE_BYTES - used < length + 1) return false;
    size_t at = (head + used) % QUEUE_BYTES;
    for (size_t i = 0; i <= length; ++i) {
        ring[at] = i < length ? line[i] : '\0';
        at = (at + 1) % QUEUE_BYTES;
    }
    used += length + 1;
    ++lines;
    return true;
}

void queue_end_of_input() { ended = true; }

Queued take_queued_line(char* buffer) {
    if (lines == 0) return ended ? Queued::end_of_input : Queued::none;
    size_t length = 0;
    for (;;) {
        const char c = ring[head];
        head = (head + 1) % QUEUE_BYTES;
        --used;
        if (c == '\0') break;
        buffer[length++] = c;
    }
    buffer[length] = '\0';
    --lines;
    return Queued::line;
}

size_t queued_line_count() { return lines; }
