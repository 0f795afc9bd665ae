#!/usr/bin/env bash
# Builds with optimisation and runs every benchmark; each prints "name: value" lines.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVIK_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
# Benchmarks of the real window need a display: without one, each runs under a virtual X server.
display=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a)
fi
for bench in build-bench/bin/ravik-bench-*; do
    [[ -x "$bench" ]] || continue
    "${display[@]}" "$bench"
done
# Readers of outside data that have a fuzz target of their own (fuzz/fuzz_*.cpp, one target each).
echo "fuzz-targets: $(find fuzz -maxdepth 1 -name 'fuzz_*.cpp' | wc -l)"
