// Replays the fuzz seed corpus and every fault the fuzzer once found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "robustness/engine_session.h"

namespace fs = std::filesystem;

// Start-up happens once, ahead of the loop; replay_input then resets the engine for each file.
TEST(Robustness, CorpusAndFoundFaultsReplayCleanly) {
    init_engine_session();
    const fs::path fuzz_dir = fs::path(TARSK_TEST_DATA) / ".." / "fuzz";
    std::vector<fs::path> inputs;
    for (const char* dir : {"corpus", "crashes"})
        for (const auto& entry : fs::directory_iterator(fuzz_dir / dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting keeps runs comparable.
    std::sort(inputs.begin(), inputs.end());
    // Too few files fail the test here; otherwise an empty corpus would pass unnoticed.
    ASSERT_GT(inputs.size(), 10u);
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty string means no fault.
        EXPECT_EQ(replay_input(bytes.data(), bytes.size(), true), "") << path.filename();
    }
}
