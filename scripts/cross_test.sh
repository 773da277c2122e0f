#!/usr/bin/env bash
# The cross builds: 32- and 64-bit ARM Linux under qemu, 32- and 64-bit Windows under Wine, each built from the
# same sources and checked like the native build, and each packed as a download and checked as scripts/release.sh
# does it (scripts/cross/: targets.sh lists them, install_tools.sh, build.sh, check.sh and archive.sh do the
# work). Each build is checked on its own as soon as it is built, all at once.
# The native test programs come from NATIVE_BUILD (default build/release), configured as scripts/test.sh does.
# Usage: cross_test.sh [NAME...] (default: all). TARSK_JOBS sets the parallelism (default: every core).
# Ends with a summary: a line per build (its name, PASS, FAIL or SKIPPED, and why), then the line
# "N passed, N failed, N skipped" (checks, not single tests).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
native=$(realpath -m "${NATIVE_BUILD:-build/release}")
jobs=${TARSK_JOBS:-$(nproc)}
targets=("${@:-${CROSS_TARGETS[@]}}")
share=$(( jobs / ${#targets[@]} ))
(( share < 1 )) && share=1

results=$(mktemp)
trap 'rm -f "$results"' EXIT
report() { echo "$1" | tee -a "$results"; }

echo "=== native test programs ($native)"
scripts/install_deps.sh cmake g++ make libgtest-dev stockfish || { report "FAIL: native: cannot install its tools"; }
if ! { cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DTARSK_TESTS=ON -DTARSK_WERROR=ON >/dev/null &&
       cmake --build "$native" -j "$jobs" >"$native/cross_native.log" 2>&1; }; then
    tail -n 30 "$native/cross_native.log"
    report "FAIL: native: build (log: $native/cross_native.log)"
    for name in "${targets[@]}"; do report "SKIPPED: $name: the native test programs did not build"; done
    targets_left=()
else
    targets_left=("${targets[@]}")
fi

echo "=== tools"
ready=()
wine_needed=0
for name in ${targets_left[@]+"${targets_left[@]}"}; do
    if scripts/cross/install_tools.sh "$name" >"$results.tools" 2>&1; then
        ready+=("$name")
        [[ $name == win* ]] && wine_needed=1
    else
        cat "$results.tools"
        grep '^SKIPPED: ' "$results.tools" >>"$results"
    fi
done
rm -f "$results.tools"
if (( wine_needed )) && ! scripts/cross/wine.sh start; then
    for name in "${ready[@]}"; do [[ $name == win* ]] && report "FAIL: $name: no Wine prefix"; done
    kept=()
    for name in "${ready[@]}"; do [[ $name == win* ]] || kept+=("$name"); done
    ready=(${kept[@]+"${kept[@]}"})
    wine_needed=0
fi

echo "=== building and checking ${ready[*]} ($share jobs each)"
for name in ${ready[@]+"${ready[@]}"}; do
    mkdir -p "build/$name"
    {
        if scripts/cross/build.sh "$name" "$share"; then
            echo "PASS: $name: build"
            scripts/cross/check.sh "$name" "$native" "$share"
        else
            echo "FAIL: $name: build (log: build/$name/build.log)"
        fi
    } >"build/$name/cross_test.out" 2>&1 &
done
wait
(( wine_needed )) && scripts/cross/wine.sh stop

for name in ${ready[@]+"${ready[@]}"}; do
    target_info "$name"
    echo "=== $title"
    cat "build/$name/cross_test.out"
    grep -E '^(PASS|FAIL|SKIPPED): ' "build/$name/cross_test.out" >>"$results"
done

# One line per build: its name, PASS, FAIL or SKIPPED, and what it is, or why it failed or was skipped.
echo "=== summary"
for name in "${targets[@]}"; do
    target_info "$name"
    verdict=PASS why=$title
    skipped=$(grep -m 1 "^SKIPPED: $name: " "$results") && verdict=SKIPPED why="$title: ${skipped#SKIPPED: "$name": }"
    failed=$(grep -m 1 "^FAIL: $name: " "$results") && verdict=FAIL why="$title: ${failed#FAIL: "$name": }"
    if [[ $verdict == PASS ]] && ! grep -q "^PASS: $name: engine tests" "$results"; then
        verdict=FAIL why="$title: no engine tests ran"
    fi
    printf '%-10s %-8s %s\n' "$name" "$verdict" "$why"
done
passed=$(grep -c '^PASS: ' "$results") failed=$(grep -c '^FAIL: ' "$results") skipped=$(grep -c '^SKIPPED: ' "$results")
echo "$passed passed, $failed failed, $skipped skipped"
(( failed == 0 ))
