// The go command end to end: the real engine on pipes, every move judged by Stockfish.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "driver/command_queue.h"

#include "support/engine_faults.h"
#include "support/engine_process.h"
#include "support/stockfish_oracle.h"
#include "support/transcript.h"

namespace {

const char* const STARTPOS = "position startpos";
// Every piece a side can have, captures everywhere.
const char* const QUEENS = "position fen qqqqkqqq/rrbbnnqq/8/8/8/8/RRBBNNQQ/QQQQKQQQ w - - 0 1";
// The board of QUEENS with Black to move, so the timing cases load the move generation of each
// colour.
const char* const QUEENS_BLACK = "position fen qqqqkqqq/rrbbnnqq/8/8/8/8/RRBBNNQQ/QQQQKQQQ b - - 0 1";

// "info  depth D seldepth L score cp S nodes N nps R time T pv M M ... " with a cp score.
bool is_progress_line(const std::string& line, int depth) {
    // The double space after "info" belongs to the format, and the depth must be the one the
    // caller expects.
    std::string head = "info  depth " + std::to_string(depth) + " seldepth ";
    // The search for a further double space starts at index 5, the second blank after "info", so
    // that pair itself does not count. The prefix test comes first, so back() is never called on
    // an empty line.
    if (line.rfind(head, 0) != 0 || line.back() != ' ' || line.find("  ", 5) != std::string::npos) return false;
    std::vector<std::string> w = split_words(line.substr(head.size()));
    // Eleven fixed words come before the moves, so at least 12 words means a pv of one move or
    // more. The size test must stay first: it keeps the indexing below in range. A mate score
    // fails here, since w[2] has to be "cp".
    if (w.size() < 12 || !is_number(w[0]) || w[1] != "score" || w[2] != "cp" || !is_number(w[3], true) ||
        w[4] != "nodes" || !is_number(w[5]) || w[6] != "nps" || !is_number(w[7]) || w[8] != "time" ||
        !is_number(w[9]) || w[10] != "pv")
        return false;
    for (size_t i = 11; i < w.size(); ++i)
        if (!is_move(w[i])) return false;
    // With 14 words, 14 - 11 leaves three moves, and seldepth must read 3.
    return std::stoul(w[0]) == w.size() - 11;  // seldepth is the length of the line
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine process
// and oracle. Within a test the cases share that process, and an answer left unread would turn up
// in the next case.
class GoTranscript : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so without Stockfish these tests are
        // reported as skipped, not failed.
        if (!StockfishOracle::installed()) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
    }
    EngineProcess engine{TARSK_ENGINE_PATH};
    StockfishOracle oracle;
};

TEST_F(GoTranscript, DepthOneWritesOneProgressLineThenTheBestMove) {
    Reply reply = go(engine, STARTPOS, "go depth 1");
    // The lines include the bestmove, so two means one progress line and nothing else, not even a
    // currmove line.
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
    // Index d holds depth d + 1. As is_progress_line accepts only cp scores, this also requires
    // that no iteration here reports a mate.
    for (size_t d = 0; d < 5; ++d) EXPECT_TRUE(is_progress_line(reply.info[d], int(d + 1))) << reply.info[d];
    EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
    expect_legal(oracle, MIDDLEGAME, reply);
}

TEST_F(GoTranscript, MateInOneIsAnsweredAtOnce) {
    // The same mate for each colour. Both expect a positive "mate 1", so the score is seen from
    // the side to move, not from White.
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
    // Fills the engine's stored state from another position first; the cases below then run in the
    // same process.
    ASSERT_FALSE(go(engine, STARTPOS, "go depth 3").bestmove.empty());
    // A mated root has a mate score at depth 1, which ends the deepening after one iteration.
    // Stalemate scores a plain 0, so all three requested depths are reported.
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
        // No legal move exists, so the engine answers a1a1, its text for the empty move.
        EXPECT_EQ(reply.bestmove, "a1a1");
        ASSERT_EQ(reply.info.size(), c.iterations);
        for (const std::string& info : reply.info) {
            EXPECT_NE(info.find(c.score), std::string::npos) << info;
            EXPECT_TRUE(pv_of(info).empty()) << info;
        }
        EXPECT_EQ(first_fault_line(reply.lines), "");
    }
}

// A replayed move that leaves the mover's king attacked is refused, and the search starts from the
// position before it: a king the search could take would be answered by taking it.
TEST_F(GoTranscript, ReplayedMovesIntoCheckAreRefusedBeforeTheSearch) {
    struct Case {
        const char* line;
        const char* searched;  // the position the refusal leaves
    } cases[] = {
        {"position fen 4k3/8/8/8/8/8/8/4K2q w - - 0 1 moves e1f1", "position fen 4k3/8/8/8/8/8/8/4K2q w - - 0 1"},
        {"position startpos moves e2e4 f7f6 d1h5 e8f7", "position startpos moves e2e4 f7f6 d1h5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Reply reply = go(engine, c.line, "go depth 4");
        ASSERT_FALSE(reply.lines.empty());
        EXPECT_EQ(reply.lines[0], "WARNING ! moves error");
        reply.lines.erase(reply.lines.begin());
        EXPECT_EQ(reply.info.size(), 4u) << "no king to take, so no mate at once";
        expect_legal(oracle, c.searched, reply);
    }
}

// Waits until the search is well under way (several iterations written).
std::vector<std::string> start_long_search(EngineProcess& engine, const std::string& position) {
    engine.send(position);
    engine.send("go infinite");
    std::vector<std::string> lines;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The blank after the 4 keeps the prefix from matching depth 40 and the like.
    EXPECT_TRUE(engine.read_until("info  depth 4 ", lines, HANG));
    return lines;
}

// Only whole lines act during a search (trailing blanks and CR aside); the near misses are
// kept and run after the bestmove, as the command loop reads them.
TEST_F(GoTranscript, NearMissesOfQuitAndStopRunAfterTheBestMove) {
    start_long_search(engine, MIDDLEGAME);
    engine.send(" quit");
    engine.send("stop now");
    engine.send("ponderhit now");
    engine.send("stop");
    Reply reply = collect(engine);
    expect_legal(oracle, MIDDLEGAME, reply);
    std::string line;
    ASSERT_TRUE(engine.read_line(line, HANG));
    EXPECT_EQ(line, "UCI WARNING! Unknown command");
    expect_ready(engine);
    // A line that begins with "quit" is "quit" to the command loop: the process ends after the answer.
    start_long_search(engine, MIDDLEGAME);
    engine.send("quitting");
    engine.send("stop");
    expect_legal(oracle, MIDDLEGAME, collect(engine));
    EXPECT_TRUE(engine.read_all(HANG).empty());
    EXPECT_EQ(engine.wait_exit(HANG), 1);
}

// Scripts piped at once: every line read during a search runs after its bestmove, in order, so
// each go answers once, for its own position. "stop" and "isready" still act at once.
TEST_F(GoTranscript, LinesSentDuringASearchRunAfterItsAnswer) {
    struct Case {
        std::vector<std::string> script;
        std::vector<std::string> positions;  // of each go, in order
        size_t readyok_lines;
    };
    const std::string e2e4 = "position startpos moves e2e4";
    const std::string open_game = "position startpos moves e2e4 e7e5";
    const Case cases[] = {
        {{STARTPOS, "go depth 12", e2e4, "go depth 2"}, {STARTPOS, e2e4}, 0},
        {{open_game, "go depth 11", "ucinewgame", "setoption name Hash value 8", "isready", MIDDLEGAME,
          "go movetime 200", "setoption name MultiPV value 2", e2e4, "go depth 3", "isready", STARTPOS, "go depth 1"},
         {open_game, MIDDLEGAME, e2e4, STARTPOS},
         2},
        // The stop ends the running search; the go queued before it then runs to its own end.
        {{MIDDLEGAME, "go infinite", e2e4, "go depth 4", "stop"}, {MIDDLEGAME, e2e4}, 0},
        {{"setoption name Ponder value true", MIDDLEGAME, "go ponder wtime 1000 btime 1000", open_game, "go depth 3",
          "ponderhit"},
         {MIDDLEGAME, open_game},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script[1]);
        EngineProcess fresh(TARSK_ENGINE_PATH);
        std::string bytes;
        for (const std::string& line : c.script) bytes += line + "\n";
        fresh.send_raw(bytes);
        size_t readyok = 0;
        for (const std::string& position : c.positions) {
            Reply reply = collect(fresh);
            expect_legal(oracle, position, reply);
            readyok += size_t(std::count(reply.lines.begin(), reply.lines.end(), "readyok "));
        }
        fresh.close_input();
        std::vector<std::string> rest = fresh.read_all(HANG);
        for (const std::string& line : rest) EXPECT_NE(line.rfind("bestmove", 0), 0u) << "one answer too many";
        readyok += size_t(std::count(rest.begin(), rest.end(), "readyok "));
        EXPECT_EQ(readyok, c.readyok_lines);
        EXPECT_EQ(fresh.wait_exit(HANG), 0);
    }
}

// The store is bounded by lines and by bytes: past either, a line is dropped, never a crash.
// An over-long line ends the command loop where it stands, as it does between searches.
TEST_F(GoTranscript, LinesPastTheQueueBoundAreDropped) {
    struct Case {
        size_t lines;
        size_t length;
        size_t kept;
    } cases[] = {
        {QUEUED_LINES_MAX + 1000, 1, QUEUED_LINES_MAX},
        {100, LINE_LIMIT, QUEUE_BYTES / (LINE_LIMIT + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        EngineProcess fresh(TARSK_ENGINE_PATH);
        start_long_search(fresh, MIDDLEGAME);
        const std::string unknown(c.length, 'x');
        for (size_t i = 0; i < c.lines; ++i) fresh.send(unknown);
        fresh.send("stop");
        expect_legal(oracle, MIDDLEGAME, collect(fresh));
        fresh.send("isready");
        std::vector<std::string> lines;
        ASSERT_TRUE(fresh.read_until("readyok", lines, HANG));
        EXPECT_EQ(lines.size(), c.kept + 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "UCI WARNING! Unknown command"), ptrdiff_t(c.kept));
    }
    start_long_search(engine, MIDDLEGAME);
    engine.send("isready");
    engine.send(std::string(LINE_LIMIT + 1, 'x'));
    engine.send("uci");
    engine.send("stop");
    engine.send("isready");
    Reply reply = collect(engine);
    expect_legal(oracle, MIDDLEGAME, reply);
    EXPECT_EQ(std::count(reply.lines.begin(), reply.lines.end(), "readyok "), 1);
    EXPECT_TRUE(engine.read_all(HANG).empty());
    EXPECT_EQ(engine.wait_exit(HANG), 0);
}

TEST_F(GoTranscript, QuitDuringASearchEndsWithStatusOneAndNoBestMove) {
    for (const char* quit : {"quit\n", "quit\r\n", "quit \t\r\n"}) {
        SCOPED_TRACE(quit);
        // Each quit ends its process, so every spelling needs a new one. send_raw is used because
        // the line ending is part of the case.
        EngineProcess fresh(TARSK_ENGINE_PATH);
        start_long_search(fresh, MIDDLEGAME);
        fresh.send_raw(quit);
        expect_quit_during_search(fresh);
    }
}

TEST_F(GoTranscript, IsreadyDuringASearchIsAnsweredWhileItGoesOn) {
    start_long_search(engine, MIDDLEGAME);
    engine.send("isready");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.read_until("readyok", lines, HANG));
    EXPECT_EQ(lines.back(), "readyok ");
    // Stop has not been sent yet, so a bestmove among these lines would mean that isready had cut
    // the search short.
    for (const std::string& line : lines) EXPECT_NE(line.rfind("bestmove", 0), 0u) << "the search ended: " << line;
    engine.send("stop");
    expect_legal(oracle, MIDDLEGAME, collect(engine));
}

TEST_F(GoTranscript, EndOfInputDuringASearchLetsItFinish) {
    engine.send(MIDDLEGAME);
    engine.send("go depth 10");  // long enough to poll, and so to meet the end of input
    engine.close_input();
    Reply reply = collect(engine);
    // All ten iterations must be there: the closed input neither stops the search nor shortens it,
    // and the process exits only after the answer.
    ASSERT_EQ(reply.info.size(), 10u);
    expect_legal(oracle, MIDDLEGAME, reply);
    EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
    EXPECT_TRUE(engine.read_all(HANG).empty());
    EXPECT_EQ(engine.wait_exit(HANG), 0);
}

TEST_F(GoTranscript, TimedSearchesEnd) {
    // White is to move in MIDDLEGAME, so btime alone gives the mover no clock. That case must stop
    // after exactly 4 iterations, while the two with a real budget must reach at least 4.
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
        if (c.iterations) EXPECT_EQ(reply.info.size(), c.iterations);
        else EXPECT_GE(reply.info.size(), 4u);
        expect_legal(oracle, MIDDLEGAME, reply);
    }
}

// Every go without a known limit searches until "stop"; the process lives on.
// Wall time from the go line to the bestmove, only loosely bounded: a loaded machine adds
// its delays, and scripts/time_limits.sh has the exact figures.
TEST_F(GoTranscript, TimedSearchesAnswerWithinTheirLimits) {
    // Only the mover's clock counts: Black moves in QUEENS_BLACK, so btime 400 allows 200 ms,
    // whatever wtime says. The increments are larger than the clocks to show that time not yet
    // received is not spent: 300 ms left with winc 5000 still allows only 150.
    struct Case {
        const char* position;
        const char* go_line;
        double allowed_ms;  // the movetime, or half of the own clock
    } cases[] = {
        {MIDDLEGAME, "go movetime 1000", 1000},
        {QUEENS, "go movetime 300", 300},
        {QUEENS_BLACK, "go movetime 300", 300},
        {MIDDLEGAME, "go wtime 300 btime 300 winc 5000 binc 5000", 150},
        {QUEENS, "go wtime 100 btime 100 winc 3000 binc 3000", 50},
        {QUEENS_BLACK, "go wtime 60000 btime 400 winc 0 binc 8000", 200},
        {MIDDLEGAME, "go wtime 0 btime 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.go_line);
        engine.send(c.position);
        // Waiting for readyok means the position has been read before the clock starts, so only
        // the go command is timed.
        expect_ready(engine);
        auto start = std::chrono::steady_clock::now();
        engine.send(c.go_line);
        Reply reply = collect(engine);
        double used = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Half as much again plus a fixed 250 ms: movetime 1000 may take up to 1750 ms, and an
        // empty clock up to 250.
        EXPECT_LT(used, c.allowed_ms * 1.5 + 250);
        expect_legal(oracle, c.position, reply);
    }
}

// A Move Overhead above what the clock or movetime leaves: a legal answer at once, also after a ponderhit.
TEST_F(GoTranscript, MoveOverheadAboveTheLimitAnswersAtOnce) {
    engine.send("setoption name Move Overhead value 5000");
    for (const char* go_line :
         {"go movetime 3000", "go wtime 4000 btime 4000 winc 100 binc 100", "go ponder movetime 3000"}) {
        SCOPED_TRACE(go_line);
        engine.send(MIDDLEGAME);
        expect_ready(engine);
        auto start = std::chrono::steady_clock::now();
        engine.send(go_line);
        if (std::string(go_line).find("ponder") != std::string::npos) {
            std::vector<std::string> lines;
            ASSERT_TRUE(engine.read_until("info  depth 3 ", lines, HANG));
            start = std::chrono::steady_clock::now();
            engine.send("ponderhit");
        }
        Reply reply = collect(engine);
        double used = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(used, 250);
        expect_legal(oracle, MIDDLEGAME, reply);
    }
}

TEST_F(GoTranscript, GoWithoutALimitSearchesUntilStop) {
    // Depth 255 is still accepted and in practice never reached, whereas 256 starts no search at
    // all (see NoSearchAnswersTheNullMove). An increment without a clock, a negative movetime and
    // mate 0 set no limit.
    for (const char* go_line : {"go", "go ponder", "go searchmoves e2e4 d2d4", "go fast please", "go depth 255",
                                "go movestogo 5 winc 100 binc 100", "go movetime -1", "go mate 0"}) {
        SCOPED_TRACE(go_line);
        engine.send(STARTPOS);
        engine.send(go_line);
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.read_until("info  depth 3 ", lines, HANG));
        engine.send("stop");
        // The lines already read are handed on, so the reply covers the search from its go line
        // and its last progress line can be compared with the bestmove.
        Reply reply = collect(engine, lines);
        expect_legal(oracle, STARTPOS, reply);
        EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
        expect_ready(engine);
    }
}

// A mate (or depth 50) ends an infinite search, but its answer waits for "stop".
TEST_F(GoTranscript, InfiniteSearchAnswersOnlyAfterStop) {
    const std::string mate_in_one = "position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1";
    for (const char* go_line : {"go infinite", "go"}) {
        SCOPED_TRACE(go_line);
        engine.send(mate_in_one);
        engine.send(go_line);
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.read_until("info  depth 1 ", lines, HANG));
        std::string line;
        // Depth 1 already finds the mate, so the search has nothing left to do; half a second of
        // silence shows that it holds back its answer.
        EXPECT_FALSE(engine.read_line(line, 0.5)) << "answered before stop: " << line;
        engine.send("isready");
        // The very next line must be readyok: the waiting engine still reads its input, and no
        // late bestmove comes first.
        ASSERT_TRUE(engine.read_line(line, HANG));
        EXPECT_EQ(line, "readyok ");
        engine.send("stop");
        ASSERT_TRUE(engine.read_line(line, HANG));
        EXPECT_EQ(line, "bestmove a1a8");
    }
}

TEST_F(GoTranscript, NodeLimitEndsTheSearchWithinItsCount) {
    struct Case {
        const char* position;
        uint64_t nodes;
    } cases[] = {{STARTPOS, 1000}, {STARTPOS, 20000}, {MIDDLEGAME, 20000}, {MIDDLEGAME, 300000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + std::to_string(c.nodes));
        Reply reply = go(engine, c.position, "go nodes " + std::to_string(c.nodes));
        expect_legal(oracle, c.position, reply);
        // Even 1000 nodes must suffice for one finished iteration, so that there is a line to
        // answer from.
        ASSERT_FALSE(reply.info.empty());
        // Checking the last line is enough, because the node count grows from one progress line to
        // the next.
        EXPECT_LE(field_of(reply.info.back(), "nodes"), c.nodes) << reply.info.back();
        EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
        expect_ready(engine);
    }
}

// After `move`, every reply allows a mate at once.
bool forces_mate_in_two(StockfishOracle& oracle, const std::string& position, const std::string& move) {
    std::string after = with_moves(position, {move});
    std::vector<std::string> replies = oracle.legal_moves(after);
    // With no reply left the move has either mated or stalemated, and only check tells the two
    // apart. A move that mates at once therefore passes as well.
    if (replies.empty()) return oracle.board(after).in_check;
    for (const std::string& reply : replies) {
        bool mates = false;
        std::string here = with_moves(after, {reply});
        // Tries each second move until one leaves the opponent without a move and in check. Every
        // step asks the oracle, so the cost grows with the product of the move counts; the
        // positions used here have few men.
        for (const std::string& next : oracle.legal_moves(here)) {
            std::string end = with_moves(here, {next});
            if (oracle.legal_moves(end).empty() && oracle.board(end).in_check) {
                mates = true;
                break;
            }
        }
        // One reply that escapes the mate is enough to refute the move.
        if (!mates) return false;
    }
    return true;
}

TEST_F(GoTranscript, MateSearchReportsTheMateAndStops) {
    for (const char* position :
         {"position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", "position fen 1r4k1/r7/8/8/8/8/8/7K b - - 0 1"}) {
        SCOPED_TRACE(position);
        Reply reply = go(engine, position, "go mate 2");
        expect_legal(oracle, position, reply);
        ASSERT_FALSE(reply.info.empty());
        EXPECT_NE(reply.info.back().find(" score mate 2 "), std::string::npos) << reply.info.back();
        EXPECT_LE(reply.info.size(), 4u) << "mate 2 searches 4 plies at most";
        // The oracle proves the mate instead of comparing with a fixed move, so any first move
        // that forces it is accepted.
        EXPECT_TRUE(forces_mate_in_two(oracle, position, reply.bestmove)) << reply.bestmove;
        expect_ready(engine);
    }
}

// currmovenumber counts up by one within each depth: a stopped root announces nothing more.
std::string currmove_fault(const std::vector<std::string>& lines) {
    std::string depth;
    uint64_t number = 0;
    for (const std::string& line : lines) {
        if (line.rfind("info currmove ", 0) != 0) continue;
        std::vector<std::string> d = words_of_field(line, "depth");
        if (d.empty()) return "no depth: " + line;
        // A new depth restarts the count, so its first line must carry number 1. Numbers 1, 2 at
        // depth 3 and then 1 at depth 4 are in order; 1, 3 within one depth is a fault, and so is
        // a repeated number.
        if (d[0] != depth) depth = d[0], number = 0;
        if (field_of(line, "currmovenumber") != ++number) return "out of turn: " + line;
    }
    return "";
}

TEST_F(GoTranscript, StopAtAnyMomentWritesNothingButTheBestMove) {
    // The moments range from before any output to the middle of an iteration. With nullptr the
    // count is 0, so the waiting loop never runs and the null pointer is never passed on.
    struct Case {
        const char* wait_for;  // nullptr: stop at once
        int count;
    } cases[] = {{nullptr, 0},           {"info  depth 1 ", 1}, {"info  depth 4 ", 1},
                 {"info  depth 10 ", 1}, {"info currmove ", 1}, {"info currmove ", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait_for ? c.wait_for : "at once");
        engine.send(MIDDLEGAME);
        engine.send("go infinite");
        std::vector<std::string> lines;
        for (int i = 0; i < c.count; ++i) ASSERT_TRUE(engine.read_until(c.wait_for, lines, HANG));
        engine.send("stop");
        Reply reply = collect(engine, lines);
        expect_legal(oracle, MIDDLEGAME, reply);
        EXPECT_EQ(currmove_fault(reply.lines), "");
        // A stop sent at once may arrive before the first iteration is finished; then there is no
        // line to compare, and only the legality of the move is checked.
        if (!reply.info.empty()) {
            EXPECT_EQ(reply.bestmove, pv_of(reply.info.back())[0]);
        }
        expect_ready(engine);
    }
}

TEST_F(GoTranscript, ProgressLinesCountFromTheGoLine) {
    Reply reply = go(engine, MIDDLEGAME, "go depth 9");
    ASSERT_EQ(reply.info.size(), 9u);
    uint64_t nodes = 0, time = 0;
    for (size_t d = 0; d < reply.info.size(); ++d) {
        const std::string& info = reply.info[d];
        EXPECT_TRUE(is_progress_line(info, int(d + 1))) << info;
        uint64_t n = field_of(info, "nodes"), t = field_of(info, "time"), nps = field_of(info, "nps");
        // Strictly more each time: the nodes are counted from the go line and do not restart with
        // each iteration.
        EXPECT_GT(n, nodes) << info;
        EXPECT_GE(t, time) << info;
        EXPECT_GE(t, 10u) << info;
        // nps is nodes over the untruncated time: between the two truncations of it
        EXPECT_LE(nps, n * 1000 / t) << info;
        // For example, 50000 nodes in 20.6 ms show time 20 and nps 2427184, which lies between
        // 50000000 / 21 = 2380952 and 50000000 / 20 = 2500000. The + 1 allows for nps itself being
        // cut to a whole number.
        EXPECT_GE(nps + 1, n * 1000 / (t + 1)) << info;
        nodes = n, time = t;
    }
    expect_legal(oracle, MIDDLEGAME, reply);
}

TEST_F(GoTranscript, NoSearchAnswersTheNullMove) {
    struct Case {
        const char* position;  // nullptr: none sent
        const char* go_line;
    } cases[] = {
        {STARTPOS, "go depth 256"},
        {nullptr, "go depth 3"},
        {nullptr, "go"},
        {nullptr, "go infinite"},
        {"position fen xyz", "go wtime 1000 btime 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go_line);
        // A new process each time, so that no position from an earlier case is left to search.
        // Even "go infinite" must then answer without waiting for stop.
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

// Lines as a Windows GUI writes them: CR LF, sometimes padded.
TEST_F(GoTranscript, CarriageReturnsAndTrailingBlanksAreNoPartOfACommand) {
    const std::string position = "position startpos moves e2e4";
    engine.send_raw(position + " \r\n");
    engine.send_raw("go depth 3\r\n");
    Reply reply = collect(engine);
    expect_legal(oracle, position, reply);  // a Black move: e2e4 was played
    engine.send_raw("isready\t\r\n");
    std::string line;
    ASSERT_TRUE(engine.read_line(line, HANG));
    EXPECT_EQ(line, "readyok ");
    engine.send_raw("go infinite\r\n");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.read_until("info  depth 2 ", lines, HANG));
    engine.send_raw("stop\r\n");
    expect_legal(oracle, position, collect(engine, lines));
    engine.send_raw("quit\r\n");
    EXPECT_TRUE(engine.read_all(HANG).empty());
    // Status 1 belongs to quit itself, whether or not a search is running; the end of input gives
    // 0.
    EXPECT_EQ(engine.wait_exit(HANG), 1);
}

// Positions no game reaches are refused like unreadable ones: no search until the next position.
TEST_F(GoTranscript, ImpossiblePositionsAreRefused) {
    for (const char* fen : {
             "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/K6k w - - 0 1",            // Black in check, White to move
             "4k3/8/8/8/8/8/4q3/4K3 b - - 0 1",                             // White in check, Black to move
             "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // 17 men
             "4k3/8/8/8/P7/8/PPPPPPPP/4K3 w - - 0 1",                       // 9 pawns
             "4k3/8/8/8/8/8/PPPPPPPP/3QKQ2 w - - 0 1",                      // a queen more than the pawns missing
             "nnn1k3/pppppppp/8/8/8/8/8/4K3 b - - 0 1",                     // a knight more
         }) {
        SCOPED_TRACE(fen);
        // A good position is set first, so the refused one must also clear it; otherwise go would
        // search the start position and answer a real move.
        engine.send(STARTPOS);
        engine.send(std::string("position fen ") + fen);
        engine.send("go depth 3");
        Reply reply = collect(engine);
        EXPECT_EQ(reply.lines, (std::vector<std::string>{"WARNING ! fen error", "bestmove a1a1"}));
    }
    // QUEENS has nine queens and no pawns: eight extra queens for eight missing pawns, exactly at
    // the limit that the refused positions exceed.
    Reply reply = go(engine, QUEENS, "go movetime 200");  // the most a side can have is still a position
    expect_legal(oracle, QUEENS, reply);
}

}  // namespace
