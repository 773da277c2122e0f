#!/usr/bin/env bash
# Wall time a go line takes, from the moment it is written to the engine until its bestmove
# line is read, against the time the engine may use: the movetime, or half of the side to
# move's clock. Run it on an idle machine for exact figures; a loaded one adds its delays.
# "used" includes the pipe's round trip, so a result is OVER only past 2 ms beyond the allowed time.
#
#   scripts/time_limits.sh [engine]        (default build/release/tarsk)
set -uo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build/release/tarsk}
if [ ! -x "$engine" ]; then
    echo "time_limits: no engine at $engine (build it: cmake --build build/release --target tarsk)"
    exit 1
fi

positions=(
    "quiet|startpos"
    "middlegame|fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"
    "kiwipete, b|fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"
    "queens, w|fen qqqqkqqq/rrbbnnqq/8/8/8/8/RRBBNNQQ/QQQQKQQQ w - - 0 1"
    "queens, b|fen qqqqkqqq/rrbbnnqq/8/8/8/8/RRBBNNQQ/QQQQKQQQ b - - 0 1"
)
go_lines=(
    "movetime 100" "movetime 300" "movetime 1000" "movetime 3000"
    "wtime 300 btime 300 winc 5000 binc 5000"
    "wtime 100 btime 100 winc 3000 binc 3000"
    "wtime 1000 btime 60000 winc 10000 binc 0"
    "wtime 60000 btime 1000 winc 0 binc 10000"
    "wtime 50 btime 50"
    "wtime 10 btime 10 winc 100 binc 100"
    "wtime 0 btime 0 winc 1000 binc 1000"
)

# The time the engine may use for one go line with the side to move ("w" or "b"), in ms.
allowed_ms() {
    local line=$1 side=$2
    if [[ $line =~ movetime\ ([0-9]+) ]]; then echo "${BASH_REMATCH[1]}"; return; fi
    local key=wtime; [ "$side" = b ] && key=btime
    [[ $line =~ $key\ ([0-9]+) ]] && echo $(( BASH_REMATCH[1] / 2 ))
}

coproc ENGINE { exec "$engine"; }
exec 3>&"${ENGINE[1]}" 4<&"${ENGINE[0]}"
send() { printf '%s\n' "$1" >&3; }
wait_for() {  # prefix; leaves the line in $reply
    while IFS= read -r -t 60 reply <&4; do [[ $reply == "$1"* ]] && return 0; done
    return 1
}
send uci; wait_for uciok || { echo "time_limits: the engine did not answer uci"; exit 1; }

printf '%-12s %-44s %8s %8s %8s  %s\n' position go allowed used spare result
status=0
for entry in "${positions[@]}"; do
    name=${entry%%|*} spec=${entry#*|}
    side=w; [[ $spec == *" b "* ]] && side=b
    for line in "${go_lines[@]}"; do
        send "position $spec"
        send isready; wait_for readyok
        start=$EPOCHREALTIME
        send "go $line"
        if ! wait_for bestmove; then echo "time_limits: no bestmove for go $line in $name"; exit 1; fi
        end=$EPOCHREALTIME
        used=$(( (${end/./} - ${start/./}) / 1000 ))
        allowed=$(allowed_ms "$line" "$side")
        result=ok; (( used > allowed + 2 )) && { result=OVER; status=1; }
        printf '%-12s %-44s %8d %8d %8d  %s\n' "$name" "go $line" "$allowed" "$used" $(( allowed - used )) "$result"
    done
done
send quit
exit $status
