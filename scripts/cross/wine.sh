#!/usr/bin/env bash
# wine.sh start: creates or updates the Wine prefix (build/wineprefix) and leaves a persistent wineserver with
# Wine's own services running, started here with no pipes of ours: a service that a test's first Windows
# program started would inherit that test's output pipe and keep it open. wine.sh stop: ends them all.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
# shellcheck source=scripts/cross/targets.sh
source scripts/cross/targets.sh
case ${1:-} in
    start)
        mkdir -p "$WINEPREFIX"
        wineserver -p </dev/null >/dev/null 2>&1
        if ! timeout 300 wineboot -i </dev/null >"$WINEPREFIX/../wineboot.log" 2>&1; then
            echo "wineboot could not set up $WINEPREFIX (log: build/wineboot.log)"
            exit 1
        fi ;;
    stop) wineserver -k 2>/dev/null; exit 0 ;;
    *) echo "usage: wine.sh start|stop" >&2; exit 2 ;;
esac
