#include "driver/position_command.h"

#include <algorithm>
#include <cstring>

#include "board/attacks.h"
#include "board/generate_moves.h"
#include "board/output.h"
#include "board/zobrist.h"
#include "driver/engine_options.h"
#include "driver/move_text.h"
#include "search/search_side.h"

Position live_position;
bool position_valid = false;

namespace {

constexpr char start_position_line[] = "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ";

// A square from a file letter and a rank digit; -1 when either is off the board.
int square_of(char file, char rank) {
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
    return (file - 'a') + 8 * (rank - '1');
}

// The generators list one pawn move's promotions as queen, rook, bishop, knight.
int promotion_offset(char letter) {
    switch (letter) {
        case '\0':
        case 'q': return 0;
        case 'r': return 1;
        case 'b': return 2;
        case 'n': return 3;
        default: return -1;
    }
}

// The half-move clock after a replayed move, seen from the boards: a skipped move leaves
// both sides' men where they were, a capture leaves fewer men, a pawn move moves pawns.
uint8_t replayed_clock(const Position& before, const Position& after) {
    if (after.all_white_piece == before.all_white_piece && after.all_black_piece == before.all_black_piece)
        return before.half_move_clock;
    const bool pawn_moved =
        after.white_piece[PAWN] != before.white_piece[PAWN] || after.black_piece[PAWN] != before.black_piece[PAWN];
    if (pawn_moved || pop_count(after.all_piece) < pop_count(before.all_piece)) return 0;
    return uint8_t(std::min(FIFTY_MOVE_PLIES, before.half_move_clock + 1));
}

}  // namespace

int named_move(const MoveList& list, const char* text) {
    int from = square_of(text[0], text[1]);
    int to = square_of(text[2], text[3]);
    int count = list.move_count;
    int found = 0;
    while (found < count && (move_from(list.move[found]) != from || move_text_target(list.move[found]) != to)) ++found;
    char letter = text[4];
    int offset = promotion_offset(letter);
    if (found == count || offset < 0) return -1;
    // A letter must name one of this very pawn move's promotions, and no entry past the list is played.
    int index = found + offset;
    if (letter != '\0' && !is_promotion(move_kind(list.move[found]))) return -1;
    if (index >= count || move_from(list.move[index]) != from || move_text_target(list.move[index]) != to) return -1;
    return index;
}

void parse_move(Position& position, const char* move_text) {
    MoveList list;
    generate_moves(list, position);
    const int index = named_move(list, move_text + 1);
    // A move that leaves the mover's king attacked is refused like one the position lacks: played, it
    // would hand the search a position where a king can be taken.
    UndoRecord undo;
    const bool played =
        index >= 0 && (position.colour_move == WHITE ? make_legal<WHITE>(position, list.move[index], undo)
                                                     : make_legal<BLACK>(position, list.move[index], undo));
    if (!played) write_line("WARNING ! moves error");
}

void position_command(const char* line) {
    char move_text[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    const char* fen_line = std::strncmp(line, "position fen", 12) == 0 ? line : start_position_line;
    reset_game_keys();
    if (!parse_fen(live_position, fen_line, FenRules::game, engine_options.chess960)) {
        // No half-read board survives: a cleared record, and no search until a valid position comes.
        live_position = Position{};
        position_valid = false;
        write_line("WARNING ! fen error");
        return;
    }
    position_valid = true;
    compute_hash_key(live_position);
    game_keys[0] = live_position.hash_key;

    const char* moves = std::strstr(line, "moves");
    if (moves == nullptr) return;
    size_t length = std::strlen(line);
    size_t j = static_cast<size_t>(moves - line) + 6;
    uint8_t count = 0;  // wraps after 255 moves, so game_keys is never overrun
    while (j + 3 < length) {
        std::memcpy(move_text + 1, line + j, 4);
        if (j + 4 < length && line[j + 4] != ' ') {
            move_text[5] = line[j + 4];
            ++j;
        } else {
            move_text[5] = '\0';
        }
        const Position before = live_position;
        parse_move(live_position, move_text);
        live_position.half_move_clock = replayed_clock(before, live_position);
        compute_hash_key(live_position);
        ++count;
        game_keys[count] = live_position.hash_key;
        game_key_count = count;
        j += 5;
    }
}
