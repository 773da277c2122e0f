// The position command and the move parser, called directly on the live position.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "board/attack_tests.h"
#include "board/attacks.h"
#include "board/generate_moves.h"
#include "board/invariants.h"
#include "board/perft.h"
#include "board/zobrist.h"
#include "driver/move_text.h"
#include "driver/position_command.h"

namespace {

// The static flag outlives the call, so the tables and keys are built once per process even when
// gtest repeats the suite.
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
    // The capture closes right after the command, so the returned string holds what this one line
    // wrote. The results stay behind in live_position, position_valid and game_keys, where the
    // next call overwrites them.
    testing::internal::CaptureStdout();
    position_command(line.c_str());
    return testing::internal::GetCapturedStdout();
}

std::string repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Squares count from a1 = 0 along the ranks: e2 is 4 + 8 * 1 = 12 and d8 is 3 + 8 * 7 = 59. Each
// colour has its own board, and a square held by the other colour reads as NO_PIECE.
uint8_t white_on(int square) { return live_position.white_name_from_coord[square]; }
uint8_t black_on(int square) { return live_position.black_name_from_coord[square]; }

constexpr char moves_error[] = "WARNING ! moves error\n";
constexpr char fen_error[] = "WARNING ! fen error\n";

}  // namespace

TEST_F(PositionCommand, EveryLineWithoutFenSetsUpTheStartPosition) {
    for (const char* line : {"position startpos", "position", "position xyz", "positionfoo", "position startpos\r"}) {
        SCOPED_TRACE(line);
        // Without the wipe, the pieces left by the previous line would satisfy the checks below
        // even if this line did nothing.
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
        // The count is of replayed moves, not of stored keys: slot 0 already holds the key of the
        // position set up. The slots behind it hold their own index, so a key left over from an
        // earlier game would show.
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
    // File and rank count from 0: 4 and 2 are e3, the square the pawn passed over on its way to
    // e4.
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
    // Four knight moves restore the placement, the side to move and the castling rights, so the
    // key has to equal the first. After two moves White is to move again as well, but both knights
    // are out.
    EXPECT_EQ(game_keys[4], game_keys[0]);
    EXPECT_NE(game_keys[2], game_keys[0]);
}

TEST_F(PositionCommand, NothingBehindMovesSetsUpOnlyThePosition) {
    // "e2e" is too short for a move and is passed over without a warning or a count. Four
    // characters that name no playable move, such as e9e4, do warn and do count.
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
    // No letter means a queen. Otherwise it has to be a lower-case q, r, b or n; a capital,
    // another letter or a carriage return in that place refuses the whole move instead of falling
    // back to a queen.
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
            // A refused move stores the unchanged key again, which keeps slot numbers and move
            // numbers in step.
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
    // The carriage return sticks to e7e5 as a fifth character, where a promotion letter would be,
    // so the pawn stays on e7 (square 52).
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
    // The rook follows the king's two-square move: e1g1 puts them on 6 and 5. Black's squares are
    // White's plus 56, so g8 is 62.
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
    // The counter starts again at 0 after 255: 63 cycles of 4 moves and 3 more are 255, 64 cycles
    // are 256 and give 0, and two further moves give 2.
    const Case cases[] = {{63, " g1f3 g8f6 f3g1", 255}, {64, "", 0}, {64, " g1f3 g8f6", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        run("position startpos");
        const uint64_t start_key = game_keys[0];
        EXPECT_EQ(run("position startpos moves" + repeat(cycle, c.cycles) + c.tail), "");
        EXPECT_EQ(game_key_count, c.count);
        EXPECT_EQ(game_keys[game_key_count], live_position.hash_key);
        // Move 256 writes slot 0 again, but 64 full cycles end in the start position, so the key
        // there is the same. Slot 256 keeps its index because the counter wraps before it gets
        // there.
        EXPECT_EQ(game_keys[0], start_key);
        EXPECT_EQ(game_keys[256], 256u);
        EXPECT_EQ(game_keys[999], 999u);
    }
}

TEST_F(PositionCommand, UnplayableFenLeavesNoPosition) {
    for (const char* line : {"position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4", "position fen", "position fen "}) {
        SCOPED_TRACE(line);
        // A good position with a recorded move comes first, so the zeros and indices below can
        // only come from the failed line clearing it.
        run("position startpos moves e2e4");
        EXPECT_EQ(run(line), fen_error) << "no move is replayed, so no moves warning";
        EXPECT_FALSE(position_valid);
        EXPECT_EQ(live_position.all_piece, 0u);
        EXPECT_EQ(live_position.hash_key, 0u);
        EXPECT_EQ(game_key_count, 0);
        // Slot 0 is included here, unlike after a good position: a refused position stores no key.
        for (uint64_t i = 0; i < 1000; ++i) ASSERT_EQ(game_keys[i], i);
    }
    run("position startpos");
    EXPECT_TRUE(position_valid);
}

namespace {

// The side tested is the opposite of colour_move, the one that has just moved. Its king can be
// open to capture only if that move was illegal.
bool side_not_to_move_in_check(const Position& p) {
    return p.colour_move == WHITE ? black_in_check(p) != 0 : white_in_check(p) != 0;
}

}  // namespace

TEST_F(PositionCommand, MovesThatLeaveTheMoversKingAttackedAreRefused) {
    struct Case {
        const char* what;
        const char* line;  // the position before the move
        const char* move;
    };
    // In the first en passant case the capture clears two pawns from the fifth rank at once, e5 by
    // moving and d5 by being taken, and the rook on h5 then sees the king on a5. Neither pawn is
    // pinned alone, so a test for single pins would not catch it.
    const Case cases[] = {
        {"king into a queen's line", "position startpos moves e2e4 f7f6 d1h5", "e8f7"},
        {"check left standing", "position startpos moves e2e4 f7f6 d1h5", "a7a6"},
        {"king along the checking rank", "position fen 4k3/8/8/8/8/8/8/4K2q w - - 0 1", "e1f1"},
        {"king takes a defended queen", "position fen 3rk3/8/8/8/8/8/3q4/4K3 w - - 0 1", "e1d2"},
        {"pinned knight", "position fen 4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3"},
        {"pinned bishop off its diagonal", "position fen 4k3/8/8/8/7b/8/5B2/4K3 w - - 0 1", "f2e3"},
        {"pinned black knight", "position fen 4k3/4n3/8/8/8/8/4R3/4K3 b - - 0 1", "e7c6"},
        {"king next to the other king", "position fen 8/8/8/3k4/8/3K4/8/8 w - - 0 1", "d3d4"},
        {"black king next to the other king", "position fen 8/8/8/3k4/8/3K4/8/8 b - - 0 1", "d5e4"},
        {"en passant uncovers a rank", "position fen 8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "e5d6"},
        {"black en passant uncovers a rank", "position fen 7K/8/8/8/k2Pp2R/8/8/8 b - d3 0 1", "e4d3"},
        {"promotion off a pin", "position fen 8/K3P2r/8/6k1/8/8/8/8 w - - 0 1", "e7e8q"},
        // Castling was refused before too: the generator tests the squares the king crosses.
        {"castling across an attacked square", "position fen 4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", "e1g1"},
        {"castling out of check", "position fen 4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", "e1g1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run(c.line), "");
        const Position before = live_position;
        const uint16_t count = game_key_count;
        EXPECT_EQ(run(std::string(c.line) + (std::strstr(c.line, "moves") ? " " : " moves ") + c.move), moves_error);
        // A refused move leaves no trace in the position but still counts: after e2e4 f7f6 d1h5
        // the count goes from 3 to 4, and slot 4 repeats slot 3.
        EXPECT_EQ(positions_differ_outside_search_fields(live_position, before), nullptr);
        EXPECT_EQ(live_position.hash_key, before.hash_key);
        EXPECT_EQ(game_key_count, count + 1);
        EXPECT_EQ(game_keys[game_key_count], game_keys[count]);
    }
}

// Random move texts, legal, pseudo-legal and made up, replayed from several positions: every
// text is played exactly when perft counts it among the legal moves, and no replay reaches a
// position where the side that just moved can be taken.
TEST_F(PositionCommand, NoReplayLeavesTheSideNotToMoveInCheck) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "4k3/8/8/8/8/8/8/4K2q w - - 0 1",
        "8/8/8/3k4/8/3K4/8/8 b - - 0 1",
    };
    std::mt19937 random(21);
    // Gives 0 to n - 1. n must not be 0, which is why the picks from the two move lists are
    // guarded by their counts.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        for (int game = 0; game < 40; ++game) {
            std::string line = std::string("position fen ") + fen + " moves";
            // Each ply replays the whole line from the FEN, so every text refused so far warns
            // again and the expected output grows by one warning per refusal.
            std::string warnings;
            ASSERT_EQ(run(line), "");
            for (int ply = 0; ply < 40; ++ply) {
                // Perft and the generator work on this copy. The comparison after a refused text
                // relies on both leaving it as they found it.
                Position before = live_position;
                DivideEntry legal[256];
                uint64_t failures = 0;
                const int legal_count = perft_divide(before, 1, false, legal, failures);
                MoveList list;
                generate_moves(list, before);
                char text[6] = {};
                // On average one text in four comes from the legal moves, two from the generated
                // list and one is made up. An empty list falls through to the next source, so a
                // side without legal moves still gets texts.
                const int choice = pick(4);
                if (choice == 0 && legal_count > 0) {
                    move_text(legal[pick(legal_count)].move, text);
                } else if (choice <= 2 && list.move_count > 0) {
                    move_text(list.move[pick(list.move_count)], text);
                } else {
                    text[0] = char('a' + pick(8)), text[1] = char('1' + pick(8));
                    text[2] = char('a' + pick(8)), text[3] = char('1' + pick(8));
                    text[4] = pick(4) == 0 ? "qrbn"[pick(4)] : '\0';
                }
                // The text decides, not its source: a generated or made-up one can be legal as
                // well.
                bool is_legal = false;
                for (int i = 0; i < legal_count; ++i) {
                    char legal_text[6];
                    move_text(legal[i].move, legal_text);
                    is_legal = is_legal || std::string(legal_text) == text;
                }
                line += std::string(" ") + text;
                if (!is_legal) warnings += moves_error;
                ASSERT_EQ(run(line), warnings) << line;
                ASSERT_FALSE(side_not_to_move_in_check(live_position)) << line;
                if (!is_legal) ASSERT_EQ(positions_differ_outside_search_fields(live_position, before), nullptr);
                else ASSERT_NE(live_position.colour_move, before.colour_move);
            }
        }
    }
}

TEST_F(PositionCommand, HalfMoveClockFromTheFenAndTheReplayedMoves) {
    struct ClockCase {
        const char* line;
        int clock;
    };
    // Quiet moves add one to the FEN's value, and castling counts as quiet: 5 and two castlings
    // give 7. A refused move adds nothing, so 10 with a1a9 a1a2 gives 11. The cap of 100 holds
    // during the replay too: 99 and two quiet moves give 100.
    const ClockCase cases[] = {
        {"position startpos", 0},
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 37 60", 37},
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - -", 0},          // no clock
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 250 1", 100},  // drawn is drawn
        {"position startpos moves g1f3 g8f6 f3g1", 3},
        {"position startpos moves g1f3 e7e5", 0},  // a pawn move
        {"position fen 4k3/8/8/8/8/8/3r4/R3K3 w - - 50 60 moves a1a2 e8d8", 52},
        {"position fen 4k3/8/8/8/8/8/3r4/R3K3 w - - 50 60 moves e1d2 e8d8", 1},  // a capture
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 10 60 moves a1a9 a1a2", 11},   // a skipped move
        {"position fen r3k3/8/8/8/8/8/8/R3K2R w KQq - 5 1 moves e1g1 e8c8", 7},  // castling
        {"position fen 4k3/P7/8/8/8/8/8/4K3 w - - 20 1 moves a7a8q", 0},         // a promotion
        {"position fen 4k3/8/8/8/3p4/8/4P3/4K3 w - - 20 1 moves e2e4 d4e3", 0},  // en passant
        {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 99 1 moves a1a2 e8d8", 100},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The output is left unchecked because the line with the skipped move prints a warning.
        run(c.line);
        EXPECT_EQ(live_position.half_move_clock, c.clock);
    }
}
