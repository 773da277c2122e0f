#!/usr/bin/env bash
# Makes the Debian package of a build (default build/release) with cpack and checks it: its name, version and
# architecture, its file list (exactly tarsk and tarsk-tool in /usr/bin, the README and the copyright file in
# /usr/share/doc/tarsk), the copyright file's format, and that the extracted tarsk answers "uci" with "uciok". Also checks that
# cmake --install lays out the same files under a prefix. Installs nothing on the machine.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
build=$(realpath "${1:-build/release}")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/package/tarsk_${version}_${arch}.deb
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
check() {  # description, command...
    local what=$1; shift
    if "$@"; then echo "PASS: package: $what"; else echo "FAIL: package: $what"; status=1; fi
}

rm -f "$deb"
(cd "$build" && cpack -G DEB >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; echo "FAIL: package: cpack"; exit 1; }
check "$(basename "$deb") made" test -f "$deb"
check "control fields" test "$(dpkg-deb -f "$deb" Package Version Architecture | xargs)" = \
    "Package: tarsk Version: $version Architecture: $arch"

expected=$'./usr/bin/tarsk\n./usr/bin/tarsk-tool\n./usr/share/doc/tarsk/README.md\n./usr/share/doc/tarsk/copyright'
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
check "file list" test "$files" = "$expected"
[[ $files == "$expected" ]] || diff <(echo "$expected") <(echo "$files")

dpkg-deb -x "$deb" "$tmp/root"
check "copyright file in Debian's machine-readable format" grep -qx \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$tmp/root/usr/share/doc/tarsk/copyright"
answer=$(printf 'uci\nquit\n' | timeout 30 "$tmp/root/usr/bin/tarsk" | tr -d '\r')
check "the packaged tarsk answers uci" grep -qx uciok <<<"$answer"

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
installed=$(cd "$tmp/prefix" && find . -type f | sort)
check "cmake --install layout" test "$installed" = "${expected//.\/usr\//./}"
exit $status
