#include "board/parse_fen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "board/attack_tests.h"
#include "board/castling.h"
#include "board/side.h"

namespace {

int piece_code(char c, bool& white) {
    static const char letters[] = "PNBRQK";
    white = c >= 'A' && c <= 'Z';
    const char upper = white ? c : static_cast<char>(c - 'a' + 'A');
    if ((c >= 'a' && c <= 'z') || white)
        for (int t = 0; t < 6; ++t)
            if (letters[t] == upper) return t + 1;
    return 0;
}

uint8_t file_of(char c) { return c >= 'a' && c <= 'h' ? static_cast<uint8_t>(c - 'a') : 255; }
uint8_t rank_of(char c) { return c >= '1' && c <= '8' ? static_cast<uint8_t>(c - '1') : 255; }

// Castling needs king and rook still on their home squares.
void drop_impossible_castling(Position& p) {
    const bool white_king_home = p.white_name_from_coord[4] == KING;
    const bool black_king_home = p.black_name_from_coord[60] == KING;
    if (!white_king_home || p.white_name_from_coord[7] != ROOK) p.castling_K = 0;
    if (!white_king_home || p.white_name_from_coord[0] != ROOK) p.castling_Q = 0;
    if (!black_king_home || p.black_name_from_coord[63] != ROOK) p.castling_k = 0;
    if (!black_king_home || p.black_name_from_coord[56] != ROOK) p.castling_q = 0;
}

// One Chess960 right: K or Q for the outermost rook on that side of the king, a file letter for
// the rook on that file. Kept only with the king on the back rank between b and g, the rook
// there on the named side, and no right on that side yet.
template <Colour C>
void read_chess960_right(Position& p, char letter) {
    using S = Side<C>;
    const PieceType* men = names<C>(p);
    int king = -1;
    for (int file = 1; file < 7; ++file)
        if (men[S::back_rank + file] == KING) king = file;
    if (king < 0) return;
    int rook = -1;
    if (letter == 'K')
        for (int file = 7; file > king && rook < 0; --file) rook = men[S::back_rank + file] == ROOK ? file : -1;
    else if (letter == 'Q')
        for (int file = 0; file < king && rook < 0; ++file) rook = men[S::back_rank + file] == ROOK ? file : -1;
    else if (letter >= 'A' && letter <= 'H' && men[S::back_rank + letter - 'A'] == ROOK) rook = letter - 'A';
    if (rook < 0 || rook == king) return;
    const bool long_side = rook < king;
    uint8_t& right = long_side ? castling_long<C>(p) : castling_short<C>(p);
    if (right != 0) return;
    const bool standard = king == 4 && rook == (long_side ? 0 : 7);
    right = standard ? castling_standard : uint8_t(castling_on_file + rook);
}

// Keeps the en-passant square only if a pawn of the side that just moved can have double-stepped over it.
void drop_impossible_passant(Position& p) {
    if (!p.taking_passage_yes) return;
    const bool white_to_move = p.colour_move == 1;
    bool possible = p.taking_passage_x < 8 && p.taking_passage_y == (white_to_move ? 5 : 2);
    if (possible) {
        const int target = p.taking_passage_x + 8 * p.taking_passage_y;
        const int pawn = white_to_move ? target - 8 : target + 8;
        const int origin = white_to_move ? target + 8 : target - 8;
        const PieceType* movers = white_to_move ? p.black_name_from_coord : p.white_name_from_coord;
        const Bitboard empty = ~p.all_piece;
        possible = (empty >> target & 1) && movers[pawn] == PAWN && (empty >> origin & 1);
    }
    if (!possible) {
        p.taking_passage_yes = 0;
        p.taking_passage_x = 0;
        p.taking_passage_y = 0;
    }
}

// At most 16 men and 8 pawns, and no more promoted pieces than missing pawns: then no
// move list can outgrow its 256 entries.
bool reachable_army(const Bitboard* pieces) {
    auto beyond = [&](int type, int start) { return std::max(0, pop_count(pieces[type]) - start); };
    const int pawns = pop_count(pieces[PAWN]);
    const int promoted = beyond(QUEEN, 1) + beyond(ROOK, 2) + beyond(BISHOP, 2) + beyond(KNIGHT, 2);
    int men = 0;
    for (int type = PAWN; type <= KING; ++type) men += pop_count(pieces[type]);
    return men <= 16 && pawns <= 8 && promoted <= 8 - pawns;
}

bool playable(const Position& p, FenRules rules) {
    constexpr Bitboard edge_ranks = 0xFF000000000000FFULL;
    const Bitboard pawns = p.white_piece[PAWN] | p.black_piece[PAWN];
    auto one = [](Bitboard b) { return b != 0 && (b & (b - 1)) == 0; };
    if (!one(p.white_piece[KING]) || !one(p.black_piece[KING]) || (pawns & edge_ranks)) return false;
    if (rules == FenRules::in_search) return true;
    if (!reachable_army(p.white_piece) || !reachable_army(p.black_piece)) return false;
    // The side that just moved cannot have left its king attacked.
    return p.colour_move == WHITE ? !black_in_check(p) : !white_in_check(p);
}

}  // namespace

bool parse_fen(Position& position, const char* text, FenRules rules, bool chess960) {
    Position& p = position;
    p = Position{};
    const size_t length = std::strlen(text);
    size_t i = 13;
    if (length <= i) return false;

    int rank = 7, file = 0;
    for (;; ++i) {
        if (i >= length) return false;  // no side to move
        const char c = text[i];
        if (c == ' ') break;
        if (c == '/') {
            --rank;
            file = 0;
            continue;
        }
        bool white = false;
        const int type = piece_code(c, white);
        const int width = type == 0 && c >= '2' && c <= '8' ? c - '0' : 1;
        if (rank < 0 || file + width > 8) return false;  // would leave the board
        if (type != 0) {
            const int s = rank * 8 + file;
            const Bitboard b = Bitboard{1} << s;
            if (white) {
                p.all_white_piece |= b;
                p.white_piece[type] |= b;
                p.white_name_from_coord[s] = static_cast<PieceType>(type);
            } else {
                p.all_black_piece |= b;
                p.black_piece[type] |= b;
                p.black_name_from_coord[s] = static_cast<PieceType>(type);
            }
        }
        file += width;
    }
    p.all_piece = p.all_white_piece | p.all_black_piece;

    while (i < length && text[i] == ' ') ++i;
    if (i >= length) return false;
    p.colour_move = text[i] == 'w' ? 1 : 0;
    ++i;
    if (i < length) ++i;  // the space behind it

    // A FEN that stops after the side to move reads as "-" for castling and en passant.
    const size_t rights_begin = i;
    for (; i < length && text[i] != ' '; ++i) {
        switch (text[i]) {
            case 'K': p.castling_K = 1; break;
            case 'Q': p.castling_Q = 1; break;
            case 'k': p.castling_k = 1; break;
            case 'q': p.castling_q = 1; break;
            default: break;
        }
    }
    while (i < length && text[i] == ' ') ++i;
    if (i < length && text[i] != '-') {
        p.taking_passage_yes = 1;
        p.taking_passage_x = file_of(text[i]);
        p.taking_passage_y = i + 1 < length ? rank_of(text[i + 1]) : 255;
    }
    // The half-move clock, when there is one; anything from 100 on is as drawn as 100.
    while (i < length && text[i] != ' ') ++i;
    while (i < length && text[i] == ' ') ++i;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        p.half_move_clock = uint8_t(std::min(FIFTY_MOVE_PLIES, 10 * p.half_move_clock + (text[i] - '0')));

    if (!playable(p, rules)) return false;
    if (chess960) {
        p.castling_K = p.castling_Q = p.castling_k = p.castling_q = 0;
        for (size_t r = rights_begin; r < length && text[r] != ' '; ++r) {
            if (text[r] >= 'A' && text[r] <= 'Z') read_chess960_right<WHITE>(p, text[r]);
            else read_chess960_right<BLACK>(p, static_cast<char>(text[r] - 'a' + 'A'));
        }
    } else {
        drop_impossible_castling(p);
    }
    set_castling_rooks(p);
    drop_impossible_passant(p);
    return true;
}

bool set_up_fen(Position& position, const char* fen, FenRules rules, bool chess960) {
    const std::string line = std::string("position fen ") + fen;
    return parse_fen(position, line.c_str(), rules, chess960);
}
