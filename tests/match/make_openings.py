#!/usr/bin/env python3
# make_openings.py N PLIES SEED: N distinct random openings of PLIES plies, kept only when
# Stockfish (depth 10) scores the end position within 50 centipawns. One line of moves each.
import random, subprocess, sys
n, plies, seed = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
random.seed(seed)
sf = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
def send(line): sf.stdin.write(line + "\n"); sf.stdin.flush()
def until(prefix):
    lines = []
    while True:
        l = sf.stdout.readline()
        if not l: raise SystemExit("stockfish died")
        lines.append(l.strip())
        if l.startswith(prefix): return lines
send("uci"); until("uciok")
send("setoption name Threads value 1"); send("isready"); until("readyok")
seen, out = set(), []
while len(out) < n:
    moves = []
    for _ in range(plies):
        send("position startpos moves " + " ".join(moves)); send("go perft 1")
        legal = [l.split(":")[0] for l in until("Nodes searched") if ":" in l and not l.startswith("Nodes")]
        if not legal: break
        moves.append(random.choice(legal))
    if len(moves) < plies or " ".join(moves) in seen: continue
    send("position startpos moves " + " ".join(moves)); send("go depth 10")
    info = [l for l in until("bestmove") if " score " in l]
    w = info[-1].split()
    i = w.index("score")
    if w[i+1] != "cp" or abs(int(w[i+2])) > 50: continue
    seen.add(" ".join(moves)); out.append(" ".join(moves))
send("quit")
print("\n".join(out))
