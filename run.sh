#!/usr/bin/env bash
# Installs what is missing, builds, and starts RAVIK in the learner's own data folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target ravik ravik-speak ravik-headless ravik_data
exec build/bin/ravik-launcher "$@"
