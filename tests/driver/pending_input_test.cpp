// The pending-input test on a real pipe, through the probe program (tests/platform/pending_probe.cpp), which
// runs it without the engine: a test that blocked, or missed a line or the end, would stall every search poll.
#include <gtest/gtest.h>

#include "support/engine_process.h"

TEST(PendingInput, AnswersAtOnceAndSeesEachLineAndTheEnd) {
    EngineProcess probe(TARSK_PROBE_PATH);
    std::string line;
    ASSERT_TRUE(probe.read_line(line, 30));
    EXPECT_EQ(line, "idle") << "nothing waiting";
    probe.send("hello");
    ASSERT_TRUE(probe.read_line(line, 30));
    EXPECT_EQ(line, "line hello");
    ASSERT_TRUE(probe.read_line(line, 30));
    EXPECT_EQ(line, "idle") << "nothing waiting again";
    probe.close_input();
    ASSERT_TRUE(probe.read_line(line, 30));
    EXPECT_EQ(line, "end");
    EXPECT_EQ(probe.wait_exit(30), 0);
}
