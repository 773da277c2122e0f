// Threads 4 end to end: every way a search ends gives one legal bestmove and nothing after it,
// and "quit" ends every thread. The ThreadSanitizer build runs these too (scripts/test.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/engine_process.h"
#include "support/stockfish_oracle.h"
#include "support/transcript.h"

namespace {

class ThreadsTranscript : public testing::Test {
protected:
    void SetUp() override {
        if (!StockfishOracle::installed()) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
        engine.send("setoption name Threads value 4");
    }
    // One bestmove, then the engine is quiet until asked; "quit" ends it with the usual status.
    void expect_quiet_end() {
        expect_ready(engine);
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(HANG), 1);
    }
    EngineProcess engine{TARSK_ENGINE_PATH};
    StockfishOracle oracle;
};

TEST_F(ThreadsTranscript, EveryLimitEndsWithOneLegalBestmove) {
    struct Case {
        const char* options;  // a setoption line or ""
        const char* go;
        const char* then;  // sent after the go line, or ""
    } cases[] = {
        {"", "go depth 9", ""},
        {"", "go movetime 200", ""},
        {"", "go nodes 300000", ""},
        {"", "go infinite", "stop"},
        {"setoption name MultiPV value 3", "go depth 6", ""},
        {"setoption name Ponder value true", "go ponder movetime 200", "ponderhit"},
        {"", "go depth 8 searchmoves a2a3 h2h3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        if (*c.options) engine.send(c.options);
        engine.send(MIDDLEGAME);
        engine.send(c.go);
        if (*c.then) engine.send(c.then);
        const Reply reply = collect(engine);
        expect_legal(oracle, MIDDLEGAME, reply);
        if (std::string(c.go).find("searchmoves") != std::string::npos) {
            EXPECT_TRUE(reply.bestmove == "a2a3" || reply.bestmove == "h2h3") << reply.bestmove;
        }
        expect_ready(engine);
        engine.send("setoption name MultiPV value 1");
        engine.send("setoption name Ponder value false");
    }
    expect_quiet_end();
}

// The limit counts every worker's nodes: no completed iteration reports much more than it. The
// helpers publish their counts every 1024 calls, so the sum may pass the limit by a little.
TEST_F(ThreadsTranscript, NodeLimitCountsEveryWorker) {
    const Reply reply = go(engine, MIDDLEGAME, "go nodes 2000000");
    expect_legal(oracle, MIDDLEGAME, reply);
    ASSERT_FALSE(reply.info.empty());
    EXPECT_LE(field_of(reply.info.back(), "nodes"), 2200000u);
    expect_quiet_end();
}

TEST_F(ThreadsTranscript, StopAtOnceAndQuitMidSearch) {
    const Reply reply = [&] {
        engine.send(MIDDLEGAME);
        engine.send("go infinite");
        engine.send("stop");
        return collect(engine);
    }();
    expect_legal(oracle, MIDDLEGAME, reply);
    expect_ready(engine);
    engine.send("setoption name Threads value 8");
    engine.send(MIDDLEGAME);
    engine.send("go infinite");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.send("quit");
    expect_quit_during_search(engine);
}

TEST_F(ThreadsTranscript, ThreadCountChangesBetweenSearches) {
    for (const char* threads : {"1", "64", "0", "-5", "1000", "text", "2"}) {
        SCOPED_TRACE(threads);
        engine.send(std::string("setoption name Threads value ") + threads);
        const Reply reply = go(engine, MIDDLEGAME, "go depth 5");
        expect_legal(oracle, MIDDLEGAME, reply);
    }
    expect_quiet_end();
}

}  // namespace
