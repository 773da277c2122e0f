// A stopped search stores nothing that the stop made up: the table, killers, history and the
// best line hold at the end what they held when the flag was set, and the answer is a legal move.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/generate_moves.h"
#include "driver/go_clock.h"
#include "search_fixture.h"

namespace {

// What a search has learnt, as the stop hook sees it.
struct Learnt {
    std::vector<hash_entry> table;
    Move killers[2][PLY_TABLE_SIZE];
    int32_t scores[2][7][64];
    PVLine line;
    bool taken = false;
};

Learnt at_stop;

void take(Learnt& s) {
    s.table.assign(Transposition_table::p_hash_moves,
                   Transposition_table::p_hash_moves + Transposition_table::hash_mask + 1);
    std::memcpy(s.killers[0], main_worker.killer_1, sizeof main_worker.killer_1);
    std::memcpy(s.killers[1], main_worker.killer_2, sizeof main_worker.killer_2);
    std::memcpy(s.scores, main_worker.history, sizeof main_worker.history);
    PV_save::copy_line(s.line, PV_save::get_pv_best(main_worker));
    s.taken = true;
}

void take_at_stop() { take(at_stop); }

// Entries whose bytes differ: hash_entry has padding, so fields are compared one by one.
int changed_entries(const Learnt& a, const Learnt& b) {
    int changed = 0;
    for (size_t i = 0; i < a.table.size(); ++i) {
        const hash_entry &x = a.table[i], &y = b.table[i];
        if (x.move_key != y.move_key || x.move != y.move || x.move_depth != y.move_depth || x.move_age != y.move_age ||
            x.score_key != y.score_key || x.score != y.score || x.score_bound != y.score_bound ||
            x.score_depth != y.score_depth || x.score_age != y.score_age)
            ++changed;
    }
    return changed;
}

void expect_same(const Learnt& a, const Learnt& b) {
    EXPECT_EQ(changed_entries(a, b), 0) << "table entries written after the stop";
    EXPECT_EQ(std::memcmp(a.killers, b.killers, sizeof a.killers), 0) << "killers";
    EXPECT_EQ(std::memcmp(a.scores, b.scores, sizeof a.scores), 0) << "history";
    EXPECT_EQ(a.line.length, b.line.length) << "best line";
    EXPECT_EQ(a.line.score_move, b.line.score_move) << "best line";
    for (int k = 0; k < a.line.length && k < b.line.length; ++k) EXPECT_EQ(a.line.moves[k], b.line.moves[k]);
}

// The move of "bestmove X" is legal in the position.
bool legal_answer(Position& p, const std::string& output) {
    const size_t at = output.rfind("bestmove ");
    if (at == std::string::npos) return false;
    char text[6] = {};
    std::strncpy(text, output.c_str() + at + 9, 5);
    if (text[4] == ' ' || text[4] == '\n') text[4] = 0;
    MoveList list;
    generate_moves(list, p);
    const int index = named_move(list, text);
    if (index < 0) return false;
    UndoRecord undo;
    const Move m = list.move[index];
    const bool legal = p.colour_move == WHITE ? make_legal<WHITE>(p, m, undo) : make_legal<BLACK>(p, m, undo);
    if (legal) {
        if (p.colour_move == WHITE) unmake_move<WHITE>(p, m, undo);
        else unmake_move<BLACK>(p, m, undo);
    }
    return legal;
}

const char* const stop_positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/8/8/3k4/8/8/8/Q3K3 w - - 0 1",
    "q3k3/8/8/8/3K4/8/8/8 b - - 0 1",
};

class StoppedSearch : public SearchTest {
protected:
    int ends[2] = {-1, -1};
    int saved_stdin = -1;

    // Input that the polls read: `text`, then nothing (the pipe stays open, no end of input).
    void SetUp() override {
        SearchTest::SetUp();
        ASSERT_EQ(pipe(ends), 0);
        saved_stdin = dup(STDIN_FILENO);
        ASSERT_EQ(dup2(ends[0], STDIN_FILENO), STDIN_FILENO);
        on_stop_hook = take_at_stop;
    }
    void TearDown() override {
        on_stop_hook = nullptr;
        dup2(saved_stdin, STDIN_FILENO);
        close(saved_stdin);
        close(ends[0]);
        close(ends[1]);
        SearchTest::TearDown();
    }
    void send(const char* text) { ASSERT_EQ(write(ends[1], text, std::strlen(text)), ssize_t(std::strlen(text))); }

    // Runs the go line on the position (the table kept from the searches before, as in a game)
    // and checks the state against the moment of the stop, and the answer. A timed search may
    // end on its budget before any stop: `may_finish` allows it.
    int stops = 0;
    void stop_and_check(const char* fen, const char* go_line, bool may_finish = false) {
        SCOPED_TRACE(std::string(fen) + " / " + go_line);
        at_stop.taken = false;
        position_command((std::string("position fen ") + fen).c_str());
        output_muted = false;
        testing::internal::CaptureStdout();
        go_command(go_line);
        const std::string output = testing::internal::GetCapturedStdout();
        output_muted = true;
        EXPECT_TRUE(legal_answer(live_position, output)) << output;
        if (may_finish && !at_stop.taken) return;
        ASSERT_TRUE(at_stop.taken) << "the search did not stop";
        ++stops;
        Learnt after;
        take(after);
        expect_same(at_stop, after);
    }
};

TEST_F(StoppedSearch, ByNodesStoresNothingAfterTheStop) {
    Transposition_table::clear_hash_table();
    // 1 stops at the first root move, before any move of depth 1 is searched.
    for (const char* fen : stop_positions)
        for (const char* go : {"go nodes 1", "go nodes 2", "go nodes 7", "go nodes 40", "go nodes 300", "go nodes 2000",
                               "go nodes 15000", "go nodes 90000"})
            stop_and_check(fen, go);
}

TEST_F(StoppedSearch, ByTimeStoresNothingAfterTheStop) {
    for (const char* fen : stop_positions)
        for (const char* go : {"go movetime 1", "go movetime 3", "go movetime 20", "go wtime 300 btime 300"})
            stop_and_check(fen, go, true);
    EXPECT_GT(stops, 0);
}

TEST_F(StoppedSearch, ByStopAndPonderMissStoresNothingAfterTheStop) {
    for (const char* fen : stop_positions) {
        // "stop" is read at the first poll, some 50000 nodes in.
        send("stop\n");
        stop_and_check(fen, "go infinite");
        // A ponder miss: the GUI stops the pondering search (read within 1024 nodes).
        send("stop\n");
        stop_and_check(fen, "go ponder wtime 60000 btime 60000");
    }
}

}  // namespace

namespace {

TEST_F(SearchTest, NextSearchFindsNoMadeUpBound) {
    // Stopped at 100 nodes, the old code stored 17 scores made of the stop's zeros; the next
    // search cut off on them 35 times and answered a mate in 3 where there is one in 2.
    const char* const fen = "6k1/8/5K2/8/8/8/8/7Q w - - 0 1";
    set_up(fen);
    go_command("go nodes 100");
    ASSERT_EQ(stop_search.load(), 1);
    position_command((std::string("position fen ") + fen).c_str());
    go_command("go depth 3");
    EXPECT_EQ(PV_save::get_pv_best(main_worker).score_move, mate_score_at(3));
}

}  // namespace
