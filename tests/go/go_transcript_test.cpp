// The go command end to end: the real engine on pipes, every move judged by Stockfish.
#include <gtest/gtest.h>

#include "support/engine_faults.h"
#include "support/engine_process.h"
#include "support/stockfish_oracle.h"

namespace {

constexpr double HANG = 60;  // seconds; only to catch a hang
const char* const STARTPOS = "position startpos";
const char* const MIDDLEGAME =
    "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

struct Reply {
    std::vector<std::string> lines;  // everything read
    std::vector<std::string> info;   // progress lines
    std::string bestmove;            // the move of the "bestmove" line, empty if none came
};

Reply collect(EngineProcess& engine, double timeout = HANG) {
    Reply reply;
    bool found = engine.read_until("bestmove ", reply.lines, timeout);
    for (const std::string& line : reply.lines)
        if (line.rfind("info  depth ", 0) == 0) reply.info.push_back(line);
    if (found) reply.bestmove = reply.lines.back().substr(9);
    return reply;
}

Reply go(EngineProcess& engine, const std::string& position, const std::string& go_line) {
    engine.send(position);
    engine.send(go_line);
    return collect(engine);
}

std::vector<std::string> pv_of(const std::string& info) {
    size_t at = info.find(" pv ");
    return at == std::string::npos ? std::vector<std::string>{} : split_words(info.substr(at + 4));
}

bool is_number(const std::string& word, bool may_be_negative = false) {
    size_t start = may_be_negative && word.size() > 1 && word[0] == '-' ? 1 : 0;
    return word.size() > start && word.find_first_not_of("0123456789", start) == std::string::npos;
}

bool is_move(const std::string& word) {
    return (word.size() == 4 || (word.size() == 5 && std::string("nbrq").find(word[4]) != std::string::npos)) &&
           word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8' && word[2] >= 'a' &&
           word[2] <= 'h' && word[3] >= '1' && word[3] <= '8';
}

// "info  depth D seldepth L score cp S nodes N nps R time T pv M M ... " with a cp score.
bool is_progress_line(const std::string& line, int depth) {
    std::string head = "info  depth " + std::to_string(depth) + " seldepth ";
    if (line.rfind(head, 0) != 0 || line.back() != ' ' || line.find("  ", 5) != std::string::npos) return false;
    std::vector<std::string> w = split_words(line.substr(head.size()));
    if (w.size() < 12 || !is_number(w[0]) || w[1] != "score" || w[2] != "cp" || !is_number(w[3], true) ||
        w[4] != "nodes" || !is_number(w[5]) || w[6] != "nps" || !is_number(w[7]) || w[8] != "time" ||
        !is_number(w[9]) || w[10] != "pv")
        return false;
    for (size_t i = 11; i < w.size(); ++i)
        if (!is_move(w[i])) return false;
    return std::stoul(w[0]) == w.size() - 11;  // seldepth is the length of the line
}

// The bestmove and every pv move are legal, as Stockfish sees them.
void expect_legal(StockfishOracle& oracle, const std::string& position, const Reply& reply) {
    ASSERT_FALSE(reply.bestmove.empty()) << "no bestmove";
    EXPECT_TRUE(oracle.is_legal(position, reply.bestmove)) << reply.bestmove << " in " << position;
    for (const std::string& info : reply.info) {
        std::string failure;
        EXPECT_TRUE(oracle.line_is_legal(position, pv_of(info), failure)) << failure << "\n" << info;
    }
    EXPECT_EQ(first_fault_line(reply.lines), "");
}

class GoTranscript : public testing::Test {
protected:
    void SetUp() override {
        if (!StockfishOracle::installed()) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
    }
    EngineProcess engine{TARSK_ENGINE_PATH};
    StockfishOracle oracle;
};

TEST_F(GoTranscript, DepthOneWritesOneProgressLineThenTheBestMove) {
    Reply reply = go(engine, STARTPOS, "go depth 1");
    ASSERT_EQ(reply.lines.size(), 2u);
    EXPECT_TRUE(is_progress_line(reply.lines[0], 1)) << reply.lines[0];
    std::vector<std::string> pv = pv_of(reply.lines[0]);
    ASSERT_FALSE(pv.empty());
    EXPECT_EQ(reply.bestmove, pv[0]);
    expect_legal(oracle, STARTPOS, reply);
}

TEST_F(GoTranscript, DeeperSearchReportsEveryDepthAndAnswersItsLastLine) {
    Reply reply = go(engine, MIDDLEGAME, "go depth 5");
    ASSERT_EQ(reply.info.size(), 5u);
    for (size_t d = 0; d < 5; ++d)
        EXPECT_TRUE(is_progress_line(reply.info[d], int(d + 1))) << reply.info[d];
    EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
    expect_legal(oracle, MIDDLEGAME, reply);
}

TEST_F(GoTranscript, MateInOneIsAnsweredAtOnce) {
    struct Case {
        const char* position;
        const char* mate;
    } cases[] = {
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"},
        {"position fen r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Reply reply = go(engine, c.position, "go depth 8");
        ASSERT_EQ(reply.info.size(), 1u) << "a reported mate ends the deepening";
        EXPECT_NE(reply.info[0].find(" score mate 1 "), std::string::npos) << reply.info[0];
        EXPECT_EQ(reply.bestmove, c.mate);
        expect_legal(oracle, c.position, reply);
    }
}

// After a real search, so nothing an earlier search stored may leak into the answer.
TEST_F(GoTranscript, MatedAndStalematedRootsAnswerNoMove) {
    ASSERT_FALSE(go(engine, STARTPOS, "go depth 3").bestmove.empty());
    struct Case {
        const char* position;
        const char* score;
        size_t iterations;
    } cases[] = {
        {"position fen R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1", " score mate 0 ", 1},
        {"position fen 6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", " score mate 0 ", 1},
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", " score cp 0 ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(oracle.legal_moves(c.position).empty());
        Reply reply = go(engine, c.position, "go depth 3");
        EXPECT_EQ(reply.bestmove, "a1a1");
        ASSERT_EQ(reply.info.size(), c.iterations);
        for (const std::string& info : reply.info) {
            EXPECT_NE(info.find(c.score), std::string::npos) << info;
            EXPECT_TRUE(pv_of(info).empty()) << info;
        }
        EXPECT_EQ(first_fault_line(reply.lines), "");
    }
}

// Waits until the search is well under way (several iterations written).
std::vector<std::string> start_long_search(EngineProcess& engine, const std::string& position) {
    engine.send(position);
    engine.send("go infinite");
    std::vector<std::string> lines;
    EXPECT_TRUE(engine.read_until("info  depth 4 ", lines, HANG));
    return lines;
}

TEST_F(GoTranscript, StopDuringInfiniteAnswersTheLastCompletedIteration) {
    std::vector<std::string> before = start_long_search(engine, MIDDLEGAME);
    engine.send("stop");
    Reply reply = collect(engine);
    reply.info.insert(reply.info.begin(), before.back());
    expect_legal(oracle, MIDDLEGAME, reply);
    EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
    // The engine is idle again and answers the next command.
    engine.send("isready");
    std::string line;
    ASSERT_TRUE(engine.read_line(line, HANG));
    EXPECT_EQ(line, "readyok ");
}

// Only whole lines count during a search; the near misses are lost, never run later.
TEST_F(GoTranscript, NearMissesOfQuitAndStopAreDiscardedDuringASearch) {
    start_long_search(engine, MIDDLEGAME);
    engine.send("quit ");
    engine.send_raw("quit\r\n");
    engine.send("stop now");
    engine.send("stop");
    Reply reply = collect(engine);
    expect_legal(oracle, MIDDLEGAME, reply);
    engine.send("isready");
    std::string line;
    ASSERT_TRUE(engine.read_line(line, HANG));
    EXPECT_EQ(line, "readyok ");
    engine.close_input();
    EXPECT_TRUE(engine.read_all(HANG).empty());
    EXPECT_EQ(engine.wait_exit(HANG), 0);
}

TEST_F(GoTranscript, QuitDuringASearchEndsWithStatusOneAndNoBestMove) {
    start_long_search(engine, MIDDLEGAME);
    engine.send("quit");
    std::vector<std::string> rest = engine.read_all(HANG);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), "Tarsk: quit command. I am terminated.");
    for (const std::string& line : rest) EXPECT_NE(line.rfind("bestmove", 0), 0u) << line;
    EXPECT_EQ(engine.wait_exit(HANG), 1);
}

TEST_F(GoTranscript, IsreadyDuringASearchIsAnsweredWhileItGoesOn) {
    start_long_search(engine, MIDDLEGAME);
    engine.send("isready");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.read_until("readyok", lines, HANG));
    EXPECT_EQ(lines.back(), "readyok ");
    for (const std::string& line : lines) EXPECT_NE(line.rfind("bestmove", 0), 0u) << "the search ended: " << line;
    engine.send("stop");
    expect_legal(oracle, MIDDLEGAME, collect(engine));
}

TEST_F(GoTranscript, EndOfInputDuringASearchLetsItFinish) {
    engine.send(MIDDLEGAME);
    engine.send("go depth 10");  // long enough to poll, and so to meet the end of input
    engine.close_input();
    Reply reply = collect(engine);
    ASSERT_EQ(reply.info.size(), 10u);
    expect_legal(oracle, MIDDLEGAME, reply);
    EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
    EXPECT_TRUE(engine.read_all(HANG).empty());
    EXPECT_EQ(engine.wait_exit(HANG), 0);
}

TEST_F(GoTranscript, TimedSearchesEnd) {
    struct Case {
        const char* go_line;
        size_t iterations;  // 0: any number from 4 on
    } cases[] = {
        {"go movetime 300", 0},
        {"go wtime 3000 btime 3000 winc 100 binc 100", 0},
        {"go btime 3000", 4},  // only the opponent's clock: a negative budget
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go_line);
        Reply reply = go(engine, MIDDLEGAME, c.go_line);
        if (c.iterations)
            EXPECT_EQ(reply.info.size(), c.iterations);
        else
            EXPECT_GE(reply.info.size(), 4u);
        expect_legal(oracle, MIDDLEGAME, reply);
    }
}

TEST_F(GoTranscript, GoWithoutALimitIsFatal) {
    struct Case {
        const char* position;  // nullptr: none sent
        const char* go_line;
    } cases[] = {{STARTPOS, "go"}, {STARTPOS, "go depth 255"}, {nullptr, "go movestogo 5 winc 100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go_line);
        EngineProcess fresh(TARSK_ENGINE_PATH);
        if (c.position) fresh.send(c.position);
        fresh.send(c.go_line);
        fresh.send("isready");
        EXPECT_EQ(fresh.read_all(HANG), std::vector<std::string>{"Tarsk: illegal go command. I am terminated."});
        EXPECT_EQ(fresh.wait_exit(HANG), 1);
    }
}

TEST_F(GoTranscript, NoSearchAnswersTheNullMove) {
    struct Case {
        const char* position;  // nullptr: none sent
        const char* go_line;
    } cases[] = {
        {STARTPOS, "go depth 256"},
        {nullptr, "go depth 3"},
        {nullptr, "go infinite"},
        {"position fen xyz", "go wtime 1000 btime 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go_line);
        EngineProcess fresh(TARSK_ENGINE_PATH);
        if (c.position) fresh.send(c.position);
        fresh.send(c.go_line);
        Reply reply = collect(fresh);
        EXPECT_EQ(reply.bestmove, "a1a1");
        EXPECT_TRUE(reply.info.empty());
        fresh.close_input();
        EXPECT_EQ(fresh.wait_exit(HANG), 0);
    }
}

}  // namespace
