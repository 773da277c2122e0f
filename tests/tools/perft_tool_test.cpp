// tarsk-tool perft over every position of tests/data/perft.epd, one FEN a line on standard input: the counts
// at depth 3 must be the file's. The cross test runs it against each cross build's tool.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/engine_process.h"

namespace {

const std::string DEPTH = "3";

TEST(PerftTool, CountsEveryPositionOfTheFile) {
    std::ifstream file(TARSK_TEST_DATA "/perft.epd");
    std::vector<std::string> fens, counts;
    std::string line;
    std::string key = "D";  // the "D3" field
    key += DEPTH;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::string fen = line.substr(0, line.find(';'));
        fen.erase(fen.find_last_not_of(' ') + 1);
        std::string count = "?";
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ';')) {
            std::istringstream words(field);
            std::string name, value;
            if (words >> name >> value && name == key) count = value;
        }
        fens.push_back(fen);
        counts.push_back(count);
    }
    ASSERT_GT(fens.size(), 10u);

    EngineProcess tool(TARSK_TOOL_PATH, {"perft", DEPTH});
    for (const std::string& fen : fens) tool.send(fen);
    tool.close_input();
    EXPECT_EQ(tool.read_all(300), counts);
    EXPECT_EQ(tool.wait_exit(60), 0);
}

}  // namespace
