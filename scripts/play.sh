#!/usr/bin/env bash
# Builds the engine and the developer tool (release) and starts the engine: it then speaks UCI on this terminal.
# The build reads none of the terminal's input (what is typed or piped in meanwhile waits for the engine) and
# reports its steps on standard error, so standard output carries only the engine's own lines.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
say() { echo "play.sh: $*" >&2; }
log=build/release/play.log
failed() {  # what failed
    # The compiler's and cmake's errors where there are any, else the end of the log.
    local errors
    errors=$(grep -E -A 4 'error:|CMake Error' "$log" | head -n 40)
    say "$1 failed (the whole log: $log):"
    if [[ -n $errors ]]; then echo "$errors" >&2; else tail -n 40 "$log" >&2; fi
    exit 1
}
scripts/install_deps.sh cmake g++ make </dev/null >&2 || { say "the build tools (cmake g++ make) are missing"; exit 1; }
mkdir -p build/release
say "configuring build/release"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARSK_TESTS=OFF </dev/null >"$log" 2>&1 ||
    failed "configuring build/release"
say "building tarsk and tarsk-tool"
# The build's own lines, shortened: one per file compiled and per step of the profile training.
cmake --build build/release --target tarsk tarsk-tool -j "${TARSK_JOBS:-$(nproc)}" </dev/null 2>&1 | tee -a "$log" |
    awk '/^\[ *[0-9]+%\] Profile training run \(/ { sub(/^[^(]*/, ""); print "play.sh: profile training copy " $0 }
         /^-- Profile training: / { sub(/^-- Profile training: /, ""); print "play.sh: training run: " $0 }
         /^\[ *[0-9]+%\] Built target tarsk_profile$/ && !optimised++ {
             print "play.sh: the optimised build, from the training counts" }
         /^\[ *[0-9]+%\] Building CXX object / { sub(/^.*\.dir\//, ""); sub(/\.o$/, ""); print "    compiling " $0 }
         /^\[ *[0-9]+%\] Linking CXX executable / { sub(/^.* executable /, ""); print "    linking " $0 }
         { fflush() }' >&2
[ "${PIPESTATUS[0]}" -eq 0 ] || failed "the build"
say "starting build/release/tarsk"
exec build/release/tarsk
