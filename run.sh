#!/usr/bin/env bash
# Installs what is missing, builds, and starts RAVIK in the learner's own data folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Every program the README names, with its data and translations.
cmake --build build -j "$(nproc)" --target ravik ravik-launcher ravik-speak ravik-headless ravik-check \
    ravik-line-editor ravik-keyfunc-demo ravik_data ravik_translations
exec build/bin/ravik-launcher "$@"
