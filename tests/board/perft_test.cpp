#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "board/perft.h"

namespace {

struct EpdCase {
    std::string fen, name;
    std::vector<uint64_t> counts;  // counts[d - 1] for depth d
};

std::vector<EpdCase> read_epd() {
    std::vector<EpdCase> cases;
    std::ifstream in(TARSK_TEST_DATA "/perft.epd");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        EpdCase c;
        std::stringstream fields(line);
        std::string field;
        std::getline(fields, c.fen, ';');
        while (std::getline(fields, field, ';')) {
            if (field.size() > 1 && field[0] == 'D') c.counts.push_back(std::stoull(field.substr(field.find(' ') + 1)));
            else c.name = field;
        }
        cases.push_back(c);
    }
    return cases;
}

// Deepest depth of the case whose count stays within the budget.
void run_suite(bool check, uint64_t budget) {
    const auto cases = read_epd();
    ASSERT_GE(cases.size(), 20u);
    for (const auto& c : cases) {
        for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= budget; ++d) {
            Position position = position_from_fen(c.fen);
            PerftResult result = perft(position, static_cast<int>(d), check);
            EXPECT_EQ(result.leaves, c.counts[d - 1]) << c.name << " depth " << d;
            EXPECT_EQ(result.failures, 0u) << c.name << " depth " << d;
        }
    }
}

}  // namespace

TEST(Perft, EveryEpdPositionMatchesItsCounts) { run_suite(false, 2'500'000); }

TEST(Perft, CheckModeFindsNoKeyOrUnmakeDifference) { run_suite(true, 120'000); }
