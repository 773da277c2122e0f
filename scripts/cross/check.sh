#!/usr/bin/env bash
# Checks one cross build (built by build.sh into build/NAME): the native test programs labelled 'programs' run
# against its tarsk, tarsk-tool and pending-input probe (ctest -L programs, with the programs replaced from the
# environment; see tests/CMakeLists.txt for which programs and why), then its download is packed and checked as
# scripts/release.sh does it (archive.sh). The Windows builds need wine.sh start first.
# Usage: check.sh NAME NATIVE_BUILD [JOBS]. Prints a line "PASS: ...", "FAIL: ..." or "SKIPPED: ..." per check;
# exits 1 if one failed. The test log is build/NAME/check.log.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
name=$1 native=$2 jobs=${3:-1}
target_info "$name" || exit 2
dir=$(realpath build/"$name")
status=0
pass() { echo "PASS: $name: $*"; }
fail() { echo "FAIL: $name: $*"; status=1; }

log=$dir/check.log
TARSK_ENGINE_CMD=$(command_for "$dir/tarsk$exe" "$dir") \
TARSK_TOOL_CMD=$(command_for "$dir/tarsk-tool$exe" "$dir") \
TARSK_PROBE_CMD=$(command_for "$dir/platform/pending_probe$exe" "$dir") \
TARSK_ENGINE_CRLF=$([[ -n $exe ]] && echo 1 || echo 0) TARSK_TOOL_KEYS=$keys TARSK_TIME_SCALE=$scale \
    ctest --test-dir "$native" -L programs -E "$skip_tests" -j "$jobs" --output-on-failure --no-tests=error \
    >"$log" 2>&1
tests_status=$?
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
skipped=$(grep -c '(Skipped)$' "$log")
if (( tests_status == 0 )); then
    pass "engine tests: ${summary:-no summary} ($skipped skipped as not for this build's keys)"
else
    fail "engine tests: ${summary:-ctest failed} (log: $log)"
    sed -n '/The following tests FAILED:/,$p' "$log" | sed 's/^/    /'
fi
scripts/cross/archive.sh "$name" || status=1
exit $status
