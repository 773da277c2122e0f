#!/usr/bin/env bash
# Builds the downloads of the current commit and checks each as a player gets it. Run by hand, as root where
# tools are missing (it installs them as the test command does). Into build/dist/ (emptied first):
#   tarsk-VERSION-PLATFORM.tar.gz (Linux: x86-64, aarch64, armhf) and .zip (Windows: x86-64, x86), each a folder
#     with the engine, tarsk-tool, README.md and LICENSE, statically linked (scripts/cross/: build.sh builds,
#     archive.sh packs and checks: uci answered, pinned bench signature, under qemu or Wine where not native);
#   tarsk_VERSION_ARCH.deb, this machine's Debian package (scripts/check_package.sh makes and checks it);
#   SHA256SUMS of them all.
# From a clean tree: the work tree must match its commit (no uncommitted change), and everything is built from
# a copy of that commit (git archive) in build/release-tree, so no build folder or untracked file goes in.
# TARSK_JOBS sets the parallelism (default: every core). Exits 1 if any download is missing or fails a check.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
say() { echo "release.sh: $*"; }
if [[ -n $(git status --porcelain) ]]; then
    say "the tree has changes that are not committed (git status): commit them first" >&2
    exit 1
fi
commit=$(git rev-parse --short HEAD)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
jobs=${TARSK_JOBS:-$(nproc)}
dist=$(realpath -m build/dist) tree=$(realpath -m build/release-tree)
rm -rf "$dist" "$tree"
mkdir -p "$dist" "$tree"
git archive HEAD | tar -x -C "$tree" || exit 1
cd "$tree" || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
say "commit $commit, built in $tree"

scripts/install_deps.sh cmake g++ make dpkg-dev zip unzip </dev/null || exit 1
scripts/cross/install_tools.sh "${CROSS_TARGETS[@]}" </dev/null || { say "a release needs every download"; exit 1; }
scripts/cross/wine.sh start || exit 1

# Every build at once, each packed and checked as soon as it is built; the package beside them.
share=$(( jobs / (${#RELEASE_TARGETS[@]} + 1) ))
(( share < 1 )) && share=1
say "building ${RELEASE_TARGETS[*]} and the Debian package ($share jobs each)"
for name in "${RELEASE_TARGETS[@]}"; do
    mkdir -p "build/$name"
    {
        if scripts/cross/build.sh "$name" "$share"; then
            echo "PASS: $name: build"
            scripts/cross/archive.sh "$name" "$dist"
        else
            echo "FAIL: $name: build (log: $tree/build/$name/build.log)"
        fi
    } >"build/$name/release.out" 2>&1 &
done
mkdir -p build/release
{
    if cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARSK_TESTS=OFF </dev/null >build/release/build.log 2>&1 &&
       cmake --build build/release --target tarsk tarsk-tool -j "$share" </dev/null >>build/release/build.log 2>&1; then
        echo "PASS: package: build"
        scripts/check_package.sh build/release </dev/null && cp build/release/package/*.deb "$dist/"
    else
        echo "FAIL: package: build (log: $tree/build/release/build.log)"
    fi
} >build/release/release.out 2>&1 &
wait
scripts/cross/wine.sh stop
for name in "${RELEASE_TARGETS[@]}"; do
    target_info "$name"
    echo "=== $title"
    cat "build/$name/release.out"
done
echo "=== Debian package"
cat build/release/release.out

cd "$dist" || exit 1
expected=$(( ${#RELEASE_TARGETS[@]} + 1 ))
mapfile -t files < <(LC_ALL=C ls tarsk-* tarsk_*.deb 2>/dev/null)
sha256sum "${files[@]}" >SHA256SUMS
echo "=== $dist"
stat -c '%10s  %n' "${files[@]}" SHA256SUMS
if grep -q '^FAIL: ' "$tree"/build/*/release.out || (( ${#files[@]} != expected )); then
    say "FAILED: ${#files[@]} of $expected downloads made, or a check failed (above)"
    exit 1
fi
say "all $expected downloads made and checked"
