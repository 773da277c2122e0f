// Games that start with "ucinewgame" replay move for move and node for node, whatever came before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/transcript.h"

namespace {

// A short game's searches: each position of it, searched to a fixed depth.
const std::vector<std::string> GAME = {"position startpos", "position startpos moves e2e4 e7e5",
                                       "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"};

// " nps R time T" depend on the clock: the rest of a progress line does not.
std::string without_clock(std::string line) {
    const size_t nps = line.find(" nps "), pv = line.find(" pv ");
    if (nps != std::string::npos && pv != std::string::npos && nps < pv) line.erase(nps, pv - nps);
    return line;
}

// Everything the engine wrote for the game, without the clock readings.
std::vector<std::string> play(EngineProcess& engine, const std::vector<std::string>& setup,
                              const std::string& go_line = "go depth 7") {
    for (const std::string& line : setup) engine.send(line);
    std::vector<std::string> written;
    for (const std::string& position : GAME) {
        Reply reply = go(engine, position, go_line);
        for (const std::string& line : reply.lines) written.push_back(without_clock(line));
    }
    return written;
}

}  // namespace

TEST(GameReplay, EachGameAfterUcinewgameWritesWhatAFreshEngineWrites) {
    EngineProcess fresh(TARSK_ENGINE_PATH);
    const std::vector<std::string> first = play(fresh, {});
    ASSERT_FALSE(first.empty());
    // Without a new game the table carries the first game's entries into the second.
    EXPECT_NE(play(fresh, {}), first);
    EXPECT_EQ(play(fresh, {"ucinewgame"}), first);
    EXPECT_EQ(play(fresh, {"ucinewgame"}), first);
    EXPECT_EQ(play(fresh, {"setoption name Clear Hash"}), first);
    EXPECT_EQ(play(fresh, {"setoption name Clear Hash value true"}), first);
}

// A level's budget is nodes, not time, and its draw is seeded by the game: on the clock too, the
// same lines give the same moves.
TEST(GameReplay, ALevelGameReplaysOnTheClock) {
    const std::vector<std::string> level = {"ucinewgame", "setoption name UCI_LimitStrength value true",
                                            "setoption name UCI_Elo value 1200"};
    const std::string clock = "go wtime 60000 btime 60000 winc 1000 binc 1000";
    EngineProcess engine(TARSK_ENGINE_PATH);
    const std::vector<std::string> first = play(engine, level, clock);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(play(engine, level, clock), first);
    EngineProcess fresh(TARSK_ENGINE_PATH);
    EXPECT_EQ(play(fresh, level, clock), first);
    // A level searches on one thread whatever Threads says: its games still replay.
    EngineProcess threaded(TARSK_ENGINE_PATH);
    threaded.send("setoption name Threads value 4");
    EXPECT_EQ(play(threaded, level, clock), first);
}
