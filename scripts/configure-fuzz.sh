#!/usr/bin/env bash
# Configures the fuzz build: the whole project compiled by clang with coverage for libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets.
#     scripts/configure-fuzz.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: scripts/configure-fuzz.sh BUILD_DIR}
# clang knows some of GCC's warning options only by other names; those are not errors here.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$root/fuzz/coverage-ignore.txt -Wno-unknown-warning-option" \
    -DRAVIK_SANITIZE=ON -DRAVIK_WERROR=ON -DRAVIK_BUILD_FUZZ=ON -DRAVIK_BUILD_TESTS=OFF -DRAVIK_BUILD_BENCH=OFF
