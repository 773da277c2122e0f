// GUIs on Windows end their lines with CR LF, and some pad them: a command is what
// stands before its trailing CR, spaces and tabs.
#pragma once
#include <cstddef>

inline size_t trimmed_length(const char* line, size_t length) {
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
    return length;
}
