#pragma once

// Dispatches one input line by its command prefix.
void handle_command(const char* line);
// Reads and handles lines until end of input; returns the exit status (0).
int uci_loop();
