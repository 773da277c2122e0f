// Pending-input test for Windows: a console or a pipe on standard input.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "driver/poll_input.h"

namespace {
bool input_set_up = false;
HANDLE input_handle = nullptr;
bool input_is_pipe = false;

void set_up_input() {
    input_set_up = true;
    input_handle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    input_is_pipe = !GetConsoleMode(input_handle, &mode);
    if (!input_is_pipe) {
        // Window and mouse events would otherwise look like typed input.
        SetConsoleMode(input_handle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
        FlushConsoleInputBuffer(input_handle);
    }
}
}  // namespace

bool input_pending() {
    if (!input_set_up) set_up_input();
    if (input_is_pipe) {
        DWORD available = 0;
        // A failed peek means a broken pipe: report input so the read sees end of file.
        if (!PeekNamedPipe(input_handle, nullptr, 0, nullptr, &available, nullptr)) return true;
        return available != 0;
    }
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(input_handle, &count)) return false;
    return count > 1;
}

// Pipes cannot be waited on together with a timeout: look, then sleep briefly.
void wait_for_input(int milliseconds) {
    if (!input_pending()) Sleep(static_cast<DWORD>(milliseconds));
}
