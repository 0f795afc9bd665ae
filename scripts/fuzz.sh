#!/usr/bin/env bash
# Runs every fuzz target for SECONDS, all at once, and prints for each the executions run and
# the crashes found. Each target runs in libFuzzer's fork mode, going on after a crash; the
# machine's cores are shared out, the slow targets (whole challenges, large panels) getting more.
# The corpus grows in build-fuzz/fuzz-corpus/<target> (seeded from tests/fuzz_corpus/<target>);
# crashing inputs land in build-fuzz/fuzz-crashes/.
#     scripts/fuzz.sh SECONDS [TARGET...]     (all targets when none is named)
# Exits non-zero when any target found a crash. A fixed crash goes into the target's seed folder
# in tests/fuzz_corpus/, so that ./test.sh runs it from then on.
set -euo pipefail
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
"$root/scripts/configure-fuzz.sh" "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ravik_fuzz >/dev/null

# AddressSanitizer holds freed memory back (its quarantine, 256 MB by default) to catch a use
# after free; every fork-mode process, the parents included, then grows towards that much RSS
# although the targets hold nothing between inputs (the fuzz.*.keeps_nothing_between_inputs
# tests). 64 MB still holds thousands of inputs' worth of freed memory, and keeps some thirty
# processes at about 130 MB each instead of 400.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:quarantine_size_mb=64
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export RAVIK_DATA_DIR="$build/bin"
shift
targets=("$@")
if ((${#targets[@]} == 0)); then
    for target in "$build"/bin/fuzz_*; do
        targets+=("$(basename "$target")")
    done
fi
cores=$(nproc)
weight() {
    case $1 in
        fuzz_challenge) echo 5 ;;
        fuzz_panel_text) echo 3 ;;
        fuzz_level_file | fuzz_key_names) echo 2 ;;
        *) echo 1 ;;
    esac
}
total=0
for name in "${targets[@]}"; do total=$((total + $(weight "$name"))); done

mkdir -p "$build/fuzz-crashes" "$build/fuzz-logs"
for name in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$name"
    mkdir -p "$corpus"
    cp -n "$root/tests/fuzz_corpus/$name"/* "$corpus/" 2>/dev/null || true
    # The lesson checker reads what the challenge's and the key table's inputs hold.
    if [[ $name == fuzz_lesson_check ]]; then
        for other in fuzz_challenge fuzz_key_names; do
            for seed in "$root/tests/fuzz_corpus/$other"/*; do
                cp -n "$seed" "$corpus/$other-$(basename "$seed")"
            done
        done
    fi
    jobs=$((cores * $(weight "$name") / total))
    ((jobs >= 1)) || jobs=1
    "$build/bin/$name" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz-crashes/$name-" "$corpus" >"$build/fuzz-logs/$name.log" 2>&1 &
done
wait || true

# The fork-mode status line: "#EXECUTIONS: cov: … oom/timeout/crash: O/T/C time: …".
status=0
printf '%-22s %14s %8s %8s\n' target executions crashes timeouts
for name in "${targets[@]}"; do
    last=$(grep -E '^#[0-9]+: ' "$build/fuzz-logs/$name.log" | tail -1)
    runs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    counts=$(grep -oE 'oom/timeout/crash: [0-9]+/[0-9]+/[0-9]+' <<<"$last" | awk '{print $2}')
    IFS=/ read -r ooms timeouts crashes <<<"${counts:-0/0/0}"
    printf '%-22s %14s %8s %8s\n' "$name" "${runs:-0}" "$((crashes + ooms))" "$timeouts"
    ((crashes + ooms + timeouts == 0)) || status=1
done
exit $status
