#!/usr/bin/env python3
# chess960_openings.py N SEED: N distinct Chess960 start positions as book lines ("fen ...") for a
# match with TARSK_MATCH_CHESS960=1, which plays each twice with colours reversed. Odd-numbered
# positions name their castling rooks Shredder-style (HAha), the others KQkq.
import os, random, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
from make_perft960 import start_fen

n, seed = int(sys.argv[1]), int(sys.argv[2])
for number in random.Random(seed).sample(range(960), n):
    print("fen " + start_fen(number, number % 2 == 1))
