#!/usr/bin/env bash
# Checks the format, builds everything and runs every test: the release build, its Debian package, the sanitizer build, the
# ThreadSanitizer build (its engine-process tests), the cross
# builds (scripts/cross_test.sh, each with its download checked as scripts/release.sh does; scripts/test.sh --native leaves them
# out). Ends with a summary: each suite passed, failed or was skipped, and why.
# Whatever a build folder held before (scripts/play.sh configures build/release without the tests), the tests
# are switched on and every program they run is deleted and linked afresh, so no result comes from an old binary.
# Reads no input. TARSK_JOBS sets the build parallelism (default: every core).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
exec </dev/null
scripts/install_deps.sh cmake g++ make dpkg-dev libgtest-dev stockfish clang-format zip unzip || exit 1
jobs=${TARSK_JOBS:-$(nproc)}
summary=()
verdict() {  # suite, PASS|FAIL|SKIPPED, why
    summary+=("$(printf '%-10s %-8s %s' "$1" "$2" "${3:-}")")
}

echo "=== format"
if scripts/check_format.sh; then verdict format PASS "clang-format"; else verdict format FAIL "scripts/check_format.sh (above)"; fi

# Returns 2 if the suite could not be built (why says which step), 1 if a test failed.
why=""
run_suite() {  # name, build folder, extra cmake options...
    local name=$1 dir=$2; shift 2
    echo "=== $name build"
    cmake -S . -B "$dir" -DTARSK_TESTS=ON -DTARSK_WERROR=ON "$@" >/dev/null || { why="configure failed"; return 2; }
    xargs -r rm -f <"$dir/test_programs.txt"
    cmake --build "$dir" -j "$jobs" 2>&1 | tee "$dir/build.log" | grep -E "warning|error|Error"
    if [ "${PIPESTATUS[0]}" -ne 0 ]; then
        why="build failed: $(grep -m 1 -E 'error|Error' "$dir/build.log" | cut -c 1-160)"
        return 2
    fi
    local program
    while read -r program; do
        [ -x "$program" ] || { why="$program was not built"; return 2; }
    done <"$dir/test_programs.txt"
    echo "=== $name tests"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(( jobs > 4 ? 4 : jobs ))" --timeout 900 \
        ${CTEST_LABEL:+-L "$CTEST_LABEL"} |
        tee "$dir/test.log"
    local status=${PIPESTATUS[0]}
    why=$(grep -E '^[0-9]+% tests passed' "$dir/test.log" | tail -n 1)
    (( status == 0 )) || return 1
}
suite() {  # name, build folder, extra cmake options...: runs it and records its verdict; returns run_suite's status
    run_suite "$@"
    local status=$?
    if (( status == 0 )); then verdict "$1" PASS "$why"; else verdict "$1" FAIL "$why"; fi
    return $status
}

suite release build/release -DCMAKE_BUILD_TYPE=Release
release_status=$?
if (( release_status == 2 )); then
    verdict package SKIPPED "the release build it packs failed"
else
    echo "=== package"
    package_log=$(mktemp)
    if scripts/check_package.sh build/release | tee "$package_log"; then
        verdict package PASS "$(grep -c '^PASS: ' "$package_log") checks of the .deb and cmake --install"
    else
        verdict package FAIL "$(grep -m 1 '^FAIL: ' "$package_log")"
    fi
    rm -f "$package_log"
fi
suite sanitizer build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSK_SANITIZE=ON
# ThreadSanitizer: the engine-process tests, the Threads transcripts among them. A report ends the engine
# at once with status 66, which no transcript takes for its own.
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" CTEST_LABEL=programs suite tsan build/tsan \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSK_TSAN=ON

if [ "${1:-}" != --native ]; then
    echo "=== cross builds"
    cross_log=$(mktemp)
    NATIVE_BUILD=build/release scripts/cross_test.sh | tee "$cross_log"
    cross_status=${PIPESTATUS[0]}
    # cross_test.sh's own summary lines are in this summary's form.
    mapfile -t -O "${#summary[@]}" summary < <(sed -n '/^=== summary$/,$p' "$cross_log" | grep -E '^\S+ +(PASS|FAIL|SKIPPED)( |$)')
    if (( cross_status != 0 )) && ! sed -n '/^=== summary$/,$p' "$cross_log" | grep -q -E '^\S+ +FAIL'; then
        first=$(sed -n 's/^FAIL: //p' "$cross_log" | head -n 1)
        verdict cross FAIL "${first:-scripts/cross_test.sh failed (above)}"
    fi
    rm -f "$cross_log"
else
    # shellcheck source=scripts/cross/targets.sh
    source scripts/cross/targets.sh
    for name in "${CROSS_TARGETS[@]}"; do verdict "$name" SKIPPED "--native leaves the cross builds out"; done
fi

echo "=== summary"
printf '%s\n' "${summary[@]}"
failed=$(printf '%s\n' "${summary[@]}" | grep -c -E '^\S+ +FAIL')
skipped=$(printf '%s\n' "${summary[@]}" | grep -c -E '^\S+ +SKIPPED')
echo "$(( ${#summary[@]} - failed - skipped )) suites passed, $failed failed, $skipped skipped"
(( failed == 0 ))
