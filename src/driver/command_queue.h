// Lines read during a search that are no business of the search: kept in order and run
// by the command loop after the bestmove, as if they had arrived then.
#pragma once
#include <cstddef>

constexpr size_t LINE_LIMIT = 65533;       // characters before the newline; a longer line ends the loop
constexpr size_t QUEUED_LINES_MAX = 4096;  // more lines than a GUI or a script sends ahead
constexpr size_t QUEUE_BYTES = size_t(1) << 21;

enum class Queued { none, line, end_of_input };

// Keeps a line of at most LINE_LIMIT characters; false when the store is full and the line is
// dropped. Nothing is allocated: the search may call it.
bool queue_line(const char* line);
// An over-long line: the command loop ends when it gets there, and nothing behind it is kept.
void queue_end_of_input();
// The oldest line into `buffer` (LINE_LIMIT + 1 characters), or what stands at the head.
Queued take_queued_line(char* buffer);
size_t queued_line_count();
