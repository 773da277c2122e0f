#!/usr/bin/env bash
# Speed of one build against another, measured the same way in one run: bench wall time per
# depth (rounds interleaved, medians), perft against Stockfish's bulk-counting "go perft", and
# the engine's peak resident size. Run it on a quiet machine; a loaded one widens the spread.
#
#   scripts/speed_compare.sh OLD_DIR NEW_DIR [ROUNDS]
# Each DIR holds a tarsk and a tarsk-tool (e.g. build/release). ROUNDS defaults to 5.
set -uo pipefail
old=${1:?usage: speed_compare.sh OLD_DIR NEW_DIR [ROUNDS]}
new=${2:?usage: speed_compare.sh OLD_DIR NEW_DIR [ROUNDS]}
rounds=${3:-5}
stockfish=${STOCKFISH:-/usr/games/stockfish}
for dir in "$old" "$new"; do
    for program in tarsk tarsk-tool; do
        [ -x "$dir/$program" ] || { echo "speed_compare: no $dir/$program"; exit 1; }
    done
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $rounds rounds"
echo
echo "| bench depth | old wall s | new wall s | ratio | old visited/s | new visited/s | nodes |"
echo "|---|---|---|---|---|---|---|"
for depth in 5 6 8 10; do
    declare -A wall=() visited=() nodes=()
    for ((r = 0; r < rounds; ++r)); do
        for side in old new; do
            dir=$old
            [ "$side" = new ] && dir=$new
            start=$(now_ms)
            out=$("$dir/tarsk-tool" bench "$depth")
            wall[$side]+="$(($(now_ms) - start)) "
            visited[$side]+="$(awk '$1 == "visited" {print $4}' <<<"$out") "
            nodes[$side]=$(awk '$1 == "nodes" {print $2}' <<<"$out")
        done
    done
    old_ms=$(tr ' ' '\n' <<<"${wall[old]}" | grep . | median)
    new_ms=$(tr ' ' '\n' <<<"${wall[new]}" | grep . | median)
    old_vps=$(tr ' ' '\n' <<<"${visited[old]}" | grep . | median)
    new_vps=$(tr ' ' '\n' <<<"${visited[new]}" | grep . | median)
    same=${nodes[new]}
    [ "${nodes[old]}" = "${nodes[new]}" ] || same="DIFFER ${nodes[old]} vs ${nodes[new]}"
    awk -v d="$depth" -v o="$old_ms" -v n="$new_ms" -v ov="$old_vps" -v nv="$new_vps" -v s="$same" \
        'BEGIN {printf "| %d | %.3f | %.3f | %.2f | %.2f M | %.2f M | %s |\n", d, o/1000, n/1000, o/n, ov/1e6, nv/1e6, s}'
done

# CPU seconds of a command, from bash's own accounting.
cpu_seconds() {
    local TIMEFORMAT=%U
    { time "$@" >/dev/null 2>&1; } 2>&1
}
stockfish_perft() {
    printf 'position %s\ngo perft %d\nquit\n' "$1" "$2" | "$stockfish"
}

echo
echo "| perft | Stockfish cpu s | old cpu s | new cpu s | old ratio | new ratio |"
echo "|---|---|---|---|---|---|"
kiwipete="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
start_fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
for entry in "start 6|startpos|$start_fen|6" "Kiwipete 5|fen $kiwipete|$kiwipete|5"; do
    IFS='|' read -r name position fen depth <<<"$entry"
    sf=() o=() n=()
    for ((r = 0; r < rounds; ++r)); do
        sf+=("$(cpu_seconds stockfish_perft "$position" "$depth")")
        o+=("$(cpu_seconds "$old/tarsk-tool" perft "$depth" "$fen")")
        n+=("$(cpu_seconds "$new/tarsk-tool" perft "$depth" "$fen")")
    done
    sf_s=$(printf '%s\n' "${sf[@]}" | median)
    o_s=$(printf '%s\n' "${o[@]}" | median)
    n_s=$(printf '%s\n' "${n[@]}" | median)
    awk -v m="$name" -v f="$sf_s" -v o="$o_s" -v n="$n_s" \
        'BEGIN {printf "| %s | %.2f | %.2f | %.2f | %.2f | %.2f |\n", m, f, o, n, f/o, f/n}'
done

# Peak resident size of an engine that searched the start position to depth 12, in KiB.
peak_rss() {
    local dir=$1 options=$2 record line
    record=$(mktemp)
    coproc ENGINE { /usr/bin/time -f %M -o "$record" "$dir/tarsk"; }
    printf 'uci\n%sposition startpos\ngo depth 12\n' "$options" >&"${ENGINE[1]}"
    while read -r line <&"${ENGINE[0]}"; do [[ $line == bestmove* ]] && break; done
    echo quit >&"${ENGINE[1]}"
    wait "$ENGINE_PID" 2>/dev/null
    tail -1 "$record"
    rm -f "$record"
}
echo
echo "| peak resident size | old KiB | new KiB |"
echo "|---|---|---|"
echo "| default table | $(peak_rss "$old" "") | $(peak_rss "$new" "") |"
hash16=$'setoption name Hash value 16\n'
echo "| Hash 16 | $(peak_rss "$old" "$hash16") | $(peak_rss "$new" "$hash16") |"
