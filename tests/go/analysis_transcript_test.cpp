// MultiPV, pondering and searchmoves end to end: the real engine on pipes, Stockfish as judge.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "support/engine_faults.h"
#include "support/engine_process.h"
#include "support/stockfish_oracle.h"
#include "support/transcript.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const STARTPOS = "position startpos";
const char* const MIDDLEGAME_BLACK = "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 b - - 1 8";
// The rook mates on a8 because Black's own pawns on f7, g7 and h7 shut the king in.
const char* const MATE_IN_ONE = "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";

// Each test gets its own engine process, so options set in one test do not reach the next, though
// they do persist between the cases inside a test. Skipping in SetUp keeps the test body from
// running without a judge.
class AnalysisTranscript : public testing::Test {
protected:
    void SetUp() override {
        if (!StockfishOracle::installed()) GTEST_SKIP() << "no Stockfish at " << STOCKFISH_PATH;
    }
    EngineProcess engine{TARSK_ENGINE_PATH};
    StockfishOracle oracle;
};

// Uses the steady clock, so an adjustment of the system time during a test cannot distort the
// measurement.
double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The progress lines of one search grouped by depth: "info  depth D multipv K seldepth ...".
struct Iteration {
    // The three vectors run in parallel: entry k of each belongs to the k-th line printed for this
    // depth.
    std::vector<std::string> lines;
    std::vector<int> cp;  // each line's score
    std::vector<std::string> first_moves;
};

// Depth D lands in entry D - 1, whatever the order of the lines. A depth that was never reported
// stays as an entry with no lines, which the callers notice by its line count. Lines without a
// depth, for which field_of gives UINT64_MAX, are left out.
std::vector<Iteration> iterations_of(const Reply& reply) {
    std::vector<Iteration> result;
    for (const std::string& info : reply.info) {
        uint64_t depth = field_of(info, "depth");
        if (depth == UINT64_MAX || depth == 0) continue;
        if (result.size() < depth) result.resize(depth);
        // Taken only after the resize, which may move the elements and leave an earlier reference
        // dangling.
        Iteration& it = result[depth - 1];
        it.lines.push_back(info);
        std::vector<std::string> cp = words_of_field(info, "cp");
        // A line without a cp score still adds an entry, here 0, so that the vectors keep equal
        // lengths; a missing pv adds an empty string for the same reason.
        it.cp.push_back(cp.empty() ? 0 : std::stoi(cp[0]));
        std::vector<std::string> pv = pv_of(info);
        it.first_moves.push_back(pv.empty() ? "" : pv[0]);
    }
    return result;
}

// Every iteration has `lines` lines numbered 1.., right after the depth, best first, with distinct
// first moves that Stockfish finds legal; the bestmove is line 1's.
void expect_lines(StockfishOracle& oracle, const std::string& position, const Reply& reply, size_t depth,
                  size_t lines) {
    expect_legal(oracle, position, reply);
    std::vector<Iteration> iterations = iterations_of(reply);
    // The size checks are ASSERTs because the indexing below depends on them. They leave only this
    // helper, so the calling test goes on with its next case.
    ASSERT_EQ(iterations.size(), depth);
    for (size_t d = 0; d < depth; ++d) {
        const Iteration& it = iterations[d];
        ASSERT_EQ(it.lines.size(), lines) << "depth " << d + 1;
        for (size_t k = 0; k < lines; ++k) {
            std::string head =
                "info  depth " + std::to_string(d + 1) + " multipv " + std::to_string(k + 1) + " seldepth ";
            // Searching backwards from position 0 can only match at the very start, so this is a
            // prefix test. The two spaces after "info" are part of the expected text.
            EXPECT_EQ(it.lines[k].rfind(head, 0), 0u) << it.lines[k];
            EXPECT_TRUE(oracle.is_legal(position, it.first_moves[k])) << it.lines[k];
            if (k > 0) {
                // Equal scores are allowed, so the order among tied lines is left open.
                EXPECT_LE(it.cp[k], it.cp[k - 1]) << "not best first:\n" << it.lines[k - 1] << "\n" << it.lines[k];
            }
        }
        std::set<std::string> distinct(it.first_moves.begin(), it.first_moves.end());
        EXPECT_EQ(distinct.size(), lines) << "depth " << d + 1;
    }
    EXPECT_EQ(reply.bestmove, iterations.back().first_moves[0]);
}

// The number of lines is the smaller of the MultiPV value and the moves available. With MultiPV 3,
// the lone king on a1 has a2, b1 and b2 and gives three lines, the king that must take the rook on
// b2 gives one, and two searchmoves give two.
TEST_F(AnalysisTranscript, MultiPVReportsDistinctLinesBestFirst) {
    struct Case {
        const char* position;
        const char* go_line;
        size_t depth;
        size_t lines;
    } cases[] = {
        {STARTPOS, "go depth 6", 6, 3},
        {MIDDLEGAME_BLACK, "go depth 6", 6, 3},
        {"position fen 7k/8/8/8/8/8/8/K7 w - - 0 1", "go depth 4", 4, 3},    // three king moves only
        {"position fen 7k/8/8/8/8/8/1r6/K7 w - - 0 1", "go depth 3", 3, 1},  // one legal move
        {STARTPOS, "go searchmoves e2e4 d2d4 depth 4", 4, 2},
    };
    engine.send("setoption name MultiPV value 3");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.go_line);
        expect_lines(oracle, c.position, go(engine, c.position, c.go_line), c.depth, c.lines);
    }
    // Sixteen lines asked, three moves there.
    engine.send("setoption name MultiPV value 16");
    const std::string kings = "position fen 7k/8/8/8/8/8/8/K7 w - - 0 1";
    Reply reply = go(engine, kings, "go depth 4");
    expect_lines(oracle, kings, reply, 4, 3);
    std::vector<std::string> legal = oracle.legal_moves(kings);
    std::vector<std::string> first = iterations_of(reply).back().first_moves;
    // Compared as sets, because the engine orders the lines by score and Stockfish lists the moves
    // in its own order.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), std::set<std::string>(legal.begin(), legal.end()));
}

TEST_F(AnalysisTranscript, MultiPVStoppedAnswersTheLastCompletedIteration) {
    engine.send("setoption name MultiPV value 4");
    engine.send(MIDDLEGAME);
    engine.send("go infinite");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.read_until("info  depth 6 multipv 2 ", lines, HANG));
    engine.send("stop");
    // The lines already read are handed on, so the reply covers the whole search and not just what
    // follows the stop.
    Reply reply = collect(engine, lines);
    expect_legal(oracle, MIDDLEGAME, reply);
    std::vector<Iteration> iterations = iterations_of(reply);
    // The last iteration written in full; the bestmove is its line 1.
    size_t complete = iterations.size();
    while (complete > 0 && iterations[complete - 1].lines.size() < 4) --complete;
    ASSERT_GE(complete, 5u);
    EXPECT_EQ(reply.bestmove, iterations[complete - 1].first_moves[0]);
}

// A progress line with its clock fields taken out: they differ from run to run.
std::string without_timing(const std::string& line) {
    // Cuts from " nps " up to " pv ": "nodes 20 nps 2000 time 10 pv e2e4" becomes "nodes 20 pv
    // e2e4". Node counts stay in, so runs must agree on them too. A line lacking either marker is
    // returned whole, as substr would throw on npos.
    size_t nps = line.find(" nps ");
    size_t pv = line.find(" pv ");
    return nps == std::string::npos || pv == std::string::npos ? line : line.substr(0, nps) + line.substr(pv);
}

// Options left at or returned to their defaults must not alter the output. Each variant runs in a
// new process, so nothing learned in an earlier search can change the node counts.
TEST_F(AnalysisTranscript, DefaultsWriteExactlyWhatTheEngineWroteWithoutTheOptions) {
    std::vector<std::vector<std::string>> option_lines = {
        {},
        {"setoption name MultiPV value 1"},
        {"setoption name MultiPV value 3", "setoption name MultiPV value 1"},
        {"setoption name Ponder value true", "setoption name Ponder value false"},
    };
    std::vector<std::string> reference;
    for (const std::vector<std::string>& options : option_lines) {
        SCOPED_TRACE(options.empty() ? "no option" : options.back());
        EngineProcess fresh(TARSK_ENGINE_PATH);
        for (const std::string& line : options) fresh.send(line);
        Reply reply = go(fresh, MIDDLEGAME, "go depth 7");
        expect_legal(oracle, MIDDLEGAME, reply);
        ASSERT_EQ(reply.info.size(), 7u);
        EXPECT_EQ(reply.lines.back(), "bestmove " + reply.bestmove);
        std::vector<std::string> lines;
        for (const std::string& line : reply.lines) {
            EXPECT_EQ(line.find("multipv"), std::string::npos) << line;
            lines.push_back(without_timing(line));
        }
        // The first variant, with no option set, becomes the reference for the other three. It
        // cannot be empty, since seven progress lines were required above.
        if (reference.empty()) reference = lines;
        EXPECT_EQ(lines, reference);
    }
}

TEST_F(AnalysisTranscript, PonderOnNamesTheExpectedReply) {
    engine.send("setoption name Ponder value true");
    Reply reply = go(engine, MIDDLEGAME, "go depth 5");
    expect_legal(oracle, MIDDLEGAME, reply);
    std::vector<std::string> pv = pv_of(reply.info.back());
    ASSERT_GE(pv.size(), 2u);
    EXPECT_EQ(reply.bestmove, pv[0]);
    EXPECT_EQ(reply.ponder, pv[1]);
    // The expected reply is the opponent's move, so it is judged in the position after the
    // bestmove.
    EXPECT_TRUE(oracle.is_legal(with_moves(MIDDLEGAME, {reply.bestmove}), reply.ponder));
    // A mate in one has no reply to expect.
    reply = go(engine, MATE_IN_ONE, "go depth 3");
    // The whole line is compared, so a ponder part after the move would fail.
    EXPECT_EQ(reply.lines.back(), "bestmove a1a8");
}

// True when no bestmove has come within `ms`; the lines read are kept.
bool no_answer_for(EngineProcess& engine, int ms, std::vector<std::string>& lines) {
    Clock::time_point start = Clock::now();
    std::string line;
    // The short read timeout lets the loop look at the clock again even when the engine is silent.
    while (ms_since(start) < ms) {
        if (!engine.read_line(line, 0.01)) continue;
        lines.push_back(line);
        // The bestmove has already been stored, so on failure the caller can print it as the last
        // line.
        if (line.rfind("bestmove", 0) == 0) return false;
    }
    return true;
}

// Reaching a limit or finding a mate while pondering must not produce an answer before ponderhit
// or stop. With a clock, the allowance is half of the mover's time: 1000 of White's 2000 ms and
// 400 of Black's 800. A search that is already done, or is stopped, is allowed 0, which the
// tolerance below turns into 250 ms.
TEST_F(AnalysisTranscript, PonderWaitsForPonderhitOrStop) {
    struct Case {
        const char* position;
        const char* go_line;
        const char* end;    // "ponderhit" or "stop"
        double allowed_ms;  // after the end command: the go line's limit, counted from the ponderhit
    } cases[] = {
        {MIDDLEGAME, "go ponder wtime 2000 btime 2000", "ponderhit", 1000},
        {MIDDLEGAME_BLACK, "go ponder wtime 60000 btime 800 winc 100 binc 100", "ponderhit", 400},
        {MIDDLEGAME, "go ponder movetime 300", "ponderhit", 300},
        {MIDDLEGAME, "go ponder depth 3", "ponderhit", 0},         // done long before: answers at once
        {MATE_IN_ONE, "go ponder movetime 5000", "ponderhit", 0},  // the mate ends the search, not the wait
        {MIDDLEGAME, "go ponder wtime 2000 btime 2000", "stop", 0},
        {MIDDLEGAME, "go ponder", "stop", 0},
        {MATE_IN_ONE, "go ponder depth 4", "stop", 0},
    };
    engine.send("setoption name Ponder value true");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.go_line + " then " + c.end);
        engine.send(c.position);
        engine.send(c.go_line);
        std::vector<std::string> lines;
        // Past every limit of the go line: still no answer, and isready is served.
        ASSERT_TRUE(no_answer_for(engine, 700, lines)) << lines.back();
        engine.send("isready");
        ASSERT_TRUE(engine.read_until("readyok", lines, HANG));
        EXPECT_EQ(lines.back(), "readyok ");
        // Looks through the lines once more, because those read while waiting for readyok did not
        // pass through no_answer_for.
        for (const std::string& line : lines) ASSERT_NE(line.rfind("bestmove", 0), 0u) << line;
        // Started before the command is sent, so the measured time includes its delivery.
        Clock::time_point start = Clock::now();
        engine.send(c.end);
        Reply reply = collect(engine, lines);
        // Loose: a loaded machine adds its delays; the limits' precision is the time-limit script's.
        EXPECT_LT(ms_since(start), c.allowed_ms * 1.5 + 250);
        expect_legal(oracle, c.position, reply);
        if (!reply.info.empty()) {
            std::vector<std::string> pv = pv_of(reply.info.back());
            // A pv of a single move names no reply, so there is nothing to compare the ponder move
            // with.
            if (pv.size() > 1) {
                EXPECT_EQ(reply.ponder, pv[1]);
            }
        }
        if (!reply.ponder.empty()) {
            EXPECT_TRUE(oracle.is_legal(with_moves(c.position, {reply.bestmove}), reply.ponder)) << reply.ponder;
        }
        expect_ready(engine);
    }
}

// Pondering is a gift of time: after the ponderhit the answer comes within the go line's
// budget counted from the hit, however deep the iteration that pondering started.
TEST_F(AnalysisTranscript, PonderhitAnswersWithinTheBudgetCountedFromIt) {
    const std::string ruy_lopez = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6";
    struct Case {
        const char* go_line;
        int ponder_ms;
        double budget_ms;  // (own clock / 57 + increment / 5) / 3, 6 plies played
    } cases[] = {
        {"go ponder wtime 60000 btime 60000 winc 1000 binc 1000", 1000, 418},
        {"go ponder wtime 300000 btime 300000 winc 2000 binc 2000", 3000, 1888},
    };
    engine.send("setoption name Ponder value true");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go_line);
        engine.send(ruy_lopez);
        engine.send(c.go_line);
        std::vector<std::string> lines;
        ASSERT_TRUE(no_answer_for(engine, c.ponder_ms, lines)) << lines.back();
        Clock::time_point start = Clock::now();
        engine.send("ponderhit");
        Reply reply = collect(engine, lines);
        // Loose, for a loaded machine; scripts/ponder_time.py measures it.
        EXPECT_LT(ms_since(start), c.budget_ms * 1.5 + 250);
        expect_legal(oracle, ruy_lopez, reply);
    }
}

// Covers both states of a pondering engine: the clock search is still running when quit arrives,
// while the depth 2 search has reached its limit and has only the wait left.
TEST_F(AnalysisTranscript, QuitWhilePonderingEndsWithoutABestMove) {
    for (const char* go_line : {"go ponder wtime 2000 btime 2000", "go ponder depth 2"}) {
        SCOPED_TRACE(go_line);
        EngineProcess fresh(TARSK_ENGINE_PATH);
        fresh.send("setoption name Ponder value true");
        fresh.send(MIDDLEGAME);
        fresh.send(go_line);
        std::vector<std::string> lines;
        // Waiting for depth 2 makes sure that quit meets a search that has really started.
        ASSERT_TRUE(fresh.read_until("info  depth 2 ", lines, HANG));
        fresh.send("quit");
        expect_quit_during_search(fresh);
    }
}

// End of input while pondering or searching without a limit: no ponderhit or stop can come any
// more, so it answers and ends with status 0 instead of searching on for ever.
TEST_F(AnalysisTranscript, EndOfInputWhilePonderingOrSearchingWithoutALimitAnswers) {
    for (const char* go_line :
         {"go ponder depth 3", "go ponder", "go infinite", "go", "go infinite searchmoves a2a3"}) {
        SCOPED_TRACE(go_line);
        EngineProcess fresh(TARSK_ENGINE_PATH);
        fresh.send(MIDDLEGAME);
        fresh.send(go_line);
        fresh.close_input();
        Reply reply = collect(fresh);
        expect_legal(oracle, MIDDLEGAME, reply);
        EXPECT_TRUE(fresh.read_all(HANG).empty());
        EXPECT_EQ(fresh.wait_exit(HANG), 0);
    }
}

// Illegal or unreadable moves in the list are dropped and the rest are searched. If none remain,
// the engine answers a1a1 at once and does not fall back to all moves, even when the list was
// empty. The list may stand before or after the other keywords, and a7a8n must stay a knight
// promotion.
TEST_F(AnalysisTranscript, SearchmovesSearchesOnlyTheNamedLegalMoves) {
    // Moving the bishop to d3 would open the e-file to the rook on e7, so e2d3 looks like a bishop
    // move but is illegal.
    const char* const PINNED = "position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1";  // the bishop may not move
    const char* const PROMOTION = "position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1";
    struct Case {
        const char* position;
        const char* go_line;
        std::set<std::string> allowed;  // {"a1a1"}: nothing left to search
    } cases[] = {
        {STARTPOS, "go searchmoves e2e4 depth 4", {"e2e4"}},
        {STARTPOS, "go searchmoves e2e4 d2d4 depth 4", {"e2e4", "d2d4"}},
        {STARTPOS, "go depth 4 searchmoves h2h3 a2a3", {"h2h3", "a2a3"}},
        {STARTPOS, "go searchmoves e2e5 g1f3 nodes 5000", {"g1f3"}},
        {STARTPOS, "go searchmoves b1c3 movetime 200", {"b1c3"}},
        {PROMOTION, "go searchmoves a7a8n a1b1 depth 3", {"a7a8n", "a1b1"}},
        {PINNED, "go searchmoves e2d3 e1d1 depth 3", {"e1d1"}},
        {PINNED, "go searchmoves e2d3 depth 3", {"a1a1"}},
        {STARTPOS, "go searchmoves e2e5 a1a2 xyz depth 3", {"a1a1"}},
        {STARTPOS, "go searchmoves depth 3", {"a1a1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.go_line);
        Reply reply = go(engine, c.position, c.go_line);
        EXPECT_EQ(c.allowed.count(reply.bestmove), 1u) << reply.bestmove;
        // With nothing to search, the bestmove must be the only line written. The legality check
        // is left to the other branch, since a1a1 is not a legal move.
        if (c.allowed.count("a1a1")) {
            EXPECT_TRUE(reply.info.empty());
            EXPECT_EQ(reply.lines.size(), 1u);
        } else {
            expect_legal(oracle, c.position, reply);
            ASSERT_FALSE(reply.info.empty());
            // Checks each depth and not just the final answer, so a search that strays to another
            // move in an early iteration is caught.
            for (const std::string& info : reply.info) EXPECT_EQ(c.allowed.count(pv_of(info)[0]), 1u) << info;
        }
        // The engine is shared by the cases, so it must be responsive again before the next one
        // begins.
        expect_ready(engine);
    }
}

}  // namespace
