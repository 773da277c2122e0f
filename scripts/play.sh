#!/usr/bin/env bash
# Builds the engine and the developer tool (release) and starts the engine: it then speaks UCI on this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh cmake g++ make >&2
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARSK_TESTS=OFF >/dev/null
cmake --build build/release --target tarsk tarsk-tool -j "${TARSK_JOBS:-$(nproc)}" >/dev/null
exec build/release/tarsk
