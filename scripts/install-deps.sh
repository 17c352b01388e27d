#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tierfall need.
# Usage: scripts/install-deps.sh [play|test|fuzz]   (test adds the headless display, the mouse and
# screen-grab tools that drive and record the window in it, the sqlite3 tool, and dbus-daemon for
# the private session bus the notices are tested on; fuzz adds clang and its libFuzzer runtime,
# which only scripts/fuzz.sh uses)
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
          librsvg2-dev libcairo2-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev
          libbenchmark-dev libnotify-dev libcli11-dev libfontconfig-dev)
if [ "${1:-play}" = test ]; then
    packages+=(sqlite3 xvfb xauth xdotool x11-apps netpbm desktop-file-utils dbus-daemon)
elif [ "${1:-play}" = fuzz ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    echo "Not running as root: using sudo for apt-get."
    as_root=(sudo)
else
    echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
