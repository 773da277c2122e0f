# shellcheck shell=bash disable=SC2034
# The cross builds and the static native one of the downloads, sourced by the scripts beside it. target_info NAME
# sets, for that build:
#   title      what it is
#   platform   the end of its download's name, tarsk-VERSION-PLATFORM.tar.gz (or .zip for Windows)
#   toolchain  its file in cmake/toolchains/ (none for the native build)
#   binutils   the prefix of its binutils (readelf, objdump)
#   packages   the Debian packages it needs (cross compiler and runner)
#   run        the command that runs one of its programs here (the program's path follows)
#   exe        the programs' file suffix
#   keys       the Zobrist keys its rand fills: native (the C library's) or msvcrt (Windows')
#   scale      how much longer than natively a test may wait for it (TARSK_TIME_SCALE)
#   skip_tests ctest -E pattern of the tests that do not hold on it, each with its reason below
CROSS_TARGETS=(arm aarch64 win win64)
# What scripts/release.sh builds and packs: this machine's own kind (x86-64 Linux) and the cross builds.
RELEASE_TARGETS=(x86-64 "${CROSS_TARGETS[@]}")

target_info() {
    skip_tests='^$'
    case $1 in
        x86-64) title="64-bit x86 Linux (static, native)" platform=linux-x86-64 toolchain="" binutils=""
            packages="g++" run="" exe="" keys=native scale=1 ;;
        arm) title="32-bit ARM Linux (qemu-arm)" platform=linux-armhf toolchain=arm-linux-gnueabihf
            binutils=arm-linux-gnueabihf- packages="g++-arm-linux-gnueabihf qemu-user" run=qemu-arm exe=""
            keys=native scale=10 ;;
        aarch64) title="64-bit ARM Linux (qemu-aarch64)" platform=linux-aarch64 toolchain=aarch64-linux-gnu
            binutils=aarch64-linux-gnu- packages="g++-aarch64-linux-gnu qemu-user" run=qemu-aarch64 exe=""
            keys=native scale=10 ;;
        win) title="32-bit Windows (Wine)" platform=windows-x86 toolchain=mingw-w64-i686 binutils=i686-w64-mingw32-
            packages="g++-mingw-w64-i686 wine wine32:i386" run=wine exe=.exe keys=msvcrt scale=5 ;;
        win64) title="64-bit Windows (Wine)" platform=windows-x86-64 toolchain=mingw-w64-x86_64
            binutils=x86_64-w64-mingw32- packages="g++-mingw-w64-x86-64 wine wine64" run=wine exe=.exe
            keys=msvcrt scale=5 ;;
        *) echo "unknown cross build '$1' (known: ${RELEASE_TARGETS[*]})" >&2; return 1 ;;
    esac
    if [[ $exe == .exe ]]; then
        # Under Wine every character of the unbuffered standard input is a round trip to the wine server
        # (about 0.15 ms): the queue's byte bound needs over 2 MB of lines, which takes far past the test's limit.
        skip_tests='^GoTranscript\.LinesPastTheQueueBoundAreDropped$'
    fi
}

# How a program built for the current target (target_info) starts here, as one shell word list. BUILD is its
# build folder, for the Windows pipe relay.
command_for() {  # program file, build folder
    local file=$1 build=$2
    if [[ -z $exe ]]; then
        printf '%s %q' "$run" "$file"
    else
        # Under Wine a Linux pipe on standard input makes PeekNamedPipe fail; the relay gives Windows pipes.
        # Wine takes the program's path in Windows form; Z: is the Linux root.
        local windows="Z:${file//\//\\}"
        printf '%s %q %q' "$run" "$build/platform/relay.exe" "$windows"
    fi
}

# Wine keeps one prefix for both Windows builds (a 64-bit prefix runs 32-bit programs too).
export WINEPREFIX=${WINEPREFIX:-$(realpath -m build/wineprefix)} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
