// Transcripts of the command loop on the real engine, through pipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

using Lines = std::vector<std::string>;

constexpr double TIMEOUT = 20;  // only to catch a hang

// What the engine writes for one line: everything before the answer to a following
// "isready". `readyok_lines` says how many "readyok" lines the line itself should write.
Lines answer(EngineProcess& engine, const std::string& line, size_t readyok_lines = 0, double timeout = TIMEOUT) {
    engine.send(line);
    engine.send("isready");
    Lines lines;
    for (size_t i = 0; i <= readyok_lines; ++i)
        if (!engine.read_until("readyok", lines, timeout)) ADD_FAILURE() << "no answer after: " << line;
    if (lines.empty()) return lines;
    EXPECT_EQ(lines.back(), "readyok ");
    lines.pop_back();
    return lines;
}

const Lines uci_block = {"id name Tarsk_v3_Beta",
                         "id author Morvath",
                         "option name Hash type spin default 1 min 1 max 1024",
                         "option name MultiPV type spin default 1 min 1 max 16",
                         "option name Ponder type check default false",
                         "option name Threads type spin default 1 min 1 max 64",
                         "option name UCI_Chess960 type check default false",
                         "option name Clear Hash type button",
                         "option name Move Overhead type spin default 10 min 0 max 5000",
                         "option name UCI_LimitStrength type check default false",
                         "option name UCI_Elo type spin default 2000 min 1000 max 2000",
                         "uciok"};
const Lines unknown = {"UCI WARNING! Unknown command"};

}  // namespace

TEST(UciLoop, AnswersEachCommandByItsPrefix) {
    struct Case {
        const char* line;
        Lines output;
    };
    const Case cases[] = {
        {"uci", uci_block},
        {"ucix", uci_block},
        {"ucinewgame", {}},
        {"isready", {"readyok "}},
        {"", unknown},
        {"UCI", unknown},
        {" uci", unknown},
        {"hello", unknown},
        {"stop", {}},
        {"ponderhit", {}},
        {"setoption name Hash value 16", {}},
        {"setoption name Threads value 4", {}},
        {"position startpos moves e2e4 e7e5", {}},
        {"position startpos moves e2e5", {"WARNING ! moves error"}},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4", {"WARNING ! fen error"}},
        {"uci\r", uci_block},
        {"isready\r", {"readyok "}},
    };
    EngineProcess engine(TARSK_ENGINE_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(answer(engine, c.line, std::count(c.output.begin(), c.output.end(), "readyok ")), c.output);
    }
    engine.close_input();
    EXPECT_EQ(engine.read_all(TIMEOUT), Lines{});
    EXPECT_EQ(engine.wait_exit(TIMEOUT), 0);
}

TEST(UciLoop, QuitEndsWithStatusOneAndWritesNothing) {
    for (const char* line : {"quit", "quitting", "quit\r"}) {
        SCOPED_TRACE(line);
        EngineProcess engine(TARSK_ENGINE_PATH);
        engine.send("setoption name Hash value 2");
        engine.send(line);
        engine.send("isready");
        EXPECT_EQ(engine.read_all(TIMEOUT), Lines{});
        EXPECT_EQ(engine.wait_exit(TIMEOUT), 1);
    }
}

TEST(UciLoop, EndOfInputEndsWithStatusZero) {
    EngineProcess silent(TARSK_ENGINE_PATH);
    silent.close_input();
    EXPECT_EQ(silent.read_all(TIMEOUT), Lines{});
    EXPECT_EQ(silent.wait_exit(TIMEOUT), 0);

    // A last line without its newline is still handled.
    EngineProcess unfinished(TARSK_ENGINE_PATH);
    unfinished.send_raw("isready");
    unfinished.close_input();
    EXPECT_EQ(unfinished.read_all(TIMEOUT), Lines{"readyok "});
    EXPECT_EQ(unfinished.wait_exit(TIMEOUT), 0);
}

TEST(UciLoop, LinesUpTo65533CharactersAreHandled) {
    // Input is unbuffered, a read per character: under Wine on a busy machine a long line takes
    // minutes, so this test waits longer (still only to catch a hang).
    constexpr double long_line_timeout = 240;
    EngineProcess engine(TARSK_ENGINE_PATH);
    EXPECT_EQ(answer(engine, "isready" + std::string(65533 - 7, ' '), 1, long_line_timeout), Lines{"readyok "});
    // One character more ends the process quietly, unanswered lines and all.
    engine.send("isready" + std::string(65534 - 7, ' '));
    engine.send("isready");
    EXPECT_EQ(engine.read_all(long_line_timeout), Lines{});
    EXPECT_EQ(engine.wait_exit(long_line_timeout), 0);
}
