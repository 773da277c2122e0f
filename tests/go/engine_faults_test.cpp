// Which transcript lines count as faults in the go and match tests.
#include <gtest/gtest.h>

#include "support/engine_faults.h"

namespace {

struct FaultCase {
    std::vector<std::string> lines;
    std::string fault;
};

const FaultCase fault_cases[] = {
    {{"info  depth 1 seldepth 1 score cp 5 nodes 20 nps 2000 time 10 pv e2e4 ", "bestmove e2e4"}, ""},
    // the root's score message is a fault whether or not the iteration was stopped
    {{"info  depth 5 x", "info currmove e2e4 currmovenumber 1 depth 6", "ERROR white value (search_root)",
      "bestmove e2e4"},
     "ERROR white value (search_root)"},
    {{"ERROR white value (search_root)", "info  depth 2 x", "bestmove e2e4"}, "ERROR white value (search_root)"},
    {{"ERROR black value (search_root)"}, "ERROR black value (search_root)"},
    {{"info  depth 1 x", "ERROR from(iterative_deepening)", "bestmove e2e4"}, "ERROR from(iterative_deepening)"},
    {{"WARNING ! moves error", "bestmove a1a1"}, "WARNING ! moves error"},
    {{"white test_piece", "bestmove a1a1"}, "white test_piece"},
};

TEST(EngineFaults, ConsistencyMessagesAndWarnings) {
    for (const FaultCase& c : fault_cases) EXPECT_EQ(first_fault_line(c.lines), c.fault) << c.lines[0];
}

}  // namespace
