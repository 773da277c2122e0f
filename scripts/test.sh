#!/usr/bin/env bash
# Checks the format, builds everything and runs every test: the release build, its Debian package, the sanitizer build, the cross
# builds (scripts/cross_test.sh; scripts/test.sh --native leaves them out).
# Whatever a build folder held before (scripts/play.sh configures build/release without the tests), the tests
# are switched on and every program they run is deleted and linked afresh, so no result comes from an old binary.
# TARSK_JOBS sets the build parallelism (default: every core).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh cmake g++ make dpkg-dev libgtest-dev stockfish clang-format || exit 1
jobs=${TARSK_JOBS:-$(nproc)}
status=0

echo "=== format"
scripts/check_format.sh || status=1

run_suite() {  # name, build folder, extra cmake options...
    local name=$1 dir=$2; shift 2
    echo "=== $name build"
    cmake -S . -B "$dir" -DTARSK_TESTS=ON -DTARSK_WERROR=ON "$@" >/dev/null || { echo "$name: configure failed"; return 1; }
    xargs -r rm -f <"$dir/test_programs.txt"
    cmake --build "$dir" -j "$jobs" 2>&1 | grep -E "warning|error|Error" ; [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name: build failed"; return 1; }
    local program
    while read -r program; do
        [ -x "$program" ] || { echo "$name: $program was not built"; return 1; }
    done <"$dir/test_programs.txt"
    echo "=== $name tests"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(( jobs > 4 ? 4 : jobs ))" --timeout 900
}

if run_suite release build/release -DCMAKE_BUILD_TYPE=Release; then
    echo "=== package"
    scripts/check_package.sh build/release || status=1
else
    status=1
fi
run_suite sanitizer build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSK_SANITIZE=ON || status=1
if [ "${1:-}" != --native ]; then
    echo "=== cross builds"
    NATIVE_BUILD=build/release scripts/cross_test.sh || status=1
fi
exit $status
