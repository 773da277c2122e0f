// relay.exe PROGRAM [ARGS...]: runs PROGRAM with Windows pipes on its standard input and output, copies bytes
// both ways, passes end of input on and exits with PROGRAM's status. Under Wine a Linux pipe on a program's
// standard input makes PeekNamedPipe fail, so the engine's poll would block; a pipe made here does not.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE child_input = nullptr;

// Quoting as the C runtime's argument parser reads it back.
void append_argument(std::string& line, const char* argument) {
    if (!line.empty()) line += ' ';
    std::string text(argument);
    if (!text.empty() && text.find_first_of(" \t\"") == std::string::npos) {
        line += text;
        return;
    }
    line += '"';
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') line.append(backslashes * 2 + 1, '\\');
        else line.append(backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}

bool write_all(HANDLE handle, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, size, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

DWORD WINAPI copy_input(LPVOID) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        if (!write_all(child_input, buffer, got)) break;
    }
    CloseHandle(child_input);  // end of input reaches the child
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: relay PROGRAM [ARGS...]\n");
        return 2;
    }
    std::string command;
    for (int i = 1; i < argc; ++i) append_argument(command, argv[i]);

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE in_read = nullptr, out_read = nullptr, out_write = nullptr;
    if (!CreatePipe(&in_read, &child_input, &inherit, 0) || !CreatePipe(&out_read, &out_write, &inherit, 0)) {
        std::fprintf(stderr, "relay: CreatePipe failed (%lu)\n", GetLastError());
        return 2;
    }
    // The child must not hold our ends, or it would never see end of input.
    SetHandleInformation(child_input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);

    HANDLE error = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &error, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        error = out_write;

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = error;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "relay: cannot start %s (%lu)\n", argv[1], GetLastError());
        return 2;
    }
    CloseHandle(process.hThread);
    CloseHandle(in_read);
    CloseHandle(out_write);
    if (error != out_write) CloseHandle(error);

    HANDLE input_thread = CreateThread(nullptr, 0, copy_input, nullptr, 0, nullptr);
    if (input_thread == nullptr) CloseHandle(child_input);

    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(out_read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        if (!write_all(out, buffer, got)) break;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    // The input thread may still wait on our own standard input: leave without joining it.
    ExitProcess(status);
}
