#!/usr/bin/env bash
# Checks one cross build (built by build.sh into build/NAME): its programs are self-contained (static ELF, or
# an .exe that imports only system DLLs), then the native test programs labelled 'programs' run against its
# tarsk, tarsk-tool and pending-input probe (ctest -L programs, with the programs replaced from the
# environment; see tests/CMakeLists.txt for which programs and why). The Windows builds need wine.sh start first.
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

for program in tarsk tarsk-tool; do
    file=$dir/$program$exe
    if [[ -z $exe ]]; then
        if "${binutils}readelf" -d "$file" 2>&1 | grep -q 'no dynamic section'; then
            pass "$program is linked statically"
        else
            fail "$program is not linked statically"
        fi
    else
        imports=$("${binutils}objdump" -p "$file" | awk '/DLL Name:/ { print $3 }' | sort | xargs)
        if [[ $imports == "KERNEL32.dll msvcrt.dll" ]]; then
            pass "$program$exe imports only system DLLs ($imports)"
        else
            fail "$program$exe imports '$imports', not only KERNEL32.dll msvcrt.dll"
        fi
    fi
done

# How a program of this build starts here, as one shell word list.
command_for() {
    local file=$1
    if [[ -z $exe ]]; then
        printf '%s %q' "$run" "$file"
    else
        # Under Wine a Linux pipe on standard input makes PeekNamedPipe fail; the relay gives Windows pipes.
        # Wine takes the program's path in Windows form; Z: is the Linux root.
        local windows="Z:${file//\//\\}"
        printf '%s %q %q' "$run" "$dir/platform/relay.exe" "$windows"
    fi
}

log=$dir/check.log
TARSK_ENGINE_CMD=$(command_for "$dir/tarsk$exe") \
TARSK_TOOL_CMD=$(command_for "$dir/tarsk-tool$exe") \
TARSK_PROBE_CMD=$(command_for "$dir/platform/pending_probe$exe") \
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
exit $status
