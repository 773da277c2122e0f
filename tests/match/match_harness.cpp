/*
 * Plays one game between two engine processes over UCI, with a StockfishOracle as referee, and
 * writes the record as PGN. For each ply play_game rebuilds the position from the start line and
 * the moves so far, tests for the end of the game, then takes a book move or asks the side to move
 * and times it. With pondering on, a player may be left searching after its move, and that search
 * has to be settled by "ponderhit" or "stop" before the player gets another position. Faults of
 * Tarsk go to game.failure, while trouble with the opponent or referee goes only to
 * game.termination.
 */
#include "match_harness.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>

#include "support/engine_faults.h"
#include "support/engine_process.h"
#include "support/stockfish_oracle.h"

namespace {

// Seconds. Bounds both waits of the handshake and the wait for Tarsk to exit after "quit".
constexpr double SETUP_TIMEOUT = 30;
constexpr double GRACE_SECONDS = 5;  // wait this long past the flag before calling the bestmove missing

struct Player {
    EngineProcess process;
    std::string name;
    bool is_tarsk;
    std::vector<std::string> log;  // Tarsk's recent lines, for the failure report
    std::string ponder_move;       // the reply it is thinking on; empty when not pondering
};

// Ends a ponder search that missed (or the game): "stop", and its bestmove is dropped.
bool stop_pondering(Player& player) {
    // With no ponder search running there is nothing to stop and that counts as success, so
    // callers need not test first. The move is cleared before the wait, so a search that fails to
    // answer is not sent a second "stop".
    if (player.ponder_move.empty()) return true;
    player.ponder_move.clear();
    player.process.send("stop");
    std::vector<std::string> lines;
    // This bestmove has to be read here. Left in the pipe, it would be taken as the answer to the
    // next go line.
    bool answered = player.process.read_until("bestmove ", lines, GRACE_SECONDS);
    if (player.is_tarsk) player.log.insert(player.log.end(), lines.begin(), lines.end());
    return answered;
}

// Options go out before "ucinewgame", and "isready" comes last, so "readyok" shows that the engine
// has worked through all of them. Returns false if either answer fails to come in time.
bool handshake(Player& player, const std::vector<std::string>& options) {
    std::vector<std::string> lines;
    player.process.send("uci");
    if (!player.process.read_until("uciok", lines, SETUP_TIMEOUT)) return false;
    for (const std::string& option : options) player.process.send(option);
    player.process.send("ucinewgame");
    player.process.send("isready");
    return player.process.read_until("readyok", lines, SETUP_TIMEOUT);
}

// Board, side, castling and en passant: the part of a FEN that repetition compares.
std::string repetition_key(const std::string& fen) {
    std::vector<std::string> fields = split_words(fen);
    // The two move counters are left out of the key because they differ between otherwise equal
    // positions. Text with fewer than four fields is its own key.
    if (fields.size() < 4) return fen;
    return fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3];
}

// Counts half-moves since the last capture or pawn move, so the fifty-move rule is reached at 100.
// Text without a fifth field gives 0.
int halfmove_clock(const std::string& fen) {
    std::vector<std::string> fields = split_words(fen);
    return fields.size() >= 5 ? std::stoi(fields[4]) : 0;
}

// Squares a1 = 0 .. h8 = 63, '.' for empty.
std::string board_of(const std::string& fen) {
    std::string board(64, '.');
    // A FEN lists rank 8 first, so the rank runs down from 7. In "4k3/..." the digit moves the
    // file to 4 and the king lands on 7 * 8 + 4 = 60, which is e8.
    int rank = 7, file = 0;
    for (char c : fen) {
        if (c == ' ') break;
        if (c == '/') {
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (rank >= 0 && file < 8) {
            board[rank * 8 + file++] = c;
        }
    }
    return board;
}

// Reads only the first two characters, so a whole move gives its from square: "e4" is 3 * 8 + 4 =
// 28. The text must have at least two characters.
int square_of(const std::string& text) { return (text[1] - '1') * 8 + (text[0] - 'a'); }

std::string tarsk_tail(const Player& player) {
    std::string text;
    // Keeps the last eight lines at most; a shorter log is shown whole.
    size_t from = player.log.size() > 8 ? player.log.size() - 8 : 0;
    for (size_t i = from; i < player.log.size(); ++i) text += "\n  " + player.log[i];
    return text;
}

}  // namespace

// Needs the board before the move and a move from the legal list. The result has no check or mate
// sign, since that depends on the position afterwards; play_game adds it.
std::string san_of(const std::string& fen, const std::string& move, const std::vector<std::string>& legal) {
    std::string board = board_of(fen);
    int from = square_of(move), to = square_of(move.substr(2));
    char piece = static_cast<char>(std::toupper(static_cast<unsigned char>(board[from])));
    int file_step = (to & 7) - (from & 7);
    // An ordinary king move changes the file by at most one, so two files means castling: e1g1
    // steps 6 - 4 = 2 and gives O-O.
    if (piece == 'K' && (file_step == 2 || file_step == -2) && board[to] == '.') return file_step > 0 ? "O-O" : "O-O-O";
    // Chess960 castling: the king takes its own rook.
    const bool own_rook = board[to] == (std::isupper(static_cast<unsigned char>(board[from])) ? 'R' : 'r');
    if (piece == 'K' && own_rook) return file_step > 0 ? "O-O" : "O-O-O";
    std::string destination = move.substr(2, 2);
    if (piece == 'P') {
        // A pawn that changes file is capturing, even when the target is empty as in en passant,
        // so the board is not consulted: e5d6 becomes exd6. A fifth character is the promotion
        // piece, so e7e8q becomes e8=Q.
        std::string text = file_step != 0 ? std::string(1, move[0]) + "x" + destination : destination;
        if (move.size() > 4) text += std::string("=") + static_cast<char>(std::toupper(move[4]));
        return text;
    }
    bool same_file = false, same_rank = false, ambiguous = false;
    for (const std::string& other : legal) {
        int other_from = square_of(other);
        // A rival is the same piece of the same colour with another legal move to this square.
        // Pinned pieces drop out by themselves because their moves are not in the list.
        if (other == move || square_of(other.substr(2)) != to || board[other_from] != board[from]) continue;
        ambiguous = true;
        same_file |= (other_from & 7) == (from & 7);
        same_rank |= (other_from >> 3) == (from >> 3);
    }
    std::string text(1, piece);
    // The file is preferred, then the rank, then both. Knights on b1 and f3 give Nbd2, rooks on a1
    // and a5 give R1a3, and a queen on a1 with others on a3 and c1 gives Qa1c3.
    if (ambiguous && (!same_file || same_rank)) text += move[0];
    if (ambiguous && same_file) text += move[1];
    if (board[to] != '.') text += "x";
    return text + destination;
}

// Counts the minor pieces of both sides together: a king and bishop against a bare king is a draw
// here, but one bishop on each side is played on.
bool insufficient_material(const std::string& fen) {
    int minors = 0;
    for (char c : board_of(fen)) {
        switch (c) {
            case 'P':
            case 'p':
            case 'R':
            case 'r':
            case 'Q':
            case 'q': return false;
            case 'N':
            case 'n':
            case 'B':
            case 'b': ++minors; break;
            default: break;
        }
    }
    return minors <= 1;
}

// A book line is a list of moves, optionally headed by "fen" and the six FEN fields. A failed
// handshake or referee, or an opponent that gives no move, returns at once; the other endings
// break out of the loop and pass through the shutdown below it.
GameRecord play_game(const MatchSettings& settings, int round, const std::vector<std::string>& book_line,
                     bool tarsk_white) {
    using Clock = std::chrono::steady_clock;
    GameRecord game;
    game.round = round;
    game.tarsk_white = tarsk_white;
    game.opening = book_line;
    std::vector<std::string> opening = book_line;
    if (opening.size() >= 7 && opening[0] == "fen") {
        for (size_t i = 1; i <= 6; ++i) game.start_fen += (i > 1 ? " " : "") + opening[i];
        // Removes "fen" and its six fields, so that opening[ply] is the move of that ply.
        opening.erase(opening.begin(), opening.begin() + 7);
    }
    const std::string start_line = game.start_fen.empty() ? "position startpos" : "position fen " + game.start_fen;
    // Black to move first shifts which ply is whose.
    const size_t black_first = split_words(game.start_fen).size() > 1 && split_words(game.start_fen)[1] == "b";

    Player tarsk{EngineProcess(settings.tarsk_path), "Tarsk", true, {}, {}};
    Player opponent{EngineProcess(settings.opponent_path), "Stockfish", false, {}, {}};
    StockfishOracle referee;
    const std::string ponder_on = "setoption name Ponder value true";
    const std::string chess960_on = "setoption name UCI_Chess960 value true";
    std::vector<std::string> tarsk_options;
    if (settings.ponder) tarsk_options.push_back(ponder_on);
    // Both engines and the referee must use the same castling notation, because moves are later
    // compared as plain text.
    if (settings.chess960) {
        tarsk_options.push_back(chess960_on);
        referee.send_option(chess960_on);
    }
    tarsk_options.insert(tarsk_options.end(), settings.tarsk_options.begin(), settings.tarsk_options.end());
    if (!handshake(tarsk, tarsk_options)) {
        game.failure = "Tarsk did not complete the uci/isready handshake";
        return game;
    }
    std::vector<std::string> opponent_options = settings.opponent_options;
    if (settings.ponder) opponent_options.push_back(ponder_on);
    if (settings.chess960) opponent_options.push_back(chess960_on);
    if (!handshake(opponent, opponent_options)) {
        game.termination = "opponent did not start";
        return game;
    }

    double clock_ms[2] = {double(settings.time_ms), double(settings.time_ms)};  // [0] White, [1] Black
    game.tarsk_lowest_clock_ms = settings.time_ms;
    std::map<std::string, int> seen;
    // The last move without its check or mate sign, held until the next pass has the board that
    // decides the sign.
    std::string pending_san;
    for (size_t ply = 0;; ++ply) {
        std::string position = with_moves(start_line, game.moves);
        std::vector<std::string> legal = referee.legal_moves(position);
        StockfishOracle::Board board = referee.board(position);
        if (!board.ok) {
            game.termination = "referee failed";
            return game;
        }
        // Check with no legal reply is mate, so "Qh5" becomes "Qh5#"; check with a reply gives
        // "Qh5+".
        if (!pending_san.empty()) game.san.push_back(pending_san + (board.in_check ? legal.empty() ? "#" : "+" : ""));
        int side = int((ply + black_first) % 2);  // 0 White to move
        // The side to move is the one that loses, so the same value serves for a loss on time.
        const char* winner_if_mated = side == 0 ? "0-1" : "1-0";
        // Tested before the draw rules, so a mate delivered on the hundredth half-move still
        // counts as a win.
        if (legal.empty()) {
            game.result = board.in_check ? winner_if_mated : "1/2-1/2";
            game.termination = board.in_check ? "checkmate" : "stalemate";
            break;
        }
        // The count includes the start position and those reached by book moves, and the third
        // occurrence ends the game.
        if (++seen[repetition_key(board.fen)] >= 3) {
            game.result = "1/2-1/2", game.termination = "threefold repetition";
            break;
        }
        if (halfmove_clock(board.fen) >= 100) {
            game.result = "1/2-1/2", game.termination = "fifty-move rule";
            break;
        }
        if (insufficient_material(board.fen)) {
            game.result = "1/2-1/2", game.termination = "insufficient material";
            break;
        }
        if (static_cast<int>(ply) >= settings.ply_cap) {
            game.result = "1/2-1/2", game.termination = "adjudicated at the ply cap";
            break;
        }

        std::string move;
        std::string ponder_reply;  // what the mover expects in return
        // Book moves are played for both sides without asking an engine, so they cost no clock
        // time.
        if (ply < opening.size()) {
            move = opening[ply];
        } else {
            Player& mover = (side == 0) == tarsk_white ? tarsk : opponent;
            const bool fixed_time = settings.movetime_ms > 0;
            char go_line[160];
            if (fixed_time) std::snprintf(go_line, sizeof go_line, "go movetime %d", settings.movetime_ms);
            else
                std::snprintf(go_line, sizeof go_line, "go wtime %d btime %d winc %d binc %d", int(clock_ms[0]),
                              int(clock_ms[1]), settings.increment_ms, settings.increment_ms);
            // What the move may take before it loses on time.
            const double limit_ms = fixed_time ? settings.movetime_ms + MOVETIME_MARGIN_MS : clock_ms[side];
            std::vector<std::string> lines;
            bool hit = false;
            if (!mover.ponder_move.empty()) {
                // No bestmove may come before "ponderhit" or "stop".
                std::string early;
                // A timeout of 0 takes only what has already arrived. The lines are kept so that
                // the log and the fault scan see them too.
                while (mover.process.read_line(early, 0)) {
                    lines.push_back(early);
                    if (early.rfind("bestmove", 0) == 0 && mover.is_tarsk)
                        game.failure = "bestmove while pondering: " + early + " after " + position;
                }
                // There is a last move to compare with, since ponder_move is set only after the
                // player's own move was added.
                hit = mover.ponder_move == game.moves.back();
                // On a hit the running search simply becomes the real one, so no new position or
                // go line is sent. Clearing ponder_move keeps the shutdown from sending it a
                // "stop". On a miss the old search must end before the new one starts.
                if (hit) {
                    mover.ponder_move.clear();
                    mover.process.send("ponderhit");
                    if (mover.is_tarsk) ++game.tarsk_ponderhits;
                } else {
                    if (mover.is_tarsk) ++game.tarsk_ponder_misses;
                    if (!stop_pondering(mover) && mover.is_tarsk && game.failure.empty())
                        game.failure = "no bestmove after stop while pondering, " + position + tarsk_tail(mover);
                }
            }
            if (!hit) {
                mover.process.send(position);
                mover.process.send(go_line);
            }
            // Started after the commands are sent, so the wait for a missed ponder search to stop
            // is not charged to the mover.
            Clock::time_point start = Clock::now();
            // The grace lets a late answer still be read and reported as a loss on time instead of
            // a missing move. A limit of 300 ms waits 5.3 seconds.
            bool answered = mover.process.read_until("bestmove ", lines, limit_ms / 1000 + GRACE_SECONDS);
            double used_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (mover.is_tarsk) {
                mover.log.insert(mover.log.end(), lines.begin(), lines.end());
                std::string fault = first_fault_line(lines);
                // The loop does not stop here: the move is still checked and recorded, and the
                // failure ends the game after that.
                if (!fault.empty()) game.failure = "fault line: " + fault + " after " + position + tarsk_tail(mover);
            }
            if (!answered) {
                if (!mover.is_tarsk) {
                    game.termination = "opponent gave no move";
                    return game;
                }
                // A status of 0 or more means that the process has ended, which tells an exit from
                // an engine that is just silent.
                int status = mover.process.wait_exit(1);
                game.failure = status >= 0 ? "Tarsk ended (status " + std::to_string(status) + ") without a bestmove"
                                           : "Tarsk gave no bestmove";
                game.failure += " after " + position + tarsk_tail(mover);
                break;
            }
            if (used_ms > limit_ms) {
                game.result = winner_if_mated, game.termination = mover.name + " lost on time";
                if (mover.is_tarsk)
                    game.failure = "time forfeit: " + std::to_string(int(used_ms)) + " ms used of " +
                                   std::to_string(int(limit_ms)) + " after " + (hit ? "ponderhit of " : "") + go_line +
                                   tarsk_tail(mover);
                break;
            }
            // Charged after the time test, so the increment cannot save a move that overran. A
            // clock of 1000 ms with 300 used and 50 added becomes 750.
            if (!fixed_time) clock_ms[side] += settings.increment_ms - used_ms;
            if (mover.is_tarsk) {
                game.tarsk_longest_move_ms = std::max(game.tarsk_longest_move_ms, used_ms);
                ++game.tarsk_moves;
                game.tarsk_move_ms_total += used_ms;
                if (hit) {
                    game.tarsk_hit_ms_total += used_ms;
                    game.tarsk_longest_hit_ms = std::max(game.tarsk_longest_hit_ms, used_ms);
                }
                game.tarsk_lowest_clock_ms = std::min(game.tarsk_lowest_clock_ms, clock_ms[side]);
            }
            std::vector<std::string> words = split_words(lines.back());
            // The line reads "bestmove e2e4 ponder e7e5", with the ponder part optional. A bare
            // "bestmove" leaves the move empty, which then fails the legality test.
            move = words.size() > 1 ? words[1] : "";
            if (settings.ponder && words.size() > 3 && words[2] == "ponder") ponder_reply = words[3];
        }
        bool is_legal = false;
        for (const std::string& candidate : legal) is_legal |= candidate == move;
        if (!is_legal) {
            // Book moves pass the same legality test, but a bad one is not blamed on Tarsk.
            bool by_tarsk = ply >= opening.size() && (side == 0) == tarsk_white;
            std::string text = "illegal move \"" + move + "\" after " + position;
            if (by_tarsk) game.failure = text + tarsk_tail(tarsk);
            else game.termination = "opening or opponent: " + text;
            break;
        }
        // Must use the board and legal moves from before this move.
        pending_san = san_of(board.fen, move, legal);
        game.moves.push_back(move);
        // Stops for a fault noted earlier in this ply, now that its move is in the record.
        if (!game.failure.empty()) break;
        if (!ponder_reply.empty()) {
            Player& mover = (side == 0) == tarsk_white ? tarsk : opponent;
            std::string after = with_moves(start_line, game.moves);
            // An illegal expected reply is a fault for Tarsk; from the opponent it only means that
            // it does not ponder this time.
            if (!referee.is_legal(after, ponder_reply)) {
                if (mover.is_tarsk) {
                    game.failure = "illegal ponder move \"" + ponder_reply + "\" after " + after + tarsk_tail(tarsk);
                    break;
                }
                continue;
            }
            // Thinks on the expected reply with the clocks as they now stand.
            char go_line[160];
            if (settings.movetime_ms > 0)
                std::snprintf(go_line, sizeof go_line, "go ponder movetime %d", settings.movetime_ms);
            else
                std::snprintf(go_line, sizeof go_line, "go ponder wtime %d btime %d winc %d binc %d", int(clock_ms[0]),
                              int(clock_ms[1]), settings.increment_ms, settings.increment_ms);
            // The position sent already includes the expected reply, as UCI pondering requires.
            // Setting ponder_move afterwards marks the search as one that still has to be settled.
            mover.process.send(with_moves(after, {ponder_reply}));
            mover.process.send(go_line);
            mover.ponder_move = ponder_reply;
        }
    }
    for (Player* player : {&tarsk, &opponent})
        if (!stop_pondering(*player) && player->is_tarsk && game.failure.empty())
            game.failure = "no bestmove after stop at the end of the game" + tarsk_tail(tarsk);
    // A break after the move was added leaves its text pending, for example 11 moves but 10 SAN
    // entries. It is added without a check sign.
    if (game.san.size() < game.moves.size()) game.san.push_back(pending_san);
    // A loss on time has already set its own termination and keeps it.
    if (!game.failure.empty() && game.termination.empty()) game.termination = "Tarsk fault";
    // Skipped after a failure, when the process may already be gone or not answering. A normal
    // "quit" is expected to end with status 1.
    if (game.failure.empty()) {
        tarsk.process.send("quit");
        if (tarsk.process.wait_exit(SETUP_TIMEOUT) != 1) game.failure = "Tarsk did not end with status 1 on quit";
    }
    opponent.process.send("quit");
    return game;
}

std::string game_pgn(const GameRecord& game) {
    std::string white = game.tarsk_white ? "Tarsk" : "Stockfish";
    std::string black = game.tarsk_white ? "Stockfish" : "Tarsk";
    std::string pgn = "[Event \"Tarsk test match\"]\n[Site \"test_match\"]\n[Date \"????.??.??\"]\n";
    pgn += "[Round \"" + std::to_string(game.round) + "\"]\n[White \"" + white + "\"]\n[Black \"" + black + "\"]\n";
    pgn += "[Result \"" + game.result + "\"]\n[Termination \"" + game.termination + "\"]\n";
    if (!game.start_fen.empty()) pgn += "[Variant \"Chess960\"]\n[SetUp \"1\"]\n[FEN \"" + game.start_fen + "\"]\n";
    std::string uci;
    for (const std::string& move : game.moves) uci += (uci.empty() ? "" : " ") + move;
    pgn += "[UCIMoves \"" + uci + "\"]\n\n";
    if (!game.failure.empty()) {
        std::string comment = game.failure;
        // A PGN comment ends at the first closing brace, so braces in the failure text are
        // replaced.
        for (char& c : comment)
            if (c == '{' || c == '}') c = '|';
        pgn += "{ FAILURE: " + comment + " }\n";
    }
    std::string line;
    for (size_t i = 0; i < game.san.size(); ++i) {
        // The number and White's move form one word, so a line break cannot part them; index 4
        // starts with "3. ".
        std::string word = (i % 2 == 0 ? std::to_string(i / 2 + 1) + ". " : "") + game.san[i];
        // The 1 is the joining space, which keeps lines to 79 characters: 75 plus a word of 3
        // fits, a word of 4 starts a new line.
        if (line.size() + word.size() + 1 > 79) {
            pgn += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (line.size() + game.result.size() + 1 > 79) {
        pgn += line + "\n";
        line.clear();
    }
    // The result follows without a leading space when the last line is empty, either because it
    // was just wrapped or because no move was played.
    return pgn + line + (line.empty() ? "" : " ") + game.result + "\n\n";
}
