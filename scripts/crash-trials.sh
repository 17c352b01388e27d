#!/usr/bin/env bash
# Kills bot games with SIGKILL at random moments and looks at what they leave behind.
# Usage: scripts/crash-trials.sh N [LANES]
#
# The trials run in LANES parallel lanes (4 by default); each lane keeps one save folder, so its
# games go on from where the last one was killed and the later trials stop games far into play
# (many towers, merges, plots, boxes). After each kill:
#   - SQLite's integrity check must answer "ok" (else the trial counts as corrupt);
#   - `tierfall save check` must find no problem, and a restart must start and play from the
#     store without repairing anything (else the trial counts as inconsistent).
# Prints the trials, corrupt and inconsistent counts; exits 1 if either count is not 0. The
# problems found are kept in crash-trials.log beside the working folder named on the last line.
# TIERFALL names the binary (build/ci/tierfall by default).
set -euo pipefail
cd "$(dirname "$0")/.."

trials=${1:?usage: scripts/crash-trials.sh N [LANES]}
lanes=${2:-4}
bin=${TIERFALL:-build/ci/tierfall}
[ -x "$bin" ] || { echo "crash-trials: $bin is not built" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "crash-trials: needs the sqlite3 tool (scripts/install-deps.sh test)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One lane: its share of the trials, one after the other, on one save folder.
run_lane() {
    local lane=$1 count=$2
    local dir="$work/lane$lane" log="$work/lane$lane.log" result="$work/lane$lane.result"
    local corrupt=0 inconsistent=0
    mkdir -p "$dir"
    RANDOM=$((lane * 7919 + 1))
    for ((t = 0; t < count; t++)); do
        # A headless game plays a few hundred game seconds per wall second: a kill within the
        # first 1.5 s lands anywhere in the first minutes of this game's part of the play.
        local delay
        delay=$(printf '0.%03d' $((RANDOM % 1000)))
        [ $((RANDOM % 2)) -eq 0 ] && delay=1.${delay#0.}
        "$bin" run --bot --seconds 36000 --seed $((lane * 100000 + t + 1)) --save-dir "$dir" \
            >/dev/null 2>&1 &
        local pid=$!
        sleep "$delay"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true

        local integrity
        integrity=$(sqlite3 "$dir/prefs.sqlite3" "pragma integrity_check" 2>&1 || true)
        if [ "$integrity" != "ok" ]; then
            corrupt=$((corrupt + 1))
            echo "lane $lane trial $t (killed after ${delay}s): integrity: $integrity" >>"$log"
            continue
        fi
        local problems
        if ! problems=$("$bin" save check --save-dir "$dir" 2>&1); then
            inconsistent=$((inconsistent + 1))
            echo "lane $lane trial $t (killed after ${delay}s): $problems" >>"$log"
            cp "$dir/prefs.sqlite3" "$work/lane$lane-trial$t.sqlite3" 2>/dev/null || true
            continue
        fi
        # The restart: it must start, and its start must find nothing to leave out or repair.
        local restart
        if ! restart=$("$bin" run --seconds 3 --save-dir "$dir" 2>&1 >/dev/null) ||
            [ -n "$restart" ]; then
            inconsistent=$((inconsistent + 1))
            echo "lane $lane trial $t (killed after ${delay}s): restart: $restart" >>"$log"
        fi
    done
    echo "$count $corrupt $inconsistent" >"$result"
}

pids=()
for ((lane = 0; lane < lanes; lane++)); do
    share=$((trials / lanes + (lane < trials % lanes ? 1 : 0)))
    run_lane "$lane" "$share" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done

total=0 corrupt=0 inconsistent=0
for ((lane = 0; lane < lanes; lane++)); do
    read -r n c i <"$work/lane$lane.result"
    total=$((total + n)) corrupt=$((corrupt + c)) inconsistent=$((inconsistent + i))
done
cat "$work"/lane*.log 2>/dev/null >crash-trials.log || true
echo "trials $total, corrupt $corrupt, inconsistent $inconsistent"
if [ $((corrupt + inconsistent)) -ne 0 ]; then
    echo "what was found: crash-trials.log" >&2
    exit 1
fi
rm -f crash-trials.log
