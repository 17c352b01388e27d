#!/usr/bin/env bash
# Builds the game (release) and opens its window. Extra arguments go to `tierfall play`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)" --target tierfall
exec build/release/tierfall play "$@"
