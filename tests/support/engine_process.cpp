/*
 * Forks a child with a pipe in each direction and cuts its output into lines under deadlines.
 * Bytes pass from the pipe through fill into buffer_, and take_line hands them out from start_
 * onwards. The reading methods and wait_exit share that buffer, so output drained while waiting
 * for the exit can still be read afterwards. A time limit becomes one absolute deadline when a
 * call begins, so a run of short polls cannot extend it.
 */
#include "support/engine_process.h"

#include "support/engine_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>

namespace {

using Clock = std::chrono::steady_clock;

// The scale is applied here alone, so a wait handed on as a deadline is stretched once.
Clock::time_point deadline_after(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds * time_scale()));
}

// Never negative, because poll takes a negative timeout as a wait without end.
int milliseconds_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Close-on-exec at creation, so children started from parallel threads never hold
// another child's pipe ends (which would keep its input from ever reaching end of file).
bool make_pipe(int ends[2]) {
#ifdef __linux__
    return pipe2(ends, O_CLOEXEC) == 0;
#else
    if (pipe(ends) != 0) return false;
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return true;
#endif
}

}  // namespace

EngineProcess::EngineProcess(const std::string& path, const std::vector<std::string>& args) {
    // A child that has already exited must not kill the test through SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    // After a failed pipe or fork both descriptors stay at -1: sends do nothing and reads report
    // the end of output.
    if (!make_pipe(in)) return;
    if (!make_pipe(out)) {
        close(in[0]);
        close(in[1]);
        return;
    }
    ProgramCommand command = program_command(path, args);
    crlf_ = command.crlf;
    // These pointers refer to the strings in command, which must stay alive and unchanged until
    // execv.
    std::vector<char*> argv;
    for (std::string& arg : command.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        // The copies made by dup2 do not inherit close-on-exec, so they survive execv while the
        // original pipe ends close.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Leaves without running the exit handlers or flushing the stdio buffers copied from the
        // parent; wait_exit then reports 127.
        _exit(127);
    }
    // While the parent still held out[1], reading the output would never reach end of file.
    close(in[0]);
    close(out[1]);
    if (pid_ < 0) {
        close(in[1]);
        close(out[0]);
        return;
    }
    to_child_ = in[1];
    from_child_ = out[0];
}

EngineProcess::~EngineProcess() {
    close_input();
    if (from_child_ >= 0) close(from_child_);
    // A child that has not exited by now gets no grace period; the blocking wait after the kill
    // leaves no zombie.
    if (pid_ > 0 && !reap(false)) {
        kill(pid_, SIGKILL);
        reap(true);
    }
}

void EngineProcess::send(const std::string& line) { send_raw(line + '\n'); }

void EngineProcess::send_raw(const std::string& bytes) {
    size_t done = 0;
    while (to_child_ >= 0 && done < bytes.size()) {
        ssize_t n = write(to_child_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the child has gone; what it wrote can still be read
        done += static_cast<size_t>(n);
    }
}

void EngineProcess::close_input() {
    if (to_child_ >= 0) close(to_child_);
    to_child_ = -1;
}

bool EngineProcess::fill(int timeout_ms) {
    if (output_ended_ || from_child_ < 0) {
        output_ended_ = true;
        return false;
    }
    pollfd request{from_child_, POLLIN, 0};
    int ready = poll(&request, 1, timeout_ms);
    // A timeout or an interrupted poll does not mark the output as ended, so the caller may try
    // again.
    if (ready <= 0) return false;
    char chunk[4096];
    ssize_t n;
    do n = read(from_child_, chunk, sizeof chunk);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        output_ended_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

bool EngineProcess::take_line(std::string& line) {
    size_t end = buffer_.find('\n', start_);
    if (end == std::string::npos) {
        if (!output_ended_ || start_ == buffer_.size()) return false;
        end = buffer_.size();
    }
    line.assign(buffer_, start_, end - start_);
    if (crlf_ && !line.empty() && line.back() == '\r') line.pop_back();
    // An unterminated last line has no newline to skip, so start_ stops at the buffer's end and
    // the next call finds nothing.
    start_ = end < buffer_.size() ? end + 1 : end;
    // Dropping consumed text only now and then keeps long transcripts linear.
    if (start_ > 65536 && start_ * 2 > buffer_.size()) {
        // With 70000 characters consumed, a buffer of 100000 is trimmed and one of 200000 is not,
        // so fewer characters are moved than were consumed.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return true;
}

bool EngineProcess::read_line(std::string& line, double timeout_seconds) {
    return read_line_by(line, deadline_after(timeout_seconds));
}

bool EngineProcess::read_line_by(std::string& line, Clock::time_point deadline) {
    for (;;) {
        if (take_line(line)) return true;
        if (output_ended_) return false;
        int left = milliseconds_left(deadline);
        // A false from fill with time left may mean the output ended; the next round then returns
        // the unterminated tail.
        if (!fill(left) && left == 0) return take_line(line);
    }
}

bool EngineProcess::read_until(const std::string& prefix, std::vector<std::string>& lines, double timeout_seconds) {
    Clock::time_point deadline = deadline_after(timeout_seconds);
    std::string line;
    while (read_line_by(line, deadline)) {
        lines.push_back(line);
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

std::vector<std::string> EngineProcess::read_all(double timeout_seconds) {
    Clock::time_point deadline = deadline_after(timeout_seconds);
    std::vector<std::string> lines;
    std::string line;
    while (read_line_by(line, deadline)) lines.push_back(line);
    return lines;
}

bool EngineProcess::reap(bool block) {
    // A child can be waited for only once, so later calls rely on the stored status.
    if (reaped_) return true;
    if (pid_ <= 0) return false;
    int raw;
    pid_t result;
    do result = waitpid(pid_, &raw, block ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);
    if (result != pid_) return false;
    reaped_ = true;
    // A child ended by SIGKILL, signal 9, yields 128 + 9 = 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    return true;
}

int EngineProcess::wait_exit(double timeout_seconds) {
    Clock::time_point deadline = deadline_after(timeout_seconds);
    while (!reap(false)) {
        int left = milliseconds_left(deadline);
        if (left == 0) {
            if (pid_ > 0) kill(pid_, SIGKILL);
            // This call returns -1, but the status stored here is what a later wait_exit returns.
            reap(true);
            return -1;
        }
        // Keep draining the output so a child blocked on a full pipe can finish;
        // what is read stays in the buffer for later reads.
        if (!fill(left < 10 ? left : 10) && output_ended_) usleep(1000);
    }
    return status_;
}
