#!/usr/bin/env python3
"""Writes perft960.epd: Chess960 positions with Stockfish's perft counts (UCI_Chess960 true).

    tests/data/make_perft960.py [STOCKFISH] > tests/data/perft960.epd

Run once; the test suite compares tarsk's counts with the stored ones and needs no Stockfish.
Four groups: the 960 start positions (depth 4), positions from random play out of them that
keep castling rights (depth 3 or 4), built positions with the back rank cleared and enemy
sliders put on the lines the king crosses or behind the castling rook, and positions with a
third rook outside a castling one (X-FEN names the castling rook by its file).
"""
import random
import subprocess
import sys

STOCKFISH = sys.argv[1] if len(sys.argv) > 1 else "/usr/games/stockfish"


def start_rank(n):
    """The back rank of Chess960 start position n (0-959), by the standard numbering."""
    rank = [None] * 8
    n, b1 = divmod(n, 4)
    rank[2 * b1 + 1] = "B"
    n, b2 = divmod(n, 4)
    rank[2 * b2] = "B"
    n, q = divmod(n, 6)
    free = [i for i in range(8) if rank[i] is None]
    rank[free[q]] = "Q"
    knights = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)][n]
    free = [i for i in range(8) if rank[i] is None]
    for k in knights:
        rank[free[k]] = "N"
    free = [i for i in range(8) if rank[i] is None]
    for i, piece in zip(free, "RKR"):
        rank[i] = piece
    return "".join(rank)


def start_fen(n, shredder):
    rank = start_rank(n)
    if shredder:
        rooks = [i for i, p in enumerate(rank) if p == "R"]
        rights = "".join("ABCDEFGH"[i] for i in reversed(rooks)) + "".join("abcdefgh"[i] for i in reversed(rooks))
    else:
        rights = "KQkq"
    return f"{rank.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{rank} w {rights} - 0 1"


class Stockfish:
    def __init__(self):
        self.p = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.send("setoption name UCI_Chess960 value true")
        self.wait("readyok", "isready")

    def send(self, line):
        self.p.stdin.write(line + "\n")

    def wait(self, prefix, line=None):
        if line:
            self.send(line)
        lines = []
        while True:
            text = self.p.stdout.readline()
            if not text:
                raise RuntimeError("stockfish ended")
            text = text.rstrip("\n")
            lines.append(text)
            if text.startswith(prefix):
                return lines

    def perft(self, position, depth):
        self.send(position)
        lines = self.wait("Nodes searched", f"go perft {depth}")
        moves = [l.split(":")[0] for l in lines if ": " in l and not l.startswith("Nodes")]
        return int(lines[-1].split()[-1]), moves

    def fen(self, position):
        self.send(position)
        lines = self.wait("Checkers", "d")
        return next(l[5:] for l in lines if l.startswith("Fen: "))


def board_of(fen):
    rows = fen.split()[0].split("/")
    board = {}
    for r, row in enumerate(rows):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
            else:
                board[(7 - r) * 8 + f] = c
                f += 1
    return board


def placement(board):
    rows = []
    for rank in range(7, -1, -1):
        row, gap = "", 0
        for f in range(8):
            c = board.get(rank * 8 + f)
            if c is None:
                gap += 1
            else:
                row += (str(gap) if gap else "") + c
                gap = 0
        rows.append(row + (str(gap) if gap else ""))
    return "/".join(rows)


def x_fen_rights(fen):
    """Shredder rights to X-FEN: K or Q for the outermost rook of its side, the file otherwise."""
    fields = fen.split()
    board = board_of(fen)
    out = ""
    for c in fields[2]:
        if c == "-":
            return fen
        white = c.isupper()
        back = 0 if white else 56
        king = next(s % 8 for s, p in board.items() if p == ("K" if white else "k"))
        file = "abcdefgh".index(c.lower())
        rook = "R" if white else "r"
        side = range(file + 1, 8) if file > king else range(0, file)
        outermost = not any(board.get(back + f) == rook for f in side)
        letter = ("K" if file > king else "Q") if outermost else c.upper()
        out += letter if white else letter.lower()
    fields[2] = out
    return " ".join(fields)


def reachable(board, white):
    """As a game can reach: no more promoted pieces than pawns missing."""
    men = [p for p in board.values() if p.isupper() == white]
    count = {t: sum(1 for p in men if p.upper() == t) for t in "PNBRQ"}
    promoted = max(0, count["Q"] - 1) + sum(max(0, count[t] - 2) for t in "RBN")
    return len(men) <= 16 and promoted <= 8 - count["P"]


def castlings(moves, fen):
    board = board_of(fen)
    found = []
    for m in moves:
        a = "abcdefgh".index(m[0]) + 8 * (int(m[1]) - 1)
        b = "abcdefgh".index(m[2]) + 8 * (int(m[3]) - 1)
        pa, pb = board.get(a, ""), board.get(b, "")
        if pa.upper() == "K" and pb.upper() == "R" and pa.isupper() == pb.isupper():
            found.append(m)
    return found


def random_play(sf, rng, count):
    out = []
    while len(out) < count:
        n = rng.randrange(960)
        root = f"position fen {start_fen(n, False)}"
        played = []
        plies = rng.randrange(4, 28)
        for _ in range(plies):
            fen = sf.fen(f"{root} moves {' '.join(played)}" if played else root)
            _, moves = sf.perft(f"position fen {fen}", 1)
            if not moves:
                break
            board = board_of(fen)
            castle = castlings(moves, fen)
            # King and rook moves would spend the rights: rarely; castling now and then.
            weights = []
            for m in moves:
                piece = board["abcdefgh".index(m[0]) + 8 * (int(m[1]) - 1)].upper()
                weights.append(0.05 if m in castle else 0.1 if piece in "KR" else 1.0)
            played.append(rng.choices(moves, weights)[0])
        fen = sf.fen(f"{root} moves {' '.join(played)}")
        if fen.split()[2] == "-":
            continue
        out.append((fen, f"random play from {n}"))
    return out


def built(sf, rng, count):
    """Back ranks cleared to king and rooks, pawns thinned, enemy sliders on the king's lines."""
    out = []
    while len(out) < count:
        n = rng.randrange(960)
        board = board_of(start_fen(n, False))
        for s in list(board):
            p = board[s]
            if p.upper() in "BNQ" and rng.random() < 0.8:
                del board[s]
            elif p.upper() == "P" and rng.random() < 0.35:
                del board[s]
        mover_white = rng.random() < 0.5
        back = 0 if mover_white else 56
        for _ in range(rng.randrange(1, 4)):
            piece = rng.choice("RQB")
            piece = piece.lower() if mover_white else piece
            # On our back rank beyond the rooks, or on a file or diagonal through it.
            if rng.random() < 0.4:
                empty = [back + f for f in range(8) if back + f not in board]
            else:
                empty = [s for s in range(8, 56) if s not in board]
            if empty:
                board[rng.choice(empty)] = piece
        if not reachable(board, True) or not reachable(board, False):
            continue
        side = "w" if mover_white else "b"
        fen = sf.fen(f"position fen {placement(board)} {side} KQkq - 0 1")
        if fen.split()[2] == "-":
            continue
        # The side that just moved cannot be in check.
        other = fen.split()
        other[1] = "b" if mover_white else "w"
        sf.send(f"position fen {' '.join(other)}")
        checkers = next(l for l in sf.wait("Checkers", "d") if l.startswith("Checkers"))
        if checkers.split(":")[1].strip():
            continue
        out.append((fen, f"built from {n}"))
    return out


def second_rooks(sf, rng, count):
    """A third rook outside a castling rook, so that X-FEN names the castling rook by its file."""
    out = []
    while len(out) < count:
        n = rng.randrange(960)
        rank = start_rank(n)
        rooks = [i for i, p in enumerate(rank) if p == "R"]
        outside = [f for f in range(8) if f < rooks[0] or f > rooks[1]]
        if not outside:
            continue
        board = board_of(start_fen(n, False))
        rights = "".join("ABCDEFGH"[f] for f in reversed(rooks)) + "".join("abcdefgh"[f] for f in reversed(rooks))
        for s in list(board):
            if board[s].upper() in "BNQ" and rng.random() < 0.8:
                del board[s]
        for back, rook, pawns in ((0, "R", range(8, 16)), (56, "r", range(48, 56))):
            del board[rng.choice(list(pawns))]  # the pawn that promoted
            board[back + rng.choice(outside)] = rook
        if not reachable(board, True) or not reachable(board, False):
            continue
        fen = x_fen_rights(f"{placement(board)} {rng.choice('wb')} {rights} - 0 1")
        other = fen.split()
        other[1] = "b" if other[1] == "w" else "w"
        sf.send(f"position fen {' '.join(other)}")
        checkers = next(l for l in sf.wait("Checkers", "d") if l.startswith("Checkers"))
        if checkers.split(":")[1].strip():
            continue
        out.append((fen, f"second rook from {n}"))
    return out


def main():
    rng = random.Random(960)
    sf = Stockfish()
    cases = [(start_fen(n, n % 2 == 1), f"start {n}", 4) for n in range(960)]
    for fen, name in random_play(sf, rng, 140) + built(sf, rng, 110):
        if rng.random() < 0.5:
            fen = x_fen_rights(fen)
        cases.append((fen, name, 4))
    cases += [(fen, name, 4) for fen, name in second_rooks(sf, random.Random(9600), 20)]
    print("# Chess960 perft counts from Stockfish 15.1 (UCI_Chess960 true), written by make_perft960.py.")
    print("# Format as perft.epd: FEN ;D<depth> <nodes> ;name. Rights as KQkq, Shredder-FEN or X-FEN.")
    for fen, name, depth in cases:
        nodes, _ = sf.perft(f"position fen {fen}", depth)
        if depth == 4 and nodes > 6_000_000:
            depth = 3
            nodes, _ = sf.perft(f"position fen {fen}", depth)
        print(f"{fen} ;D{depth} {nodes} ;{name}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
