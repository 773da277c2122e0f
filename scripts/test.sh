#!/usr/bin/env bash
# Builds everything and runs every test: the release build, the sanitizer build, the cross builds.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh cmake g++ make libgtest-dev stockfish || exit 1
jobs=$(nproc)
status=0

run_suite() {  # name, build folder, extra cmake options...
    local name=$1 dir=$2; shift 2
    echo "=== $name build"
    cmake -S . -B "$dir" "$@" >/dev/null || { echo "$name: configure failed"; return 1; }
    cmake --build "$dir" -j "$jobs" 2>&1 | grep -E "warning|error|Error" ; [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name: build failed"; return 1; }
    echo "=== $name tests"
    ctest --test-dir "$dir" --output-on-failure -j "$(( jobs > 4 ? 4 : jobs ))" --timeout 900
}

run_suite release build/release -DCMAKE_BUILD_TYPE=Release || status=1
run_suite sanitizer build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSK_SANITIZE=ON || status=1
if [ -x scripts/cross_test.sh ]; then
    echo "=== cross builds"
    scripts/cross_test.sh || status=1
fi
exit $status
