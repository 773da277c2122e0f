// pending_probe: drives input_pending() through a real pipe, without the engine.
// Writes "idle" whenever the test has just answered "nothing waiting" (so it did not block), "line TEXT" for each
// line it then reads, and "end" when the read fails; gives up with "timeout" after 60 seconds.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "driver/poll_input.h"

int main() {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const clock_t start = std::clock();
    bool idle_reported = false;
    char line[256];
    while (std::clock() - start < 60 * CLOCKS_PER_SEC) {
        if (!input_pending()) {
            if (!idle_reported) std::puts("idle");
            idle_reported = true;
            continue;
        }
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            std::puts("end");
            return 0;
        }
        line[std::strcspn(line, "\r\n")] = '\0';
        std::printf("line %s\n", line);
        idle_reported = false;
    }
    std::puts("timeout");
    return 1;
}
