#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the installed tree elsewhere and checks that it
# is a complete Linux install that still runs from its new place on its own installed content:
# bin/tierfall, share/tierfall, a valid desktop entry and the hicolor icons.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: scripts/check-install.sh BUILD_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/tierfall-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $1" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

[ -x "$prefix/bin/tierfall" ] || fail "no bin/tierfall"
[ -f "$prefix/share/tierfall/scene/game.json" ] || fail "no content in share/tierfall"
desktop=$prefix/share/applications/tierfall.desktop
[ -f "$desktop" ] || fail "no share/applications/tierfall.desktop"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
fi
for size in 16 22 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/tierfall.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width $height" = "$size $size" ] || fail "the ${size} px icon is ${width}x${height}"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/tierfall.svg" ] || fail "no scalable icon"

# Nothing of the checkout may lead the moved tree to content: no variable, no build folder.
run() { env -u TIERFALL_CONTENT "$prefix/bin/tierfall" "$@"; }
out=$(run run --seconds 5 --save-dir "$work/save" --report "$work/r.json") ||
    fail "the moved install does not run: $out"
echo "$out"
grep -q '"gameSceneLoaded": true' "$work/r.json" || fail "the moved install did not load its game"
# It reads the installed copy: a fault put into that copy is what it reports.
echo '{' > "$prefix/share/tierfall/scene/game.json"
if out=$(run run --seconds 1 --save-dir "$work/save" 2>&1); then
    fail "a broken installed content still ran"
fi
case $out in
    *"$prefix/share/tierfall/scene/game.json"*) ;;
    *) fail "the error does not name the installed content: $out" ;;
esac
echo "install check: a moved install runs on its own content ($prefix)"
