#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --test
# Every C++ file as the project's .clang-format writes it.
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVIK_WERROR=ON -DRAVIK_BUILD_TESTS=ON \
    -DRAVIK_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The whole suite once more under AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer; any report fails its test. The soak is shorter there.
# -O1 with line tables only: it builds twice as fast as -O2 -g and still reports file and line.
# Built by clang, so the project and its suite are kept working with both compilers.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" -DRAVIK_SANITIZE=ON -DRAVIK_BUILD_BENCH=OFF -DRAVIK_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 RAVIK_SOAK_KEYS=20000 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Every fuzz target over its seed corpus for a few seconds (clang, libFuzzer).
./scripts/configure-fuzz.sh build-fuzz >/dev/null
cmake --build build-fuzz -j "$jobs" --target ravik_fuzz
ctest --test-dir build-fuzz/fuzz --output-on-failure -j "$jobs"
