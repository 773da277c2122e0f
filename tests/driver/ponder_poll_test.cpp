// While pondering the search reads input every 1024 nodes; after "stop" the nodes that unwind
// must leave the GUI's next lines (new position, new go) to the command loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "driver/go_clock.h"
#include "driver/poll_input.h"

TEST(PonderPoll, StoppedSearchLeavesTheNextLinesUnread) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int saved_stdin = dup(STDIN_FILENO);
    ASSERT_EQ(dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
    const std::string next = "position startpos moves e2e4\n";
    ASSERT_EQ(write(ends[1], next.data(), next.size()), ssize_t(next.size()));

    pondering = true;
    stop_search = 1;
    for (int node = 0; node < 4096; ++node) watch_deadline(main_worker);
    EXPECT_TRUE(input_pending()) << "a stopped search read the line behind stop";

    pondering = false;
    stop_search = 0;
    char text[64] = {};
    const ssize_t length = input_pending() ? read(STDIN_FILENO, text, sizeof text - 1) : 0;
    EXPECT_EQ(std::string(text, length > 0 ? size_t(length) : 0), next);
    dup2(saved_stdin, STDIN_FILENO);
    close(saved_stdin);
    close(ends[0]);
    close(ends[1]);
}
