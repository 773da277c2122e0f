// Searches left to run on their own: past the first input poll with no input at all, and on the clock. What
// differs between builds (the pending-input test, the clock, 32-bit arithmetic) shows here, so the cross test
// runs these against every cross build too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>

#include "support/engine_process.h"

namespace {

constexpr double HANG = 120;  // seconds; only to catch a hang
// Well past the first poll, which comes after 50002 search_white calls (about half of the nodes counted).
constexpr uint64_t PAST_FIRST_POLL = 500000;

struct Progress {
    uint64_t nodes = 0;
    int64_t nps = 0;
    int64_t time = 0;
};

// The counts of a progress line ("info  depth D ... nodes N nps R time T pv ...").
bool read_progress(const std::string& line, Progress& progress) {
    if (line.rfind("info  depth ", 0) != 0) return false;
    std::istringstream words(line);
    std::string word;
    int found = 0;
    while (words >> word) {
        if (word == "nodes") found += bool(words >> progress.nodes);
        if (word == "nps") found += bool(words >> progress.nps);
        if (word == "time") found += bool(words >> progress.time);
    }
    return found == 3;
}

// The rate is the nodes over the time that the line rounds down to milliseconds.
void expect_rate_agrees(const std::string& line) {
    Progress p;
    ASSERT_TRUE(read_progress(line, p)) << line;
    ASSERT_GT(p.time, 0) << line;
    double highest = double(p.nodes) * 1000 / double(p.time);
    double lowest = double(p.nodes) * 1000 / double(p.time + 1) - 1;
    if (highest > INT32_MAX) highest = INT32_MAX;
    EXPECT_GE(double(p.nps), lowest) << line;
    EXPECT_LE(double(p.nps), highest) << line;
}

TEST(LongSearch, InfiniteSearchGoesOnPastTheFirstPollWithNoInput) {
    EngineProcess engine(TARSK_ENGINE_PATH);
    engine.send("position startpos");
    engine.send("go infinite");
    std::string line;
    Progress progress;
    while (progress.nodes < PAST_FIRST_POLL) {
        ASSERT_TRUE(engine.read_line(line, HANG)) << "the search stopped reporting";
        ASSERT_NE(line.rfind("bestmove", 0), 0u) << "the search ended on its own";
        if (read_progress(line, progress)) expect_rate_agrees(line);
    }
    engine.send("stop");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.read_until("bestmove ", lines, HANG));
    engine.send("isready");
    ASSERT_TRUE(engine.read_line(line, HANG));
    EXPECT_EQ(line, "readyok ");
}

// Catches a clock that runs fast (reported times beyond the wall clock) or stops (no end).
TEST(LongSearch, TimedSearchEndsOnItsOwnWithinTheWallClock) {
    EngineProcess engine(TARSK_ENGINE_PATH);
    engine.send("position startpos");
    auto start = std::chrono::steady_clock::now();
    engine.send("go movetime 200");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.read_until("bestmove ", lines, HANG));
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    for (const std::string& line : lines) {
        Progress progress;
        if (!read_progress(line, progress)) continue;
        expect_rate_agrees(line);
        EXPECT_LE(progress.time, wall.count() + 10) << line;  // 10 ms: the floor of every reported time
    }
}

}  // namespace
