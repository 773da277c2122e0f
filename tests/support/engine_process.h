// Runs a program as a child process with its standard input and output on pipes,
// so tests can hold a UCI conversation with the real binary. The built engine and tool
// may be replaced from the environment, and every wait stretched (support/engine_command.h).
#pragma once
#include <sys/types.h>
#include <chrono>
#include <string>
#include <vector>

struct EngineProcess {
    explicit EngineProcess(const std::string& path, const std::vector<std::string>& args = {});
    ~EngineProcess();  // kills the child if still running
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    void send(const std::string& line);  // writes line + '\n'
    void send_raw(const std::string& bytes);
    void close_input();
    // One line without its '\n'; false on end of output or timeout.
    // A last line cut off by the end of output is still returned.
    bool read_line(std::string& line, double timeout_seconds);
    // Reads lines until one starts with `prefix`; every line read is appended to `lines`.
    bool read_until(const std::string& prefix, std::vector<std::string>& lines, double timeout_seconds);
    std::vector<std::string> read_all(double timeout_seconds);  // until end of output
    // Exit status; 128 + signal number if the child was killed by a signal; -1 on timeout (then kill).
    int wait_exit(double timeout_seconds);

private:
    // Reads what is available into buffer_, waiting at most timeout_ms; false if nothing came.
    bool fill(int timeout_ms);
    bool take_line(std::string& line);
    bool read_line_by(std::string& line, std::chrono::steady_clock::time_point deadline);
    bool reap(bool block);

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    bool output_ended_ = false;
    bool reaped_ = false;
    bool crlf_ = false;
    int status_ = -1;
    std::string buffer_;
    size_t start_ = 0;  // first unread character of buffer_
};
