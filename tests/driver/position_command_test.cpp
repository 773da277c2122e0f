// The position command and the move parser, called directly on the live position.
#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "driver/position_command.h"
#include "search/search_state.h"

namespace {

struct PositionCommand : testing::Test {
    static void SetUpTestSuite() {
        static bool ready = false;
        if (!ready) {
            init_attack_tables();
            init_zobrist_keys();
            ready = true;
        }
    }
};

// Runs a position line and answers what it wrote.
std::string run(const std::string& line) {
    testing::internal::CaptureStdout();
    position_command(line.c_str());
    return testing::internal::GetCapturedStdout();
}

std::string repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

uint8_t white_on(int square) { return live_position.white_name_from_coord[square]; }
uint8_t black_on(int square) { return live_position.black_name_from_coord[square]; }

constexpr char moves_error[] = "WARNING ! moves error\n";
constexpr char fen_error[] = "WARNING ! fen error\n";

}  // namespace

TEST_F(PositionCommand, EveryLineWithoutFenSetsUpTheStartPosition) {
    for (const char* line : {"position startpos", "position", "position xyz", "positionfoo", "position startpos\r"}) {
        SCOPED_TRACE(line);
        live_position = Position{};
        EXPECT_EQ(run(line), "");
        EXPECT_TRUE(position_valid);
        EXPECT_EQ(live_position.all_white_piece, 0xFFFFull);
        EXPECT_EQ(live_position.all_black_piece, 0xFFFFull << 48);
        EXPECT_EQ(live_position.white_piece[PAWN], 0xFF00ull);
        EXPECT_EQ(white_on(4), KING);
        EXPECT_EQ(black_on(59), QUEEN);
        EXPECT_EQ(live_position.colour_move, WHITE);
        const Position& p = live_position;
        EXPECT_EQ(p.castling_K + p.castling_Q + p.castling_k + p.castling_q, 4);
        EXPECT_EQ(live_position.taking_passage_yes, 0);
        EXPECT_EQ(game_key_count, 0);
        EXPECT_NE(live_position.hash_key, 0u);
        EXPECT_EQ(game_keys[0], live_position.hash_key);
        for (uint64_t i = 1; i < 1000; ++i) ASSERT_EQ(game_keys[i], i);
    }
}

TEST_F(PositionCommand, ReplaysMovesAndRecordsEveryKey) {
    EXPECT_EQ(run("position startpos moves e2e4"), "");
    EXPECT_EQ(live_position.colour_move, BLACK);
    EXPECT_EQ(live_position.taking_passage_yes, 1);
    EXPECT_EQ(live_position.taking_passage_x, 4);
    EXPECT_EQ(live_position.taking_passage_y, 2);
    EXPECT_EQ(white_on(28), PAWN);

    EXPECT_EQ(run("position startpos moves e2e4 e7e5"), "");
    EXPECT_EQ(game_key_count, 2);
    EXPECT_EQ(game_keys[2], live_position.hash_key);
    EXPECT_NE(game_keys[1], game_keys[0]);
    EXPECT_NE(game_keys[2], game_keys[1]);
    EXPECT_EQ(game_keys[3], 3u);
    EXPECT_EQ(black_on(36), PAWN);

    // Knights out and back: the repetition the searches look for.
    EXPECT_EQ(run("position startpos moves g1f3 g8f6 f3g1 f6g8"), "");
    EXPECT_EQ(game_key_count, 4);
    EXPECT_EQ(game_keys[4], game_keys[0]);
    EXPECT_NE(game_keys[2], game_keys[0]);
}

TEST_F(PositionCommand, NothingBehindMovesSetsUpOnlyThePosition) {
    for (const char* line : {"position startpos moves", "position startpos moves ", "position startpos moves e2e"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(line), "");
        EXPECT_EQ(game_key_count, 0);
        EXPECT_EQ(white_on(12), PAWN);
    }
}

TEST_F(PositionCommand, PromotionLetters) {
    // White pawn on e7 with e8 free and a black rook to take on d8.
    const std::string fen = "position fen 3r4/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves ";
    struct Case {
        const char* move;
        int square;
        uint8_t piece;  // 0: rejected, the pawn stays on e7
    };
    const Case cases[] = {
        {"e7e8", 60, QUEEN},   {"e7e8q", 60, QUEEN}, {"e7e8r", 60, ROOK}, {"e7e8b", 60, BISHOP}, {"e7e8n", 60, KNIGHT},
        {"e7d8n", 59, KNIGHT}, {"e7d8r", 59, ROOK},  {"e7e8x", 60, 0},    {"e7e8Q", 60, 0},      {"e7e8\r", 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        std::string output = run(fen + c.move);
        EXPECT_EQ(game_key_count, 1);
        if (c.piece != 0) {
            EXPECT_EQ(output, "");
            EXPECT_EQ(white_on(c.square), c.piece);
            EXPECT_EQ(white_on(52), NO_PIECE);
            EXPECT_EQ(black_on(59), c.square == 59 ? NO_PIECE : ROOK);
        } else {
            EXPECT_EQ(output, moves_error);
            EXPECT_EQ(white_on(52), PAWN);
            EXPECT_EQ(game_keys[1], game_keys[0]);
        }
    }
}

TEST_F(PositionCommand, RejectedMovesPlayNothingButStillCount) {
    // A letter on a move that is no promotion, squares off the board, moves that do not exist.
    // "x3h3" would name h2-h3 by plain square arithmetic.
    for (const char* move : {"e2e4q", "g1h3n", "b1c3b", "x3h3", "e9e4", "i2i4", "e2e5", "e7e5", "e1e2"}) {
        SCOPED_TRACE(move);
        EXPECT_EQ(run(std::string("position startpos moves ") + move + " e2e4"), moves_error);
        EXPECT_EQ(game_key_count, 2);
        EXPECT_EQ(game_keys[1], game_keys[0]);
        EXPECT_EQ(white_on(15), PAWN);
        EXPECT_EQ(white_on(28), PAWN) << "the next move is still played";
        EXPECT_EQ(live_position.colour_move, BLACK);
    }
}

TEST_F(PositionCommand, CarriageReturnRejectsTheLastMove) {
    EXPECT_EQ(run("position startpos moves e2e4 e7e5\r"), moves_error);
    EXPECT_EQ(game_key_count, 2);
    EXPECT_EQ(game_keys[2], game_keys[1]);
    EXPECT_EQ(black_on(52), PAWN);
}

TEST_F(PositionCommand, CastlingIsGivenAsTheKingMove) {
    struct Case {
        const char* side;
        const char* move;
        int king, rook;
    };
    const Case cases[] = {{"w", "e1g1", 6, 5}, {"w", "e1c1", 2, 3}, {"b", "e8g8", 62, 61}, {"b", "e8c8", 58, 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(run(std::string("position fen r3k2r/8/8/8/8/8/8/R3K2R ") + c.side + " KQkq - 0 1 moves " + c.move),
                  "");
        const PieceType* names =
            c.side[0] == 'w' ? live_position.white_name_from_coord : live_position.black_name_from_coord;
        EXPECT_EQ(names[c.king], KING);
        EXPECT_EQ(names[c.rook], ROOK);
        if (c.side[0] == 'w') EXPECT_EQ(live_position.castling_K + live_position.castling_Q, 0);
        else EXPECT_EQ(live_position.castling_k + live_position.castling_q, 0);
    }
}

TEST_F(PositionCommand, ReplayCounterWrapsAfter255Moves) {
    const std::string cycle = " g1f3 g8f6 f3g1 f6g8";
    struct Case {
        int cycles;
        const char* tail;
        uint16_t count;
    };
    const Case cases[] = {{63, " g1f3 g8f6 f3g1", 255}, {64, "", 0}, {64, " g1f3 g8f6", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        run("position startpos");
        const uint64_t start_key = game_keys[0];
        EXPECT_EQ(run("position startpos moves" + repeat(cycle, c.cycles) + c.tail), "");
        EXPECT_EQ(game_key_count, c.count);
        EXPECT_EQ(game_keys[game_key_count], live_position.hash_key);
        EXPECT_EQ(game_keys[0], start_key);
        EXPECT_EQ(game_keys[256], 256u);
        EXPECT_EQ(game_keys[999], 999u);
    }
}

TEST_F(PositionCommand, UnplayableFenLeavesNoPosition) {
    for (const char* line : {"position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4", "position fen", "position fen "}) {
        SCOPED_TRACE(line);
        run("position startpos moves e2e4");
        EXPECT_EQ(run(line), fen_error) << "no move is replayed, so no moves warning";
        EXPECT_FALSE(position_valid);
        EXPECT_EQ(live_position.all_piece, 0u);
        EXPECT_EQ(live_position.hash_key, 0u);
        EXPECT_EQ(game_key_count, 0);
        for (uint64_t i = 0; i < 1000; ++i) ASSERT_EQ(game_keys[i], i);
    }
    run("position startpos");
    EXPECT_TRUE(position_valid);
}

TEST_F(PositionCommand, HalfMoveClockFromTheFenAndTheReplayedMoves) {
    struct ClockCase {
        const char* line;
        int clock;
    };
    const ClockCase cases[] = {
        {"position startpos", 0},
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 37 60", 37},
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - -", 0},          // no clock
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 250 1", 100},  // drawn is drawn
        {"position startpos moves g1f3 g8f6 f3g1", 3},
        {"position startpos moves g1f3 e7e5", 0},  // a pawn move
        {"position fen 4k3/8/8/8/8/8/4r3/R3K3 w - - 50 60 moves a1a2 e8d8", 52},
        {"position fen 4k3/8/8/8/8/8/4r3/R3K3 w - - 50 60 moves e1e2 e8d8", 1},  // a capture
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 10 60 moves a1a9 a1a2", 11},   // a skipped move
        {"position fen r3k3/8/8/8/8/8/8/R3K2R w KQq - 5 1 moves e1g1 e8c8", 7},  // castling
        {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 20 1 moves a7a8q", 0},         // a promotion
        {"position fen 4k3/8/8/8/3p4/8/4P3/4K3 w - - 20 1 moves e2e4 d4e3", 0},  // en passant
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 99 1 moves a1a2 e8d8", 100},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.line);
        EXPECT_EQ(live_position.half_move_clock, c.clock);
    }
}
