// The store of lines read during a search: first in, first out, across the end of its ring.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "driver/command_queue.h"

TEST(CommandQueue, KeepsOrderAcrossTheRingsEndAndRefusesPastItsBound) {
    static char buffer[LINE_LIMIT + 1];
    std::deque<std::string> expected;
    // Lines of many lengths, two taken out for every three that come, until the ring has
    // wrapped several times over and has refused lines for want of room.
    size_t pushed_bytes = 0, refused = 0;
    for (size_t i = 0; pushed_bytes < 5 * QUEUE_BYTES; ++i) {
        const std::string line(i * 7919 % 40000, char('a' + i % 26));
        if (queue_line(line.c_str())) {
            expected.push_back(line);
            pushed_bytes += line.size() + 1;
        } else {
            ++refused;
        }
        if (i % 3 != 0 && !expected.empty()) {
            ASSERT_EQ(take_queued_line(buffer), Queued::line);
            ASSERT_EQ(buffer, expected.front());
            expected.pop_front();
        }
    }
    EXPECT_GT(refused, 0u);
    while (!expected.empty()) {
        ASSERT_EQ(take_queued_line(buffer), Queued::line);
        ASSERT_EQ(buffer, expected.front());
        expected.pop_front();
    }
    EXPECT_EQ(take_queued_line(buffer), Queued::none);

    for (size_t i = 0; i < QUEUED_LINES_MAX; ++i) ASSERT_TRUE(queue_line("go"));
    EXPECT_FALSE(queue_line("go"));
    EXPECT_EQ(queued_line_count(), QUEUED_LINES_MAX);
    while (take_queued_line(buffer) == Queued::line) {
    }
    EXPECT_FALSE(queue_line(std::string(LINE_LIMIT + 1, 'x').c_str()));
    EXPECT_EQ(take_queued_line(buffer), Queued::none);
}
