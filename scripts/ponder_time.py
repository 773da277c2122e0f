#!/usr/bin/env python3
"""Time from "ponderhit" to the bestmove against the time the same go line takes without pondering.

For each position, clock line and ponder time: a fresh engine answers "go <clocks>" (timed from the
go line), and another fresh engine gets "go ponder <clocks>", then "ponderhit" after the ponder time
(timed from the ponderhit). Pondering must save time: every ponderhit answer should come no later
than the plain one. Wall times in seconds, pipe round trip included; a loaded machine adds its delays.

    scripts/ponder_time.py [engine] [ponder seconds, comma-separated]   (build/release/tarsk; 1,5,10)
"""
import subprocess
import sys
import time

POSITIONS = [
    "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
]
CLOCKS = [
    "wtime 300000 btime 300000 winc 2000 binc 2000",
    "wtime 60000 btime 60000 winc 1000 binc 1000",
]


class Engine:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("setoption name Ponder value true")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def bestmove(self):
        for line in self.process.stdout:
            if line.startswith("bestmove"):
                return line.split()[1]
        raise RuntimeError("the engine ended without a bestmove")

    def close(self):
        self.send("quit")
        self.process.wait()


def plain(path, position, clocks):
    engine = Engine(path)
    engine.send("position " + position)
    start = time.monotonic()
    engine.send("go " + clocks)
    engine.bestmove()
    used = time.monotonic() - start
    engine.close()
    return used


def pondered(path, position, clocks, ponder_seconds):
    engine = Engine(path)
    engine.send("position " + position)
    engine.send("go ponder " + clocks)
    time.sleep(ponder_seconds)
    start = time.monotonic()
    engine.send("ponderhit")
    engine.bestmove()
    used = time.monotonic() - start
    engine.close()
    return used


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "build/release/tarsk"
    ponder_times = [float(t) for t in (sys.argv[2] if len(sys.argv) > 2 else "1,5,10").split(",")]
    plain_times, hit_times, later = [], [], 0
    for position in POSITIONS:
        for clocks in CLOCKS:
            base = plain(path, position, clocks)
            plain_times.append(base)
            for ponder_seconds in ponder_times:
                used = pondered(path, position, clocks, ponder_seconds)
                hit_times.append(used)
                later += used > base + 0.05
                print(f"{position[:40]:40} | {clocks[:13]} | plain {base:6.2f} s | ponder {ponder_seconds:4.1f} s, "
                      f"then {used:6.2f} s{'  LATER' if used > base + 0.05 else ''}", flush=True)
    print(f"plain go: mean {sum(plain_times) / len(plain_times):.2f} s, longest {max(plain_times):.2f} s "
          f"({len(plain_times)} searches)")
    print(f"after ponderhit: mean {sum(hit_times) / len(hit_times):.2f} s, longest {max(hit_times):.2f} s "
          f"({len(hit_times)} searches, {later} later than their plain go)")


if __name__ == "__main__":
    main()
