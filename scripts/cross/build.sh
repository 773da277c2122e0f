#!/usr/bin/env bash
# Builds one cross build (or the static native one of the downloads, x86-64) into build/NAME: tarsk and
# tarsk-tool, linked statically, and the test helpers of tests/platform, warnings as errors.
# Usage: build.sh NAME [JOBS]. The log is build/NAME/build.log.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
name=$1 jobs=${2:-$(nproc)}
target_info "$name" || exit 2
dir=build/$name
toolchain_option=()
[[ -n $toolchain ]] && toolchain_option=(-DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/toolchains/$toolchain.cmake")
mkdir -p "$dir"
# CMake keeps the compiler of a folder's first configure: a changed toolchain needs fresh caches.
if [[ -n $toolchain ]]; then
    sum=$(cat cmake/toolchains/"$toolchain".cmake cmake/toolchains/cross.cmake | sha256sum)
    if [[ $(cat "$dir/toolchain.sum" 2>/dev/null) != "$sum" ]]; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles" "$dir/platform/CMakeCache.txt" "$dir/platform/CMakeFiles"
        echo "$sum" >"$dir/toolchain.sum"
    fi
fi
log=$dir/build.log
if cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTARSK_TESTS=OFF -DTARSK_WERROR=ON -DTARSK_STATIC=ON \
        "${toolchain_option[@]}" </dev/null >"$log" 2>&1 &&
    cmake --build "$dir" --target tarsk tarsk-tool -j "$jobs" </dev/null >>"$log" 2>&1 &&
    cmake -S tests/platform -B "$dir/platform" -DTARSK_WERROR=ON "${toolchain_option[@]}" </dev/null >>"$log" 2>&1 &&
    cmake --build "$dir/platform" -j "$jobs" </dev/null >>"$log" 2>&1; then
    exit 0
fi
tail -n 30 "$log"
exit 1
