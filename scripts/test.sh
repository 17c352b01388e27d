#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: the unit and scenario tests,
# then the game window itself under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/check-layers.sh
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build build/ci -j"$jobs"
ctest --preset ci -j"$jobs"

# The same suite under the address and undefined-behaviour sanitizers.
cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

# Bot games killed at random moments must leave stores that pass every check and restart.
scripts/crash-trials.sh 30

# The real window: open it on a virtual display, let the loading screen run, quit by itself.
save_dir=$(mktemp -d)
trap 'rm -rf "$save_dir"' EXIT
xvfb-run -a -s "-screen 0 540x960x24" \
    build/ci/tierfall play --save-dir "$save_dir" --quit-after 4
echo "window test: the game opened under Xvfb and quit cleanly"
