/*
 * Replays a byte string as a sequence of UCI commands inside the test process and returns a
 * description of the first fault, or an empty string. replay_input resets engine state, cuts the
 * bytes into lines and hands them to handle_one, which bounds the cost of a command, runs it with
 * stdout captured, then checks the text and the resulting globals. A position line leads to a make
 * and unmake of the moves generated there; a go line has its bestmove, ponder move and principal
 * variations replayed on a copy of the root. init_engine_session must run first, since it opens
 * the capture file and starts the engine.
 */
#include "robustness/engine_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "board/attack_tests.h"
#include "board/captures.h"
#include "board/generate_moves.h"
#include "board/invariants.h"
#include "board/make_move.h"
#include "board/quiet_moves.h"
#include "board/zobrist.h"
#include "driver/engine_options.h"
#include "driver/go_command.h"
#include "driver/line_end.h"
#include "driver/move_text.h"
#include "driver/position_command.h"
#include "driver/startup.h"
#include "driver/uci_loop.h"
#include "hash/transposition_table.h"
#include "search/pv_save.h"
#include "search/search_threads.h"
#include "search/worker.h"
#include "support/engine_faults.h"

namespace {

constexpr size_t longest_line = 65533;  // the command loop ends at a longer one
constexpr int largest_go_depth = 4;     // keeps every input to milliseconds
constexpr int scratch_ply = 1;          // undo_stack slot for the harness's own moves

// Holds -1 until init_engine_session stores the descriptor of the temporary file that run_captured
// empties and refills for each command.
int capture_fd = -1;

// Lines written by one command; stdout is unbuffered after start-up, so swapping
// the descriptor underneath catches every byte.
std::string run_captured(const std::string& line) {
    // Text still buffered from before the command must go to the real stdout now, or the flush
    // after the command would put it in the capture.
    std::fflush(stdout);
    int saved = dup(1);
    // Truncating drops the previous command's output and the seek puts writing back at offset 0.
    // After dup2, descriptor 1 and capture_fd share one file offset, which is also why a second
    // seek is needed before reading back.
    if (ftruncate(capture_fd, 0) != 0 || lseek(capture_fd, 0, SEEK_SET) != 0) std::perror("capture");
    dup2(capture_fd, 1);
    handle_command(line.c_str());
    // This flush has to come before descriptor 1 is restored, or buffered output of the command
    // would miss the capture file.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    char buffer[4096];
    lseek(capture_fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(capture_fd, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    return out;
}

// The side is read from colour_move before the move is made, so the caller must pass a position
// where the mover is still to play. The undo data goes with `ply`, and unmake needs the same index
// and ply.
void make(Position& p, const MoveList& list, uint8_t i, uint8_t ply) {
    if (p.colour_move == WHITE) make_move_white(p, list.move, i, ply);
    else make_move_black(p, list.move, i, ply);
}

// `mover` is the colour that just played: after make_move colour_move names the other side.
void unmake(Position& p, const MoveList& list, uint8_t i, uint8_t ply, uint8_t mover) {
    if (mover == WHITE) unmake_move_white(p, list.move, i, ply);
    else unmake_move_black(p, list.move, i, ply);
}

bool king_attacked(const Position& p, uint8_t colour) {
    return colour == WHITE ? white_in_check(p) != 0 : black_in_check(p) != 0;
}

// Six bytes hold the longest coordinate move, such as "e7e8q", and its terminator.
std::string text_of(Move m) {
    char text[6];
    move_text(m, text);
    return text;
}

// Does the move word describe what stands on the board?
const char* move_word_fault(const Position& p, Move m) {
    // `own` and `other` are the piece-by-square tables of the side to move and its opponent, so
    // this must run before the move is made. Squares count from a1 = 0 to h8 = 63.
    const PieceType* own = p.colour_move == WHITE ? p.white_name_from_coord : p.black_name_from_coord;
    const PieceType* other = p.colour_move == WHITE ? p.black_name_from_coord : p.white_name_from_coord;
    int kind = move_kind(m), from = move_from(m), to = move_to(m), piece = move_piece(m);
    int captured = move_captured(m);
    const bool castling = kind == kind_castling_long || kind == kind_castling_short;
    // A Chess960 castling keeps its rook's file in bits 27-29 and its flag in bit 30.
    const bool chess960_castling = castling && is_chess960_castling(m);
    // An ordinary move word must fit in bits 0-26. A Chess960 castling may also use bits 27-30,
    // leaving bit 31 to be zero.
    if (m >> (chess960_castling ? 31 : 27)) return "high bits set in a move word";
    if (own[from] != piece) return "move word: the moving piece is not on its from-square";
    const int back_rank = p.colour_move == WHITE ? 0 : 56;
    // The castling rook's from-square: with the rook's file stored as 1, it is 1 (b1) for White
    // and 56 + 1 = 57 (b8) for Black. Without the Chess960 flag it is the corner on the castling
    // side.
    const int rook = chess960_castling        ? back_rank + castling_rook_file(m)
                     : p.colour_move == WHITE ? (kind == kind_castling_long ? 0 : 7)
                                              : (kind == kind_castling_long ? 56 : 63);
    // The Chess960 king may end where it stands or where its own rook stood.
    bool target_empty = ((p.all_piece >> to) & 1) == 0 || (chess960_castling && (to == from || to == rook));
    switch (kind) {
        case kind_quiet:
        case kind_castling_long:
        case kind_castling_short:
            if (!target_empty || captured != 0) return "move word: quiet move onto an occupied square";
            break;
        case kind_capture:
            if (captured == 0 || other[to] != captured) return "move word: captured piece is not on the target";
            break;
        case kind_taking_passage:
            if (!target_empty || captured != PAWN) return "move word: bad en-passant capture";
            // The captured pawn stands one rank behind the target as the mover sees it: a white
            // capture landing on d6 (43) needs a black pawn on d5 (35).
            if (other[p.colour_move == WHITE ? to - 8 : to + 8] != PAWN) return "move word: no pawn to take en passant";
            break;
        default:
            // Kinds 12 to 15 must land on an empty square and 22 to 25 must take the piece named
            // in the word; both groups must be moved by a pawn.
            if (kind >= 12 && kind <= 15) {
                if (!target_empty || captured != 0 || piece != PAWN) return "move word: bad promotion";
            } else if (kind >= 22 && kind <= 25) {
                if (captured == 0 || other[to] != captured || piece != PAWN) return "move word: bad capture-promotion";
            } else {
                return "move word: unknown kind";
            }
    }
    if (castling && (piece != KING || own[rook] != ROOK)) return "move word: castling without king or rook in place";
    return nullptr;
}

// Every generated move: its word, make, the incremental key, unmake back to the copy.
std::string exercise_board(const Position& live) {
    // Works on a copy with material and key computed from scratch, so the comparisons below start
    // from exact values and the live position is untouched.
    Position p = live;
    count_material(p);
    compute_hash_key(p);
    MoveList list{};
    generate_moves(list, p);
    if (list.capture_count > list.move_count) return "capture_count above move_count";
    const uint8_t mover = p.colour_move;
    // Generated moves may leave the mover's own king attacked; they are exercised all the same,
    // because make and unmake have to be exact for them too.
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.move[i];
        const std::string where = " (move " + text_of(m) + ")";
        if (const char* f = move_word_fault(p, m)) return f + where;
        Position q = p;
        make(q, list, uint8_t(i), scratch_ply);
        if (const char* f = check_position_invariants(q, check_material))
            return std::string("after make: ") + f + where;
        // The key is updated incrementally on one copy and recomputed in full on another. The
        // update takes the mover, since colour_move has already changed, and the undo entry of
        // scratch_ply, so it must follow the make that used that slot.
        Position keyed = q;
        update_hash_key(keyed, mover, uint8_t(i), list.move, undo_stack[scratch_ply]);
        Position fresh = q;
        compute_hash_key(fresh);
        if (keyed.hash_key != fresh.hash_key) return "update_hash_key differs from compute_hash_key" + where;
        unmake(q, list, uint8_t(i), scratch_ply, mover);
        if (const char* f = positions_differ_outside_search_fields(q, p))
            return std::string("unmake left ") + f + where;
        // Material is compared separately from the field comparison above.
        if (q.value_white_material != p.value_white_material || q.value_black_material != p.value_black_material)
            return "unmake left the material fields changed" + where;
    }
    return {};
}

// Plays `text` on `p` if it names a legal move there; false otherwise.
bool play_legal(Position& p, std::string_view text) {
    // Legality is generation plus a test after the move that the mover's king is not attacked. `p`
    // is replaced only on success, so a caller can play a whole line by calling this once per
    // word, and a false return leaves the position as it was.
    MoveList list{};
    generate_moves(list, p);
    for (int i = 0; i < list.move_count; ++i) {
        if (text_of(list.move[i]) != text) continue;
        const uint8_t mover = p.colour_move;
        Position q = p;
        make(q, list, uint8_t(i), scratch_ply);
        if (king_attacked(q, mover)) return false;
        p = q;
        return true;
    }
    return false;
}

bool has_legal_move(const Position& p) {
    MoveList list{};
    generate_moves(list, p);
    for (int i = 0; i < list.move_count; ++i) {
        Position q = p;
        make(q, list, uint8_t(i), scratch_ply);
        // `p` still names the mover, while `q` already has the other side to move.
        if (!king_attacked(q, p.colour_move)) return true;
    }
    return false;
}

// `searched`: a valid position and a depth above 0; `judge_moves`: the root has both
// kings, so legality means something; `named_moves`: a searchmoves list, which may leave no move.
std::string check_go_output(const std::string& out, const Position& root, bool searched, bool judge_moves,
                            bool named_moves) {
    std::string bestmove;
    std::string ponder;
    int bestmove_lines = 0;
    size_t start = 0;
    // The scan requires a newline after the last line as well. Empty output passes through here
    // and fails later for having no bestmove.
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) return "a line without its newline: " + out.substr(start);
        std::string_view line(out.data() + start, end - start);
        start = end + 1;
        if (line.starts_with("bestmove ")) {
            ++bestmove_lines;
            bestmove = line.substr(9);
            // "bestmove X ponder Y" with Ponder on
            if (size_t space = bestmove.find(" ponder "); space != std::string::npos) {
                // For "e2e4 ponder e7e5" the space is at 4, so the ponder move starts at 4 + 8 =
                // 12 and the bestmove is cut to its first 4 characters.
                ponder = bestmove.substr(space + 8);
                bestmove.resize(space);
            }
            continue;
        }
        // The spaces on both sides keep "multipv" from matching. The variation is then taken to
        // run to the end of the line, and its moves are played one after another from the root.
        size_t pv = line.find(" pv ");
        if (!judge_moves || !line.starts_with("info ") || pv == std::string_view::npos) continue;
        Position p = root;
        std::string_view moves = line.substr(pv + 4);
        while (!moves.empty()) {
            size_t space = moves.find(' ');
            std::string_view move = moves.substr(0, space);
            if (!move.empty() && !play_legal(p, move))
                return "illegal move " + std::string(move) + " in " + std::string(line);
            if (space == std::string_view::npos) break;
            moves.remove_prefix(space + 1);
        }
    }
    if (bestmove_lines != 1) return "go wrote " + std::to_string(bestmove_lines) + " bestmove lines";
    // Without both kings only the number of bestmove lines is judged, so this return must come
    // before the legality tests.
    if (searched && !judge_moves) return {};
    // With no valid position, depth 0, or mate or stalemate at the root, the engine must answer
    // the null move text a1a1.
    if (!searched || !has_legal_move(root)) {
        if (bestmove != "a1a1") return "bestmove " + bestmove + " where a1a1 was due";
        return {};
    }
    if (named_moves && bestmove == "a1a1") return {};
    Position p = root;
    if (!play_legal(p, bestmove)) return "illegal bestmove " + bestmove;
    // The ponder move is a reply, so it is tested on `p` after the bestmove has been played there.
    if (!ponder.empty() && !play_legal(p, ponder)) return "illegal ponder move " + ponder + " after " + bestmove;
    return {};
}

// The engine's consistency messages; its ordinary warnings about bad input are not faults here.
std::string scan_for_alarms(const std::string& out) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < out.size(); start = end + 1) {
        end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(start, end - start);
        // Whole lines are compared, so a warning with extra text around it still reaches
        // first_fault_line.
        if (line != "WARNING ! moves error" && line != "WARNING ! fen error" && line != "UCI WARNING! Unknown command")
            lines.push_back(std::move(line));
    }
    std::string fault = first_fault_line(lines);
    return fault.empty() ? fault : "consistency message: " + fault;
}

// Any go line gets a small explicit depth: "depth" is found by its first occurrence,
// so one placed first wins over whatever the rest of the line says.
std::string tame_go(const std::string& line, bool slow) {
    GoLimits limits{};
    read_go_limits(line.c_str(), limits);
    // With two bare kings a slow run lets any explicit depth through unchanged.
    const bool bare_kings = slow && position_valid && std::popcount(live_position.all_piece) == 2 &&
                            live_position.white_piece[KING] && live_position.black_piece[KING];
    // A depth of 255 is treated here as none given. Slow runs may also keep a movetime of 1 to 100
    // ms, or a clock of 0 to 200 ms for the side to move; other lines get a depth below.
    if (limits.depth != 255 && (limits.depth <= largest_go_depth || bare_kings)) return line;
    if (slow && limits.depth == 255 && !limits.infinite) {
        if (limits.movetime >= 1 && limits.movetime <= 100) return line;
        const double own = live_position.colour_move == WHITE ? limits.wtime : limits.btime;
        if (limits.movetime == -1 && own >= 0 && own <= 200) return line;
    }
    // The depth is derived from the line's own bytes, so the same input gives the same search. It
    // ranges from 0 to 3: "go" mixes to 103 * 31 + 111 = 3304, a multiple of 4, and becomes "go
    // depth 0 ".
    unsigned mix = 0;
    for (unsigned char c : line) mix = mix * 31 + c;
    return "go depth " + std::to_string(mix % largest_go_depth) + " " + line.substr(2);
}

// Hash values above 4 MB are cut to their last digit mod 5 (read as the engine reads
// them), so the fuzzer never allocates a large table.
std::string tame_setoption(const std::string& line) {
    // "Hash value" has 10 characters, so the number starts 11 after the match.
    size_t at = line.find("Hash value");
    if (at == std::string::npos || at + 11 > line.size()) return line;
    const char* value = line.c_str() + at + 11;
    char* end = nullptr;
    // The cast wraps at 65536: 65541 reads as 5 and is rewritten to 0, while 65537 reads as 1 and
    // the line stays as it is. Whatever follows the digits is kept through `end`.
    const uint16_t megabytes = uint16_t(std::strtoll(value, &end, 10));
    if (megabytes <= 4) return line;
    return line.substr(0, at + 11) + std::to_string(megabytes % 5) + end;
}

std::string handle_one(const std::string& raw, bool slow) {
    std::string line = raw;
    if (line.starts_with("quit")) return {};  // ends the process; covered by the transcript tests
    if (line.starts_with("setoption")) line = tame_setoption(line);
    const bool is_go = !line.starts_with("ucinewgame") && !line.starts_with("uci") && !line.starts_with("setoption") &&
                       !line.starts_with("isready") && !line.starts_with("position") && line.starts_with("go");
    const bool is_position = line.starts_with("position");
    if (is_go) line = tame_go(line, slow);

    // Both are saved before the command runs, because a go is judged against the position it
    // started from and must leave that position in place.
    const bool had_position = position_valid;
    const Position before = live_position;
    const std::string out = run_captured(line);
    if (std::string f = scan_for_alarms(out); !f.empty()) return f;

    if (is_position && position_valid) {
        if (const char* f = check_position_invariants(live_position, check_kings | check_key))
            return std::string("after position: ") + f;
        // Only a legal game is replayed, so no king can be taken.
        if (king_attacked(live_position, live_position.colour_move == WHITE ? BLACK : WHITE))
            return "after position: the side not to move is in check";
        // Runs after the invariant and check tests, so moves are generated only from a position
        // that passed them.
        if (std::string f = exercise_board(live_position); !f.empty()) return "board: " + f;
    }
    if (is_go) {
        GoLimits limits{};
        // Parses the line as tamed, so the depth tested is the one the engine received.
        read_go_limits(line.c_str(), limits);
        const bool searched = had_position && limits.depth != 0;
        const bool judge = searched && check_position_invariants(before, check_kings) == nullptr;
        const bool named_moves = line.find("searchmoves") != std::string::npos;
        if (std::string f = check_go_output(out, before, searched, judge, named_moves); !f.empty()) return f;
        if (had_position) {
            if (const char* f = positions_differ_outside_search_fields(before, live_position))
                return std::string("go changed the live position: ") + f;
            if (const char* f = check_position_invariants(live_position, check_material | check_key))
                return std::string("after go: ") + f;
        }
    }
    return {};
}

}  // namespace

void init_engine_session() {
    // Reads from standard input now meet end of file at once, so engine code that looks there
    // during a command cannot wait for input or take the harness's own.
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    close(null_in);
    std::FILE* file = std::tmpfile();
    // The duplicate gives the capture its own descriptor, independent of the stream's. It must
    // exist before the first run_captured.
    capture_fd = dup(fileno(file));
    startup();
}

std::string replay_input(const uint8_t* data, size_t size, bool slow) {
    // Every input starts alike, so that a fault reproduces from its input alone.
    position_valid = false;
    engine_options = EngineOptions{};
    set_search_threads(1);
    // An earlier input may have resized the table with a Hash option. Only then is it reallocated;
    // otherwise clearing it is enough to forget earlier searches.
    if (Transposition_table::hash_mask != 32767) {
        Transposition_table::free_hash_table();
        Transposition_table::allocate_default_hash_table();
    } else {
        Transposition_table::clear_hash_table();
    }
    PV_save::get_pv_best(main_worker) = PVLine{};  // set_pv_best would do nothing after a stopped search

    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start < size) {
        const void* newline = std::memchr(text + start, '\n', size - start);
        size_t end = newline ? size_t(static_cast<const char*>(newline) - text) : size;
        // A line of exactly 65533 bytes is still run; a longer one ends the replay without a
        // fault, as the lines before it have already been checked.
        if (end - start > longest_line) break;
        // handle_command sees a C string: an embedded NUL ends the line there.
        std::string line(text + start, end - start);
        line.resize(trimmed_length(line.c_str(), std::strlen(line.c_str())));
        if (std::string f = handle_one(line, slow); !f.empty()) return f + "\n  at line: " + line.substr(0, 300);
        // Steps over the newline. After a last line without one, `start` passes `size` and the
        // loop ends.
        start = end + 1;
    }
    return {};
}
