// UCI_Chess960 end to end: the option line, castling read and written in both modes.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/engine_process.h"
#include "support/transcript.h"

namespace {

// King on d, rooks on a and h; both sides have made room to castle either way.
const char* const CHESS960 =
    "position fen rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKQBNR w KQkq - 0 1 moves g1f3 b8c6 g2g3 d7d6 f1g2 c8d7 e2e4";
const char* const STANDARD = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6";

std::vector<std::string> uci_lines(EngineProcess& engine) {
    engine.send("uci");
    std::vector<std::string> lines;
    std::string line;
    while (engine.read_line(line, HANG)) {
        lines.push_back(line);
        if (line == "uciok") break;
    }
    return lines;
}

}  // namespace

TEST(Chess960Transcript, OptionIsOffByDefault) {
    EngineProcess engine(TARSK_ENGINE_PATH);
    const std::vector<std::string> lines = uci_lines(engine);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "option name UCI_Chess960 type check default false"), lines.end());
}

TEST(Chess960Transcript, CastlingTextFollowsTheOption) {
    struct Case {
        const char* options;  // sent first
        std::string position, go_line, bestmove;
    };
    const std::string search = "go depth 3 searchmoves ";
    const Case cases[] = {
        // Black castles long in the Chess960 game, White then short.
        {"setoption name UCI_Chess960 value true", CHESS960, search + "d8a8", "d8a8"},
        {"setoption name UCI_Chess960 value true", std::string(CHESS960) + " d8a8 e1e2 e7e5", search + "d1h1", "d1h1"},
        // The standard game: the king's two-square step without the option, the rook's square with it.
        {"setoption name UCI_Chess960 value false", STANDARD, search + "e1g1", "e1g1"},
        {"setoption name UCI_Chess960 value true", STANDARD, search + "e1h1", "e1h1"},
        // The wrong form names no legal move: no root move is left.
        {"setoption name UCI_Chess960 value true", STANDARD, search + "e1g1", "a1a1"},
        {"setoption name UCI_Chess960 value false", STANDARD, search + "e1h1", "a1a1"},
        {"setoption name UCI_Chess960 value false", CHESS960, search + "d8a8", "a1a1"},
    };
    EngineProcess engine(TARSK_ENGINE_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position + " / " + c.go_line);
        engine.send(c.options);
        const Reply reply = go(engine, c.position, c.go_line);
        EXPECT_EQ(reply.bestmove, c.bestmove);
        if (c.bestmove != "a1a1") {
            ASSERT_FALSE(reply.info.empty());
            EXPECT_EQ(pv_of(reply.info.back()).front(), c.bestmove);
        }
    }
    // A castling in the wrong form, as the moves of the position command.
    engine.send("setoption name UCI_Chess960 value true");
    engine.send(std::string(STANDARD) + " e1g1");
    std::string line;
    ASSERT_TRUE(engine.read_line(line, HANG));
    EXPECT_EQ(line, "WARNING ! moves error");
    expect_ready(engine);
}
