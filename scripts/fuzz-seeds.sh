#!/usr/bin/env bash
# Runs one fuzz target over its checked-in seed corpus, then on for SECONDS in all. The seeds
# are copied into a scratch corpus first, so new inputs never land in the source tree.
#     scripts/fuzz-seeds.sh TARGET SEED_DIR[:SEED_DIR...] SECONDS
set -euo pipefail
target=$1 seed_dirs=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" "$scratch/artifacts"
IFS=: read -r -a dirs <<<"$seed_dirs"
seeds=()
for dir in "${dirs[@]}"; do
    [[ -d "$dir" ]] || continue
    for seed in "$dir"/*; do
        [[ -f "$seed" ]] || continue
        seeds+=("$seed")
        cp "$seed" "$scratch/corpus/$(basename "$dir")-$(basename "$seed")"
    done
done
# Every seed on its own first: a regression input fails here whatever the fuzzing does after.
if ((${#seeds[@]} > 0)); then
    "$target" "${seeds[@]}" >"$scratch/seeds.log" 2>&1 || { cat "$scratch/seeds.log"; exit 1; }
fi
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$scratch/artifacts/" \
    -print_final_stats=1 "$scratch/corpus" >"$scratch/fuzz.log" 2>&1 || {
    cat "$scratch/fuzz.log"
    exit 1
}
grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$scratch/fuzz.log" || true
