// The pinned bench signatures (tests/data/bench_signatures) against tarsk-tool bench. A cross build of the tool
// (TARSK_TOOL_CMD) is checked on the keys it fills itself (TARSK_TOOL_KEYS); the native tool on both.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/engine_command.h"
#include "support/engine_process.h"

namespace {

struct Signature {
    std::string keys;   // "native" or "msvcrt"
    std::string depth;  // a number, or "default"
    std::string nodes;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Signature& s, std::ostream* out) { *out << s.keys << " keys, depth " << s.depth; }

std::vector<Signature> pinned_signatures() {
    std::ifstream file(TARSK_TEST_DATA "/bench_signatures");
    std::vector<Signature> signatures;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Signature s;
        if (words >> s.keys >> s.depth >> s.nodes) signatures.push_back(s);
    }
    return signatures;
}

// The N of the last "nodes N nps R" line.
std::string bench_nodes(const std::vector<std::string>& lines) {
    std::string nodes;
    for (const std::string& line : lines)
        if (line.rfind("nodes ", 0) == 0) nodes = line.substr(6, line.find(' ', 6) - 6);
    return nodes;
}

TEST(BenchSignatures, FilePinsBothKeysAtBothDepths) {
    std::vector<std::string> found;
    for (const Signature& s : pinned_signatures()) found.push_back(s.keys + " " + s.depth);
    EXPECT_EQ(found, (std::vector<std::string>{"native 8", "native default", "msvcrt 8", "msvcrt default"}));
}

class BenchSignature : public testing::TestWithParam<Signature> {};

TEST_P(BenchSignature, MatchesTheTool) {
    const Signature& pinned = GetParam();
    std::vector<std::string> args;
    if (pinned.keys != tool_keys()) {
        if (tool_overridden() || pinned.keys != "msvcrt")
            GTEST_SKIP() << "this build of the tool fills " << tool_keys() << " keys";
        args.push_back("--msvcrt-keys");
    }
    args.push_back("bench");
    if (pinned.depth != "default") args.push_back(pinned.depth);
    EngineProcess tool(TARSK_TOOL_PATH, args);
    tool.close_input();
    std::vector<std::string> lines = tool.read_all(600);  // only to catch a hang
    EXPECT_EQ(tool.wait_exit(60), 0);
    EXPECT_EQ(bench_nodes(lines), pinned.nodes) << "tarsk-tool " << testing::PrintToString(args);
}

INSTANTIATE_TEST_SUITE_P(Pinned, BenchSignature, testing::ValuesIn(pinned_signatures()),
                         [](const testing::TestParamInfo<Signature>& test) {
                             return test.param.keys + "_" + test.param.depth;
                         });

}  // namespace
