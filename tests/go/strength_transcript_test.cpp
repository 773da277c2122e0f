// UCI_LimitStrength end to end: the level's node budget holds under every go form, and a ponder
// or infinite search still answers only after "ponderhit" or "stop".
#include <gtest/gtest.h>

#include "driver/strength_level.h"
#include "support/engine_process.h"
#include "support/stockfish_oracle.h"
#include "support/transcript.h"

namespace {

class StrengthTranscript : public testing::Test {
protected:
    void SetUp() override {
        if (!StockfishOracle::installed()) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
        engine.send("setoption name UCI_LimitStrength value true");
        engine.send("setoption name UCI_Elo value 1000");
    }
    // No reported iteration goes past the budget.
    static void expect_within(const Reply& reply, uint64_t budget) {
        ASSERT_FALSE(reply.info.empty());
        for (const std::string& info : reply.info) EXPECT_LE(field_of(info, "nodes"), budget) << info;
    }
    EngineProcess engine{TARSK_ENGINE_PATH};
    StockfishOracle oracle;
    const uint64_t budget = strength_level(1000).nodes;
};

}  // namespace

TEST_F(StrengthTranscript, TheBudgetHoldsUnderEveryLimit) {
    struct Case {
        const char* go_line;
        uint64_t budget;
    };
    const Case cases[] = {
        {"go depth 40", budget},       {"go nodes 100000000", budget},
        {"go nodes 200", 200},  // a smaller limit of the go line holds too
        {"go movetime 60000", budget}, {"go wtime 600000 btime 600000 winc 5000 binc 5000", budget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go_line);
        Reply reply = go(engine, MIDDLEGAME, c.go_line);
        expect_within(reply, c.budget);
        expect_legal(oracle, MIDDLEGAME, reply);
    }
}

// The budget runs out long before the answer may come.
TEST_F(StrengthTranscript, PonderAndInfiniteStillWaitForTheirCommand) {
    struct Case {
        const char* go_line;
        const char* release;
    };
    for (const Case& c : {Case{"go infinite", "stop"}, Case{"go ponder wtime 60000 btime 60000", "ponderhit"},
                          Case{"go ponder wtime 60000 btime 60000", "stop"}}) {
        SCOPED_TRACE(std::string(c.go_line) + ", " + c.release);
        engine.send(MIDDLEGAME);
        engine.send(c.go_line);
        std::vector<std::string> lines;
        std::string line;
        while (engine.read_line(line, 0.5)) {
            EXPECT_NE(line.rfind("bestmove", 0), 0u) << "answered before " << c.release;
            lines.push_back(line);
        }
        engine.send("isready");  // still answered at once
        ASSERT_TRUE(engine.read_line(line, HANG));
        EXPECT_EQ(line, "readyok ");
        engine.send(c.release);
        Reply reply = collect(engine, lines);
        expect_within(reply, budget);
        expect_legal(oracle, MIDDLEGAME, reply);
    }
}
