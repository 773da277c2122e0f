#!/usr/bin/env bash
# The long run, outside CI: many fast games against a weak Stockfish, first with the
# sanitizer build, then with the release build. Any illegal move, crash, time forfeit
# or consistency line in Tarsk's output fails it.
#
#   scripts/long_run.sh [games per build] [base time ms] [increment ms]
#
# Environment: TARSK_LONG_RUN_DIR (build folders go below it, default "build"),
# TARSK_MATCH_PARALLEL (games at a time, default 4).
set -uo pipefail
cd "$(dirname "$0")/.."

games=${1:-200}
time_ms=${2:-1000}
inc_ms=${3:-100}
root=${TARSK_LONG_RUN_DIR:-build}
export TARSK_MATCH_PARALLEL=${TARSK_MATCH_PARALLEL:-4}

if [ ! -x /usr/games/stockfish ]; then
    echo "long run: no Stockfish at /usr/games/stockfish (Debian package stockfish)"
    exit 1
fi

status=0
run_build() {  # name, build folder, cmake options...
    local name=$1 dir=$2; shift 2
    echo "=== $name: building in $dir"
    cmake -S . -B "$dir" "$@" >/dev/null || { echo "$name: configure failed"; return 1; }
    cmake --build "$dir" --target tarsk test_match -j 4 >/dev/null || { echo "$name: build failed"; return 1; }
    local log="$dir/long_run.log"
    echo "=== $name: $games games at ${time_ms}+${inc_ms} ms, $TARSK_MATCH_PARALLEL at a time (log: $log)"
    local start=$SECONDS
    TARSK_MATCH_GAMES=$games TARSK_MATCH_TIME_MS=$time_ms TARSK_MATCH_INC_MS=$inc_ms \
        "$dir/tests/test_match" --gtest_filter=Match.TarskPlaysCleanGamesAgainstStockfish >"$log" 2>&1
    local rc=$?
    [ -f "$dir/match_games.pgn" ] && cp "$dir/match_games.pgn" "$dir/long_run_games.pgn"

    # The match test prints one "round N: ..." line per game and one failure message per faulty game.
    local played failed illegal crashed forfeits consistency
    played=$(grep -cE '^round [0-9]+: (Tarsk-Stockfish|Stockfish-Tarsk)' "$log")
    failed=$(grep -cE '^round [0-9]+: ' "$log"); failed=$((failed - played))
    illegal=$(grep -ciE '^round [0-9]+: .*illegal' "$log")
    crashed=$(grep -cE '^round [0-9]+: .*(ended|status|crash|without a bestmove)' "$log")
    forfeits=$(grep -cE '^round [0-9]+: .*(forfeit|late)' "$log")
    consistency=$(grep -cE '^round [0-9]+: .*fault line' "$log")
    local sanitizer
    sanitizer=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log")
    echo "$name: $played games in $((SECONDS - start)) s; failed games $failed (illegal moves $illegal," \
         "crashes $crashed, time forfeits $forfeits, consistency lines $consistency); sanitizer reports $sanitizer"
    grep -E '^Tarsk scored' "$log"
    if [ "$rc" -ne 0 ] || [ "$played" -ne "$games" ] || [ "$failed" -ne 0 ] || [ "$sanitizer" -ne 0 ]; then
        echo "$name: FAILED (test status $rc); failures:"
        grep -E '^round [0-9]+: ' "$log" | grep -vE '^round [0-9]+: (Tarsk-Stockfish|Stockfish-Tarsk)' | head -20
        return 1
    fi
    echo "$name: passed"
}

run_build sanitizer "$root/long-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSK_SANITIZE=ON || status=1
run_build release "$root/long-release" -DCMAKE_BUILD_TYPE=Release || status=1
exit $status
