#!/usr/bin/env bash
# Plays bot games under the address and undefined-behaviour sanitizers until WAVES waves have
# started, PARALLEL games at a time, each an hour of play on a save folder of its own with its own
# seed. Prints the games, the waves played and the sanitizer reports; exits 1 on any report.
# Usage: scripts/sanitizer-soak.sh [WAVES] [PARALLEL]   (default 2000 waves, 2 at a time)
set -euo pipefail
cd "$(dirname "$0")/.."
waves=${1:-2000}
parallel=${2:-2}
cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"${JOBS:-4}" >/dev/null
out=build/sanitize/soak
rm -rf "$out"
mkdir -p "$out"

played=0
games=0
reports=0
seed=1
while [ "$played" -lt "$waves" ]; do
    pids=()
    for ((i = 0; i < parallel; i++)); do
        game=$out/$seed
        mkdir -p "$game/save"
        build/sanitize/tierfall run --seconds 3600 --bot --seed "$seed" --save-dir "$game/save" \
            --report "$game/report.json" >"$game/stdout.txt" 2>"$game/stderr.txt" &
        pids+=($!)
        seed=$((seed + 1))
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
    for ((s = seed - parallel; s < seed; s++)); do
        game=$out/$s
        games=$((games + 1))
        started=$(grep -o '"wavesStarted": *[0-9]*' "$game/report.json" 2>/dev/null |
                  grep -o '[0-9]*$' || echo 0)
        played=$((played + started))
        found=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' \
                "$game/stderr.txt" || true)
        if [ "$found" -gt 0 ] || [ ! -s "$game/report.json" ]; then
            reports=$((reports + 1))
            echo "seed $s: sanitizer report or no report file (see $game/stderr.txt)"
        fi
    done
    echo "games $games, waves $played, reports $reports"
done
[ "$reports" -eq 0 ]
