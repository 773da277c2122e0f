/*
 * Fills the attack tables and Zobrist keys once, before gtest runs the first test, and turns FEN
 * text and perft files into positions and cases.
 */
#include "board/board_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/attacks.h"
#include "board/zobrist.h"

namespace {
class BoardEnvironment : public testing::Environment {
public:
    void SetUp() override {
        init_attack_tables();
        init_zobrist_keys();
    }
};
// gtest owns the registered environment and deletes it, so nothing else may.
testing::Environment* const board_environment = testing::AddGlobalTestEnvironment(new BoardEnvironment);
}  // namespace

Position position_from_fen(const std::string& fen) {
    Position position{};
    // ASSERT_TRUE would not compile here, as it returns void; a refused FEN is recorded and the
    // position still returned.
    EXPECT_TRUE(set_up_fen(position, fen.c_str(), FenRules::in_search)) << fen;
    return position;
}

std::vector<EpdCase> read_epd(const std::string& file) {
    std::vector<EpdCase> cases;
    std::ifstream in(TARSK_TEST_DATA "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        EpdCase c;
        std::stringstream fields(line);
        std::string field;
        std::getline(fields, c.fen, ';');
        while (std::getline(fields, field, ';')) {
            // "D3 8902" gives depth 3 and count 8902.
            if (field.size() > 1 && field[0] == 'D') {
                c.depths.push_back(std::stoi(field.substr(1)));
                c.counts.push_back(std::stoull(field.substr(field.find(' ') + 1)));
            } else {
                c.name = field;
            }
        }
        cases.push_back(c);
    }
    return cases;
}
