#!/usr/bin/env bash
# Packs one build (built by build.sh into build/NAME) as a download and checks the download as a player gets it.
# The download is tarsk-VERSION-PLATFORM.tar.gz (Linux) or .zip (Windows) in OUTDIR (default build/NAME): one folder
# of that name holding the engine, tarsk-tool, README.md and LICENSE. Unpacked elsewhere, it must hold exactly
# these, its programs must be self-contained (static ELF, or an .exe that imports only system DLLs), its engine
# must answer "uci" with "uciok" and its tarsk-tool bench must give the pinned signature of the build's keys
# (tests/data/bench_signatures). The Windows builds need wine.sh start first. The files' time is
# SOURCE_DATE_EPOCH (default: the last commit's), so the same commit packs to the same bytes.
# Usage: archive.sh NAME [OUTDIR]. Prints a line "PASS: NAME: ..." or "FAIL: NAME: ..." per check; exits 1 if
# one failed.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
name=$1
target_info "$name" || exit 2
build=$(realpath -m build/"$name")
out=$(realpath -m "${2:-$build}")
status=0
pass() { echo "PASS: $name: $*"; }
fail() { echo "FAIL: $name: $*"; status=1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null)
[[ -n $version ]] || { fail "download: build/$name is not configured"; exit 1; }
folder=tarsk-$version-$platform
if [[ -z $exe ]]; then archive=$folder.tar.gz; else archive=$folder.zip; fi
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/pack/$folder" "$tmp/unpacked" "$out"
rm -f "$out/$archive"
if ! install -m 755 "$build/tarsk$exe" "$build/tarsk-tool$exe" "$tmp/pack/$folder/" ||
   ! install -m 644 README.md LICENSE "$tmp/pack/$folder/"; then
    fail "$archive: a file to pack is missing"
    exit 1
fi
touch -d "@$epoch" "$tmp/pack/$folder" "$tmp/pack/$folder"/*
if [[ -z $exe ]]; then
    tar -C "$tmp/pack" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$folder" | gzip -n -9 >"$out/$archive" &&
        tar -C "$tmp/unpacked" -xzf "$out/$archive"
else
    (cd "$tmp/pack" && zip -q -X -r -9 "$out/$archive" "$folder") && unzip -q "$out/$archive" -d "$tmp/unpacked"
fi || { fail "$archive: packing or unpacking failed"; exit 1; }

expected=$(printf "./$folder/%s\n" LICENSE README.md "tarsk$exe" "tarsk-tool$exe" | LC_ALL=C sort)
found=$(cd "$tmp/unpacked" && find . -type f | LC_ALL=C sort)
if [[ $found == "$expected" ]]; then
    pass "$archive holds $(echo "${expected//.\/$folder\//}" | xargs)"
else
    fail "$archive holds: $(echo "$found" | xargs)"
fi

dir=$tmp/unpacked/$folder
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

engine=$(command_for "$dir/tarsk$exe" "$build")
tool=$(command_for "$dir/tarsk-tool$exe" "$build")
answer=$(printf 'uci\nquit\n' | eval "timeout $(( 30 * scale )) $engine" 2>&1 | tr -d '\r')
if grep -qx uciok <<<"$answer"; then
    pass "the unpacked tarsk$exe answers uci with uciok"
else
    fail "the unpacked tarsk$exe does not answer uci with uciok: $(echo "$answer" | tail -n 3 | xargs)"
fi
pinned=$(awk -v keys="$keys" '$1 == keys && $2 == "default" { print $3 }' tests/data/bench_signatures)
nodes=$(eval "timeout $(( 120 * scale )) $tool bench" </dev/null 2>&1 | tr -d '\r' | sed -n 's/^nodes \([0-9]*\) .*/\1/p')
if [[ -n $pinned && $nodes == "$pinned" ]]; then
    pass "the unpacked tarsk-tool$exe bench gives the pinned signature $pinned ($keys keys)"
else
    fail "the unpacked tarsk-tool$exe bench gives '$nodes', pinned: '$pinned' ($keys keys)"
fi
exit $status
