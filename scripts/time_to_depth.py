#!/usr/bin/env python3
"""Time to depth with more threads: how much sooner the bench positions finish the same depth.

For each bench position, Threads 1 picks the depth whose iteration ends nearest the target time
(2 s, in ratio); positions whose searches end before a quarter of it are left out. Then each
Threads value searches "go depth D" after "ucinewgame", timed from the go line to the bestmove,
ROUNDS times; the median per position, then the geometric mean over the positions.
Wall times include the pipe round trip; run it on a quiet machine with a core for every thread.

    scripts/time_to_depth.py [engine] [threads, comma-separated] [rounds] [target seconds] [Hash MB]
    (defaults: build/release/tarsk 1,2,4,8 3 2 64: threads share the table, and the default 1 MB
    would have them evict each other's entries)
"""
import math
import re
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def bench_fens():
    text = (ROOT / "src/tools/bench_positions.cpp").read_text()
    return re.findall(r'"([^"]+ [wb] [^"]*)"', text)


class Engine:
    def __init__(self, path, threads, hash_mb):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send(f"setoption name Hash value {hash_mb}")
        self.send(f"setoption name Threads value {threads}")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def lines_until_bestmove(self):
        for line in self.process.stdout:
            yield line
            if line.startswith("bestmove"):
                return
        raise RuntimeError("the engine ended without a bestmove")

    def close(self):
        self.send("quit")
        self.process.wait()


def pick_depth(engine, fen, target_ms):
    """The depth whose last line at Threads 1 came nearest the target time."""
    engine.send("ucinewgame")
    engine.send(f"position fen {fen}")
    engine.send(f"go movetime {4 * target_ms}")
    finished = {}  # depth -> time of its last line
    for line in engine.lines_until_bestmove():
        m = re.search(r"\bdepth (\d+)\b.*\btime (\d+)\b", line)
        if m:
            finished[int(m.group(1))] = int(m.group(2))
    # The deepest depth can be unfinished when the time ran out: use only those followed by another.
    depths = sorted(finished)[:-1] or sorted(finished)
    depth = min(depths, key=lambda d: abs(math.log(max(finished[d], 1) / target_ms)))
    return depth, finished[depth]


def time_depth(engine, fen, depth):
    engine.send("ucinewgame")
    engine.send(f"position fen {fen}")
    engine.send("isready")
    for line in engine.process.stdout:
        if line.startswith("readyok"):
            break
    began = time.monotonic()
    engine.send(f"go depth {depth}")
    for _ in engine.lines_until_bestmove():
        pass
    return time.monotonic() - began


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build/release/tarsk")
    threads = [int(t) for t in (sys.argv[2] if len(sys.argv) > 2 else "1,2,4,8").split(",")]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    target_ms = int(1000 * float(sys.argv[4])) if len(sys.argv) > 4 else 2000
    hash_mb = int(sys.argv[5]) if len(sys.argv) > 5 else 64
    fens = bench_fens()
    one = Engine(path, 1, hash_mb)
    picked = [pick_depth(one, fen, target_ms) for fen in fens]
    one.close()
    # A position that ends its search long before the target (a mate, a forced line) measures
    # only the threads' start: it is left out.
    kept = [(fen, d) for fen, (d, ms) in zip(fens, picked) if ms >= target_ms / 4]
    fens, depths = [fen for fen, _ in kept], [d for _, d in kept]
    print(f"{len(fens)} of {len(picked)} positions, depths {min(depths)}-{max(depths)}, {rounds} rounds", flush=True)
    means = {}
    for n in threads:
        engine = Engine(path, n, hash_mb)
        per_position = [statistics.median(time_depth(engine, fen, d) for _ in range(rounds))
                        for fen, d in zip(fens, depths)]
        engine.close()
        means[n] = math.exp(sum(math.log(max(t, 1e-3)) for t in per_position) / len(per_position))
        print(f"Threads {n}: geometric mean {means[n]:.3f} s, x{means[threads[0]] / means[n]:.2f}", flush=True)


if __name__ == "__main__":
    main()
