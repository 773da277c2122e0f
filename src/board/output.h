// Every line the engine writes: text, newline, flush, as one write.
#pragma once

void write_line(const char* text);
[[noreturn]] void fatal_exit(const char* message);  // write the line, end with status 1

// The bench and tests may silence the engine's lines.
extern bool output_muted;
