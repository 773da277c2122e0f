// The child-process helper itself, on /bin/sh, so transcript tests can trust it.
#include <gtest/gtest.h>

#include "support/engine_process.h"

TEST(EngineProcess, EchoesLinesAndReportsExitStatus) {
    EngineProcess child("/bin/sh", {"-c", "while read -r l; do echo \"got $l\"; done; exit 3"});
    child.send("one");
    // The text is cut inside "three" to show that a line is joined from separate writes and that
    // send_raw adds no newline.
    child.send_raw("two\nthr");
    child.send_raw("ee\n");
    std::string line;
    ASSERT_TRUE(child.read_line(line, 10));
    EXPECT_EQ(line, "got one");
    std::vector<std::string> lines;
    ASSERT_TRUE(child.read_until("got three", lines, 10));
    EXPECT_EQ(lines, (std::vector<std::string>{"got two", "got three"}));
    // End of input makes the shell's read fail, which ends its loop and leads to exit 3.
    child.close_input();
    EXPECT_TRUE(child.read_all(10).empty());
    EXPECT_EQ(child.wait_exit(10), 3);
}

TEST(EngineProcess, LastLineWithoutNewlineIsStillALine) {
    EngineProcess child("/bin/sh", {"-c", "printf 'a\\n\\nb'"});
    EXPECT_EQ(child.read_all(10), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(child.wait_exit(10), 0);
}

TEST(EngineProcess, TimesOutAndKillsAHangingChild) {
    // exec turns the shell itself into sleep, so no second process is left holding the pipe after
    // the kill.
    EngineProcess child("/bin/sh", {"-c", "exec sleep 30"});
    std::string line;
    EXPECT_FALSE(child.read_line(line, 0.05));
    std::vector<std::string> lines;
    EXPECT_FALSE(child.read_until("x", lines, 0.05));
    EXPECT_EQ(child.wait_exit(0.05), -1);
}

TEST(EngineProcess, ExitWhileOutputIsUnreadDoesNotBlock) {
    // Far more than a pipe holds: wait_exit must drain it, and keep it for reading.
    EngineProcess child("/bin/sh", {"-c", "yes line 2>/dev/null | head -n 50000; echo last"});
    EXPECT_EQ(child.wait_exit(30), 0);
    std::vector<std::string> lines = child.read_all(10);
    // 50000 lines from head plus the final echo.
    ASSERT_EQ(lines.size(), 50001u);
    EXPECT_EQ(lines.back(), "last");
}

TEST(EngineProcess, MissingProgramExitsWith127AndWritingToItIsHarmless) {
    EngineProcess child("/nonexistent/program");
    // Writing to a pipe without a reader raises SIGPIPE, which by default would end the test
    // program. The second send comes after the exit status has been collected.
    child.send("hello");
    EXPECT_EQ(child.wait_exit(10), 127);
    child.send("again");
}
