#include "board/board_fixture.h"

#include <gtest/gtest.h>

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
testing::Environment* const board_environment = testing::AddGlobalTestEnvironment(new BoardEnvironment);
}  // namespace

Position position_from_fen(const std::string& fen) {
    Position position{};
    const std::string line = "position fen " + fen;
    EXPECT_TRUE(parse_fen(position, line.c_str())) << fen;
    return position;
}
