/*
 * Drives searches on a running engine and turns the printed lines into a Reply, with parsers for
 * single fields and gtest checks on top. A search goes out as position then go, and collect reads
 * until the bestmove line. The checks judge moves through the Stockfish oracle or consume the
 * engine's remaining output, so what was read earlier decides what they see.
 */
#include "support/transcript.h"

#include <gtest/gtest.h>

#include "support/engine_faults.h"

Reply collect(EngineProcess& engine, const std::vector<std::string>& before) {
    Reply reply{before, {}, {}, {}};
    bool found = engine.read_until("bestmove ", reply.lines, HANG);
    // The two spaces after "info" are part of the match; other info lines stay in `lines` only.
    for (const std::string& line : reply.lines)
        if (line.rfind("info  depth ", 0) == 0) reply.info.push_back(line);
    if (found) {
        // "bestmove e2e4 ponder e7e5" splits into four words, the ponder move being words[3].
        std::vector<std::string> words = split_words(reply.lines.back());
        reply.bestmove = words.size() > 1 ? words[1] : "";
        if (words.size() > 3 && words[2] == "ponder") reply.ponder = words[3];
    }
    return reply;
}

Reply go(EngineProcess& engine, const std::string& position, const std::string& go_line) {
    engine.send(position);
    engine.send(go_line);
    return collect(engine);
}

std::vector<std::string> pv_of(const std::string& info) {
    size_t at = info.find(" pv ");
    // Takes everything after " pv " to the end of the line, so the moves must come last.
    return at == std::string::npos ? std::vector<std::string>{} : split_words(info.substr(at + 4));
}

bool is_number(const std::string& word, bool may_be_negative) {
    // A lone "-" keeps start at 0 and is refused as a non-digit.
    size_t start = may_be_negative && word.size() > 1 && word[0] == '-' ? 1 : 0;
    return word.size() > start && word.find_first_not_of("0123456789", start) == std::string::npos;
}

bool is_move(const std::string& word) {
    // Tests form only, not legality; the length test comes first and guards the indexing. "e7e8q"
    // passes, "e7e8Q" and "0000" do not.
    return (word.size() == 4 || (word.size() == 5 && std::string("nbrq").find(word[4]) != std::string::npos)) &&
           word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8' && word[2] >= 'a' && word[2] <= 'h' &&
           word[3] >= '1' && word[3] <= '8';
}

void expect_legal(StockfishOracle& oracle, const std::string& position, const Reply& reply) {
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_FALSE(reply.bestmove.empty()) << "no bestmove";
    EXPECT_TRUE(oracle.is_legal(position, reply.bestmove)) << reply.bestmove << " in " << position;
    for (const std::string& info : reply.info) {
        std::string failure;
        // An info line without a pv gives no moves and passes.
        EXPECT_TRUE(oracle.line_is_legal(position, pv_of(info), failure)) << failure << "\n" << info;
    }
    EXPECT_EQ(first_fault_line(reply.lines), "");
}

void expect_quit_during_search(EngineProcess& engine) {
    std::vector<std::string> rest = engine.read_all(HANG);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), "Tarsk: quit command. I am terminated.");
    for (const std::string& line : rest) EXPECT_NE(line.rfind("bestmove", 0), 0u) << line;
    EXPECT_EQ(engine.wait_exit(HANG), 1);
}

void expect_ready(EngineProcess& engine) {
    engine.send("isready");
    std::string line;
    ASSERT_TRUE(engine.read_line(line, HANG));
    // The trailing space is part of the expected answer, and any unread earlier output would be
    // taken for it.
    EXPECT_EQ(line, "readyok ");
}

std::vector<std::string> words_of_field(const std::string& info, const std::string& field) {
    size_t at = info.find(" " + field + " ");
    // The 2 covers the spaces around the name: in "info  depth 8", " depth " is found at 5, and 5
    // + 5 + 2 = 12 is the "8".
    return at == std::string::npos ? std::vector<std::string>{} : split_words(info.substr(at + field.size() + 2));
}

uint64_t field_of(const std::string& info, const std::string& field) {
    std::vector<std::string> words = words_of_field(info, field);
    // For unsigned values only: stoull throws on a word that doesn't start with a number.
    return words.empty() ? UINT64_MAX : std::stoull(words[0]);
}
