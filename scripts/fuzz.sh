#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# and runs each for SECONDS, seeded from the content folder. Prints the inputs each target ran
# and what it found; exits 1 when any target crashed, leaked or hung.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (default 60 s each, every target)
# Inputs that crash are kept in build/fuzz/runs/<target>/ as crash-*, leak-*, timeout-* or oom-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"${JOBS:-4}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# Seeds: the files each loader reads in the game. The content target's first byte picks the file
# (in the sorted order of the content folder's JSON files), the rest is its text.
seed() {
    local target=$1 corpus=$2
    case $target in
        CsvReaderFuzz) cp content/localization/*.csv "$corpus"/ ;;
        DecimalTextFuzz)
            for text in 0 12.7 0.3 1E+15 1.5E-07 -3 100 6.40 999999999999999; do
                printf '%s' "$text" > "$corpus/$text"
            done ;;
        SpriteSvgFuzz) find content/sprites -name '*.svg' -exec cp {} "$corpus"/ \; ;;
        SkeletonFuzz) cp content/skeletons/*.json "$corpus"/ ;;
        AnimatorFuzz) cp content/animations/*.json "$corpus"/ ;;
        ContentFuzz)
            local index=0
            while IFS= read -r file; do
                { printf "\\$(printf '%03o' "$index")"; cat "$file"; } > "$corpus/$index"
                index=$((index + 1))
            done < <(find content -name '*.json' | LC_ALL=C sort) ;;
    esac
}

status=0
total=0
printf '%-18s %12s %s\n' target inputs result
for target in "${targets[@]}"; do
    run=build/fuzz/runs/$target
    mkdir -p "$run/corpus"
    [ -n "$(ls -A "$run/corpus")" ] || seed "$target" "$run/corpus"
    log=$run/last.log
    set +e
    build/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="$run/" "$run/corpus" >"$log" 2>&1
    code=$?
    set -e
    inputs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    total=$((total + inputs))
    if [ $code -eq 0 ]; then
        result="no crash"
    else
        result="FOUND: $(grep -m1 -oE 'ERROR: [A-Za-z]+: [^ ]+|SUMMARY: .*|deadly signal|out-of-memory.*|timeout' "$log" || echo "exit $code") (see $log)"
        status=1
    fi
    printf '%-18s %12s %s\n' "$target" "$inputs" "$result"
done
printf '%-18s %12s\n' total "$total"
exit $status
