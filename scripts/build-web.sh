#!/usr/bin/env bash
# Builds the browser edition with emscripten into BUILD_DIR, packing the assets a native build
# generated into ASSET_DIR. Usage: scripts/build-web.sh BUILD_DIR ASSET_DIR [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"
assets="$2"
shift 2
# Debian's emscripten runs its optimiser on the system's acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs=$(nproc 2>/dev/null || echo 2)
# Configured every time, so the options given hold (and a failed configure does not stick).
emcmake cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DORCH_PREBUILT_ASSETS="$assets" \
  "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
