// UCI_Chess960: castling rights in every FEN form, castling text in both modes, bad rights.
#include <gtest/gtest.h>

#include <string>

#include "board/attacks.h"
#include "board/invariants.h"
#include "board/zobrist.h"
#include "driver/engine_options.h"
#include "driver/position_command.h"

namespace {

struct Chess960 : testing::Test {
    static void SetUpTestSuite() {
        init_attack_tables();
        init_zobrist_keys();
    }
    void TearDown() override { engine_options.chess960 = false; }
};

std::string run(const std::string& line) {
    testing::internal::CaptureStdout();
    position_command(line.c_str());
    return testing::internal::GetCapturedStdout();
}

int warnings(const std::string& output) {
    int n = 0;
    for (size_t at = output.find("WARNING ! moves error"); at != std::string::npos;
         at = output.find("WARNING ! moves error", at + 1))
        ++n;
    return n;
}

// Squares by name, for the expectations below.
int sq(const char* name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

// King on d, rooks on a and h: after Nf3 Nc6 g3 d6 Bg2 Bd7 e4, Black can castle long and White,
// after Qe2 e5, short; in the other game White castles long and Black short.
constexpr char start_960[] = "position fen rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKQBNR w KQkq - 0 1 moves ";
constexpr char game_a[] = "g1f3 b8c6 g2g3 d7d6 f1g2 c8d7 e2e4 ";       // then Black long, Qe2 e5, White short
constexpr char game_b[] = "b1c3 g8f6 d2d3 g7g6 c1d2 f8g7 e2e4 e7e6 ";  // then White long, Qe7, Black short

struct Game {
    bool chess960;
    std::string moves;
    int expected_warnings;
    // Where kings and rooks stand afterwards.
    const char *white_king, *white_rook, *black_king, *black_rook;
};

}  // namespace

TEST_F(Chess960, CastlingBothWaysForBothColoursInBothModes) {
    const std::string standard = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d4 d7d6 b1c3 c8g4 c1e3 d8d7 ";
    const std::string queen_side = "position startpos moves d2d4 d7d5 b1c3 g8f6 c1f4 e7e6 d1d2 f8e7 ";
    const Game games[] = {
        // Chess960 start: the king takes its own rook.
        {true, std::string(start_960) + game_a + "d8a8 e1e2 e7e5 d1h1", 0, "g1", "f1", "c8", "d8"},
        {true, std::string(start_960) + game_b + "d1a1 e8e7 h2h3 d8h8", 0, "c1", "d1", "g8", "f8"},
        // Standard start in both modes.
        {false, standard + "e1g1 e8c8", 0, "g1", "f1", "c8", "d8"},
        {true, standard + "e1h1 e8a8", 0, "g1", "f1", "c8", "d8"},
        {false, queen_side + "e1c1 e8g8", 0, "c1", "d1", "g8", "f8"},
        {true, queen_side + "e1a1 e8h8", 0, "c1", "d1", "g8", "f8"},
        // The wrong form is refused like any move that cannot be played.
        {false, standard + "e1h1 e8a8", 2, "e1", "h1", "e8", "a8"},
        {true, standard + "e1g1 e8c8", 2, "e1", "h1", "e8", "a8"},
        // Read the standard way, the Chess960 FEN has no castling rights at all.
        {false, std::string(start_960) + game_a + "d8a8", 1, "d1", "h1", "d8", "a8"},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.moves);
        engine_options.chess960 = g.chess960;
        EXPECT_EQ(warnings(run(g.moves)), g.expected_warnings);
        EXPECT_EQ(live_position.white_name_from_coord[sq(g.white_king)], KING);
        EXPECT_EQ(live_position.white_name_from_coord[sq(g.white_rook)], ROOK);
        EXPECT_EQ(live_position.black_name_from_coord[sq(g.black_king)], KING);
        EXPECT_EQ(live_position.black_name_from_coord[sq(g.black_rook)], ROOK);
        EXPECT_EQ(check_position_invariants(live_position, check_kings | check_key), nullptr);
    }
}

TEST_F(Chess960, KingOnItsDestinationAndRookSwaps) {
    engine_options.chess960 = true;
    // King on g with the short rook on h: the king stays, the rook goes to f.
    EXPECT_EQ(warnings(run("position fen 4k3/8/8/8/8/8/8/R5KR w HA - 0 1 moves g1h1")), 0);
    EXPECT_EQ(live_position.white_name_from_coord[sq("g1")], KING);
    EXPECT_EQ(live_position.white_name_from_coord[sq("f1")], ROOK);
    EXPECT_EQ(live_position.white_name_from_coord[sq("h1")], NO_PIECE);
    // King on f, rook on g: they change places.
    EXPECT_EQ(warnings(run("position fen 4k3/8/8/8/8/8/8/R4KR1 w GA - 0 1 moves f1g1")), 0);
    EXPECT_EQ(live_position.white_name_from_coord[sq("g1")], KING);
    EXPECT_EQ(live_position.white_name_from_coord[sq("f1")], ROOK);
    // The rook on b hides c1 from the queen on a1: castling long would put the king in check.
    EXPECT_EQ(warnings(run("position fen 4k3/8/8/8/8/8/8/qR1K4 w B - 0 1 moves d1b1")), 1);
    // A bishop attacking e1, which the king crosses.
    EXPECT_EQ(warnings(run("position fen 4k3/8/8/b7/8/8/8/1R1K3R w HB - 0 1 moves d1h1")), 1);
    EXPECT_EQ(warnings(run("position fen 4k3/8/8/b7/8/8/8/1R1K3R w HB - 0 1 moves d1b1")), 0);
}

TEST_F(Chess960, EveryFenFormGivesTheSamePosition) {
    engine_options.chess960 = true;
    struct Forms {
        const char* forms[3];
    };
    const Forms cases[] = {
        // Only two rooks: KQkq, Shredder-FEN.
        {{"position fen bqnbnrkr/pppppppp/8/8/8/8/PPPPPPPP/BQNBNRKR w KQkq - 0 1",
          "position fen bqnbnrkr/pppppppp/8/8/8/8/PPPPPPPP/BQNBNRKR w HFhf - 0 1",
          "position fen bqnbnrkr/pppppppp/8/8/8/8/PPPPPPPP/BQNBNRKR w FHfh - 0 1"}},
        // A second rook outside the castling one: X-FEN names the inner one by its file.
        {{"position fen 4k3/8/8/8/8/8/8/RR2K2R w BH - 0 1", "position fen 4k3/8/8/8/8/8/8/RR2K2R w KB - 0 1",
          "position fen 4k3/8/8/8/8/8/8/RR2K2R w HB - 0 1"}},
        // The standard start in all three.
        {{"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
          "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", "position startpos"}},
    };
    for (const Forms& c : cases) {
        SCOPED_TRACE(c.forms[0]);
        EXPECT_EQ(run(c.forms[0]), "");
        const Position first = live_position;
        for (const char* form : c.forms) {
            SCOPED_TRACE(form);
            EXPECT_EQ(run(form), "");
            EXPECT_EQ(positions_differ_outside_search_fields(first, live_position), nullptr);
            EXPECT_EQ(first.hash_key, live_position.hash_key);
        }
    }
    // In the standard start every right is the standard one, as without Chess960.
    run("position startpos");
    EXPECT_EQ(live_position.castling_K + live_position.castling_Q + live_position.castling_k + live_position.castling_q,
              4);
}

TEST_F(Chess960, BadRightsAreDroppedSilently) {
    struct Case {
        bool chess960;
        const char* fen;
        const char* castling;  // refused afterwards
    };
    const Case cases[] = {
        {true, "4k3/8/8/8/8/8/8/R3K2R w G - 0 1", "e1h1"},      // no rook on g
        {true, "4k3/8/8/8/8/8/8/R3K1RR w HG - 0 1", "e1g1"},    // two rights on one side: the first counts
        {true, "4k3/8/8/8/8/8/8/K6R w H - 0 1", "a1h1"},        // king on a
        {true, "4k3/8/8/8/8/8/8/R6K w KQA - 0 1", "h1a1"},      // king on h
        {true, "4k3/8/8/8/8/8/4K3/R6R w KQ - 0 1", "e2h1"},     // king off the back rank
        {false, "4k3/8/8/8/8/8/8/R3K2R w HA - 0 1", "e1g1"},    // Shredder letters in a standard game
        {false, "4k3/8/8/8/8/8/8/1R2K1R1 w KQ - 0 1", "e1g1"},  // no rook in the corner
        {true, "4k3/8/8/8/8/8/8/R3K2R w Zz9- - 0 1", "e1h1"},   // nothing a right could mean
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        engine_options.chess960 = c.chess960;
        EXPECT_EQ(warnings(run(std::string("position fen ") + c.fen + " moves " + c.castling)), 1);
        EXPECT_TRUE(position_valid);
        EXPECT_EQ(check_position_invariants(live_position, check_kings | check_key), nullptr);
    }
    // The first right on a side holds: g1 then h1 names the rook on g.
    engine_options.chess960 = true;
    EXPECT_EQ(warnings(run("position fen 4k3/8/8/8/8/8/8/R3K1RR w GH - 0 1 moves e1g1")), 0);
}
