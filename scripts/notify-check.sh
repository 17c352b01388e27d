#!/usr/bin/env bash
# Sends the reward's notice through libnotify to a notification server on a private session bus
# (dbus-run-session with the test's own listener) and prints the title and text the server got.
# Usage: scripts/notify-check.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
build="${1:-build/ci}"
exec dbus-run-session -- env TIERFALL_PRIVATE_BUS=1 "$build/tierfall_tests" \
    --gtest_filter='LibnotifyNotifierTest.*'
