#!/usr/bin/env bash
# The headless program through one pass of its menu under valgrind: any leak that is not still
# reachable, and any read of uninitialised memory, fails the run.
#     leak_run.sh RAVIK_HEADLESS DATA_DIR SCRIPT
set -euo pipefail
program=$1 data=$2 script=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$data"/ravik.dat "$data"/RAVIK*.MON "$scratch/"
cd "$scratch"
status=0
valgrind -q --leak-check=full --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
    "$program" "$script" >transcript.txt || status=$?
if ((status != 0)); then
    echo "leak run: ravik-headless under valgrind ended with status $status" >&2
    exit 1
fi
grep -q "^end	exit" transcript.txt || { echo "leak run: the script did not end the program" >&2; exit 1; }
echo "leak run: no leak, no uninitialised read"
