// The eval command of tarsk-tool, run as a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace {

// The tests skip themselves when the program is absent, so a build without the tool does not fail.
bool tool_built() { return std::filesystem::exists(TARSK_TOOL_PATH); }

// Without a FEN argument the tool reads lines until the input ends. Seven lines give five answers,
// and the refused one does not stop those after it. The first position has Black to move yet
// scores +30, so the value is from White's side.
TEST(EvalTool, ReadsEpdLinesFromStandardInput) {
    if (!tool_built()) GTEST_SKIP() << "tarsk-tool is not built";
    EngineProcess tool(TARSK_TOOL_PATH, {"eval"});
    tool.send("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1 ;D1 20 ;after e4");
    tool.send("# a comment line and an empty one are skipped");
    tool.send("");
    // Middlegame only because the material is counted from the board (78; with zero material -5).
    tool.send("r2qk3/p7/8/8/8/8/P7/R2Q2K1 w - - 0 1");
    tool.send("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\r");
    tool.send("not a position");
    tool.send("4k3/4p3/8/8/8/8/8/4K3 w - - 0 1");
    tool.close_input();
    EXPECT_EQ(tool.read_all(30), (std::vector<std::string>{"30", "78", "35", "invalid FEN", "-35"}));
    EXPECT_EQ(tool.wait_exit(30), 1) << "a refused FEN makes the status 1";
}

// The FEN may come as one quoted argument or as six separate words; both must give 4415 / 32 = 137
// and status 0.
TEST(EvalTool, TakesTheFenFromTheArguments) {
    if (!tool_built()) GTEST_SKIP() << "tarsk-tool is not built";
    EngineProcess quoted(TARSK_TOOL_PATH, {"eval", "4k3/4P3/8/8/8/8/8/4K3 w - - 0 1"});
    EXPECT_EQ(quoted.read_all(30), std::vector<std::string>{"137"});
    EXPECT_EQ(quoted.wait_exit(30), 0);
    EngineProcess words(TARSK_TOOL_PATH, {"eval", "4k3/4P3/8/8/8/8/8/4K3", "w", "-", "-", "0", "1"});
    EXPECT_EQ(words.read_all(30), std::vector<std::string>{"137"});
    EXPECT_EQ(words.wait_exit(30), 0);
}

}  // namespace
