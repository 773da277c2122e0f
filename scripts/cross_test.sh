#!/usr/bin/env bash
# Builds Tarsk for 32-bit ARM Linux and 32-bit Windows, runs both under qemu-arm and Wine and compares them with
# the native x86-64 build: perft counts, bench signatures, a UCI transcript that stops, asks and quits during a
# search, and (Windows) the pending-input test on its own. Ends with the line "N passed, N failed, N skipped".
# Build folders: NATIVE_BUILD, ARM_BUILD, WIN_BUILD (default build/cross-native, build/arm, build/win).
set -uo pipefail
trap '' PIPE  # an engine that has ended must fail a check, not kill this script
cd "$(dirname "$0")/.."
root=$(pwd)

NATIVE_BUILD=$(realpath -m "${NATIVE_BUILD:-build/cross-native}")
ARM_BUILD=$(realpath -m "${ARM_BUILD:-build/arm}")
WIN_BUILD=$(realpath -m "${WIN_BUILD:-build/win}")
PERFT_DEPTH=3
BENCH_DEPTH=5
# Well past the first poll, which comes after 50002 search_white calls (about half of the nodes counted).
SEARCH_NODES=500000
jobs=$(nproc)
(( jobs > 4 )) && jobs=4

passed=0 failed=0 skipped=0
pass() { echo "PASS: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
skip() { echo "SKIPPED: $*"; skipped=$((skipped + 1)); }
check() {  # description, command...: passes when the command succeeds
    local what=$1; shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ---- building

build() {  # label, folder, cmake options...
    local label=$1 dir=$2; shift 2
    mkdir -p "$dir"
    if cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTARSK_TESTS=OFF "$@" >"$dir/cross_build.log" 2>&1 &&
        cmake --build "$dir" --target tarsk tarsk-tool -j "$jobs" >>"$dir/cross_build.log" 2>&1; then
        pass "$label build"
        return 0
    fi
    tail -n 30 "$dir/cross_build.log"
    fail "$label build (log: $dir/cross_build.log)"
    return 1
}

# Wine takes the engine's path in Windows form; Z: is the Linux root.
win_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

# ---- perft and bench

grep -v '^#' tests/data/perft.epd | cut -d';' -f1 | sed 's/ *$//' >"$tmp/fens"
awk -v key="D$PERFT_DEPTH" '!/^#/ { n = "?"; split($0, f, ";");
    for (i in f) { split(f[i], w, " "); if (w[1] == key) n = w[2] } print n }' tests/data/perft.epd >"$tmp/perft_expected"

perft_counts() {  # runner..., tool: counts for every FEN, CR stripped
    timeout 600 "$@" perft "$PERFT_DEPTH" <"$tmp/fens" | tr -d '\r'
}

bench_signature() {  # runner..., tool[, --msvcrt-keys]: N of the last line "nodes N nps R"
    timeout 600 "$@" bench "$BENCH_DEPTH" | tr -d '\r' | awk '$1 == "nodes" { n = $2 } END { print n }'
}

check_perft() {  # label, runner..., tool
    local label=$1; shift
    perft_counts "$@" >"$tmp/perft_$label"
    if cmp -s "$tmp/perft_$label" "$tmp/perft_expected"; then
        pass "$label perft $PERFT_DEPTH of $(wc -l <"$tmp/fens") positions"
    else
        fail "$label perft $PERFT_DEPTH (expected | got):"
        paste "$tmp/perft_expected" "$tmp/perft_$label" | awk '$1 != $2' | head -n 5
    fi
}

check_bench() {  # label, expected signature, runner..., tool
    local label=$1 expected=$2; shift 2
    local got
    got=$(bench_signature "$@")
    if [[ -n $got && $got == "$expected" ]]; then
        pass "$label bench $BENCH_DEPTH signature $got"
    else
        fail "$label bench $BENCH_DEPTH signature '${got}' (expected '$expected')"
    fi
}

# ---- talking to a running program through two FIFOs

start_program() {  # label, command...: output and status go to the global handles below
    talk_label=$1; shift
    rm -f "$tmp/in" "$tmp/out"
    mkfifo "$tmp/in" "$tmp/out"
    "$@" <"$tmp/in" >"$tmp/out" 2>&1 &
    program_pid=$!
    exec {to_program}>"$tmp/in" {from_program}<"$tmp/out"
    partial=""
    talk_log="$tmp/talk_$talk_label"
    : >"$talk_log"
}

send() { echo "> $1" >>"$talk_log"; printf '%s\n' "$1" >&"$to_program" 2>/dev/null; return 0; }
close_input() { exec {to_program}>&-; }

read_line() {  # timeout in seconds: 0 and $line, 1 on timeout, 2 at end of output
    local part="" status
    IFS= read -r -t "$1" part <&"$from_program"
    status=$?
    if (( status == 0 )); then
        line=${partial}${part}
        partial=""
    else
        partial+=$part
        (( status > 128 )) && return 1
        [[ -z $partial ]] && return 2
        line=$partial  # a last line without a newline
        partial=""
    fi
    line=${line%$'\r'}
    echo "< $line" >>"$talk_log"
    return 0
}

expect() {  # extended regex, timeout seconds[, regex that must not come first]: 0 and $line when it came
    local want=$1 deadline=$((SECONDS + $2)) forbidden=${3:-}
    while (( SECONDS < deadline )); do
        read_line 1
        case $? in
            0) ;;
            1) continue ;;
            *) echo "  (output ended while waiting for /$want/)"; return 1 ;;
        esac
        [[ $line =~ $want ]] && return 0
        if [[ -n $forbidden && $line =~ $forbidden ]]; then
            echo "  (got '$line' while waiting for /$want/)"
            return 1
        fi
    done
    echo "  (no /$want/ within $2 s)"
    return 1
}

expect_search_nodes() {  # minimum nodes, timeout: an info line with at least that many nodes, no bestmove
    local deadline=$((SECONDS + $2))
    while (( SECONDS < deadline )); do
        expect '^info .* nodes ([0-9]+) ' $((deadline - SECONDS)) '^bestmove' || return 1
        (( BASH_REMATCH[1] >= $1 )) && return 0
    done
    return 1
}

expect_fast_rates() {  # timeout: until "bestmove", every iteration timed at the 10 ms floor has nps = 100 × nodes
    local fast=0
    while expect '^(info |bestmove)' "$1"; do
        if [[ $line == bestmove* ]]; then
            (( fast > 0 )) && return 0
            echo "  (no iteration at the 10 ms floor)"
            return 1
        fi
        [[ $line =~ \ nodes\ ([0-9]+)\ nps\ ([0-9]+)\ time\ 10\  ]] || continue
        if (( BASH_REMATCH[2] != BASH_REMATCH[1] * 100 )); then
            echo "  (nps ${BASH_REMATCH[2]} for ${BASH_REMATCH[1]} nodes in 10 ms)"
            return 1
        fi
        fast=$((fast + 1))
    done
    return 1
}

# movetime ms, timeout: ends on its own on the wall clock, not before half the movetime (catches a wrong clock
# rate); progress lines count their time from the go line, so the last one lies within the movetime.
expect_timed_search() {
    local movetime=$1 start=${EPOCHREALTIME/[.,]/} last=-1
    while expect '^(info  depth |bestmove)' "$2"; do
        if [[ $line == bestmove* ]]; then
            local wall=$(( (${EPOCHREALTIME/[.,]/} - start) / 1000 ))
            (( wall >= movetime / 2 && last <= movetime )) && return 0
            echo "  (bestmove after $wall ms, last progress line at $last ms, movetime $movetime ms)"
            return 1
        fi
        [[ $line =~ \ time\ ([0-9]+)\  ]] && last=${BASH_REMATCH[1]}
    done
    return 1
}

finish_program() {  # expected exit status, timeout: output must end and the status agree
    local expected=$1 deadline=$((SECONDS + $2))
    close_input 2>/dev/null
    while (( SECONDS < deadline )); do
        read_line 1
        (( $? == 2 )) && break
    done
    exec {from_program}<&-
    if (( SECONDS >= deadline )); then
        echo "  (still running after $2 s)"
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        return 1
    fi
    wait "$program_pid"
    local status=$?
    (( status == expected )) && return 0
    echo "  (exit status $status, expected $expected)"
    return 1
}

show_talk() { echo "  transcript of $talk_label:"; tail -n 12 "$talk_log" | sed 's/^/    /'; }

step() {  # description, command...: one checked step of a conversation; on failure the transcript is shown
    local what=$1; shift
    if "$@"; then pass "$talk_label: $what"; return 0; fi
    fail "$talk_label: $what"
    show_talk
    return 1
}

# The time of a progress line counts from the go line: the first search, which under qemu also pays for the
# translation of the code, may miss the 10 ms floor, so the rates are checked on the second.
# "isready" during a search is answered at once and the search goes on; "stop" ends it; "quit" ends the process.
# The search must keep running with no input at all: a pending-input test that blocked at the first poll
# would hold it there, and the info lines would stop.
check_transcript() {  # label, engine command...
    local label=$1; shift
    start_program "$label" "$@"
    {
        send uci && step "uci" expect '^uciok$' 60 &&
        send isready && step "isready" expect '^readyok $' 30 &&
        send "position startpos" && send "go depth 3" && step "first search" expect '^bestmove ' 60 &&
        send "go depth 3" &&
        step "fast iterations report nps = 100 x nodes" expect_fast_rates 60 &&
        send "go movetime 200" && step "go movetime 200 ends on the clock" expect_timed_search 200 120 &&
        send "go infinite" &&
        step "search goes on past $SEARCH_NODES nodes with no input" expect_search_nodes "$SEARCH_NODES" 300 &&
        send isready && step "isready during the search" expect '^readyok $' 60 '^bestmove' &&
        send stop && step "stop during the search" expect '^bestmove [a-h][1-8][a-h][1-8]' 60 &&
        send isready && step "isready after the search" expect '^readyok $' 30 '^bestmove' &&
        send "position startpos moves e2e4 e7e5" && send "go infinite" &&
        step "second search" expect_search_nodes 1 120 &&
        send quit &&
        step "quit during the search" expect '^Tarsk: quit command\. I am terminated\.$' 60 '^bestmove' &&
        step "quit ends with status 1" finish_program 1 30
    } || { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; exec {from_program}<&- {to_program}>&-; } 2>/dev/null
}

# End of input during a search: the search still ends on its clock and answers, then the process ends with 0.
check_end_of_input() {  # label, engine command...
    local label=$1; shift
    start_program "$label" "$@"
    {
        send "position startpos" && send "go movetime 300" &&
        step "search started" expect '^info  depth 1 ' 60 &&
        close_input && step "end of input during the search, then bestmove" expect '^bestmove ' 120 &&
        step "end of input ends with status 0" finish_program 0 30
    } || { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; exec {from_program}<&- {to_program}>&-; } 2>/dev/null
}

# The Windows pending-input test alone: answers "nothing waiting" without blocking, sees each line, sees the end.
check_probe() {  # label, probe command...
    start_program "$1" "${@:2}"
    {
        step "nothing waiting" expect '^idle$' 60 &&
        send hello && step "a line waiting" expect '^line hello$' 30 &&
        step "nothing waiting again" expect '^idle$' 30 &&
        close_input && step "end of input" expect '^end$' 30 &&
        step "exit status 0" finish_program 0 30
    } || { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; exec {from_program}<&- {to_program}>&-; } 2>/dev/null
}

# ---- tools

can_install() { [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; }

tools_for() {  # label, packages...: installs what is missing; says why when it cannot
    local label=$1; shift
    if scripts/install_deps.sh "$@"; then return 0; fi
    local reason="apt-get failed"
    can_install || reason="not root, or no apt-get"
    skip "$label: cannot install $* ($reason)"
    return 1
}

wine_tools() {
    if ! dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386; then
        if ! can_install; then
            skip "Windows: 32-bit Wine needs the i386 architecture (dpkg --add-architecture i386, as root)"
            return 1
        fi
        dpkg --add-architecture i386 || { skip "Windows: dpkg --add-architecture i386 failed"; return 1; }
    fi
    tools_for "Windows" wine wine32:i386
}

# ---- native reference

echo "=== native x86-64"
summary() { echo "$passed passed, $failed failed, $skipped skipped"; }
# Without the native reference nothing can be compared.
scripts/install_deps.sh cmake g++ make || { fail "native: cannot install cmake g++ make"; summary; exit 1; }
build "native" "$NATIVE_BUILD" || { summary; exit 1; }
native_tool=("$NATIVE_BUILD/tarsk-tool")
check_perft native "${native_tool[@]}"
native_signature=$(bench_signature "${native_tool[@]}")
msvcrt_signature=$(bench_signature "${native_tool[@]}" --msvcrt-keys)
echo "native bench $BENCH_DEPTH signatures: C library keys $native_signature, MSVCRT keys $msvcrt_signature"
check_transcript native "$NATIVE_BUILD/tarsk"
check_end_of_input "native end of input" "$NATIVE_BUILD/tarsk"

# ---- 32-bit ARM Linux under qemu-arm

echo "=== 32-bit ARM Linux (qemu-arm)"
if tools_for "ARM" g++-arm-linux-gnueabihf qemu-user &&
    build "ARM" "$ARM_BUILD" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/arm-linux-gnueabihf.cmake"; then
    for program in tarsk tarsk-tool; do
        check "ARM $program is linked statically" \
            bash -c "arm-linux-gnueabihf-readelf -d '$ARM_BUILD/$program' | grep -q 'no dynamic section'"
    done
    check_perft ARM qemu-arm "$ARM_BUILD/tarsk-tool"
    check_bench ARM "$native_signature" qemu-arm "$ARM_BUILD/tarsk-tool"
    check_transcript ARM qemu-arm "$ARM_BUILD/tarsk"
    check_end_of_input "ARM end of input" qemu-arm "$ARM_BUILD/tarsk"
fi

# ---- 32-bit Windows under Wine

echo "=== 32-bit Windows (Wine)"
export WINEPREFIX="$WIN_BUILD/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if tools_for "Windows" g++-mingw-w64-i686 && wine_tools &&
    build "Windows" "$WIN_BUILD" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-i686.cmake"; then
    helpers_built=1
    cmake -S tests/platform -B "$WIN_BUILD/platform" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-i686.cmake" >"$WIN_BUILD/platform.log" 2>&1 &&
        cmake --build "$WIN_BUILD/platform" -j "$jobs" >>"$WIN_BUILD/platform.log" 2>&1 || helpers_built=0
    check "Windows relay and pending-input probe build (log: $WIN_BUILD/platform.log)" test "$helpers_built" = 1
    for program in tarsk tarsk-tool; do
        imports=$(i686-w64-mingw32-objdump -p "$WIN_BUILD/$program.exe" | awk '/DLL Name:/ { print $3 }' | sort | xargs)
        check "Windows $program.exe imports only system DLLs ($imports)" \
            test "$imports" = "KERNEL32.dll msvcrt.dll"
    done
    mkdir -p "$WINEPREFIX"
    if timeout 300 wineboot -i >"$WIN_BUILD/wineboot.log" 2>&1; then
        check_perft Windows wine "$WIN_BUILD/tarsk-tool.exe"
        check_bench Windows "$msvcrt_signature" wine "$WIN_BUILD/tarsk-tool.exe"
        if (( helpers_built )); then
            check_probe "Windows pending-input probe" wine "$WIN_BUILD/platform/relay.exe" \
                "$(win_path "$WIN_BUILD/platform/pending_probe.exe")"
            check_transcript Windows wine "$WIN_BUILD/platform/relay.exe" "$(win_path "$WIN_BUILD/tarsk.exe")"
            check_end_of_input "Windows end of input" \
                wine "$WIN_BUILD/platform/relay.exe" "$(win_path "$WIN_BUILD/tarsk.exe")"
        fi
    else
        fail "Windows: wineboot could not create $WINEPREFIX (log: $WIN_BUILD/wineboot.log)"
    fi
    wineserver -k 2>/dev/null
fi

summary
(( failed == 0 ))
