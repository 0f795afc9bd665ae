#!/usr/bin/env bash
# Every manual page renders with man -l, without a single warning from groff or man.
#   man_pages_test.sh FOLDER
set -uo pipefail
folder=$1
command -v man >/dev/null || { echo "SKIP: man is not installed (Debian package man-db)"; exit 77; }
pages=("$folder"/*.1)
failed=0
for page in "${pages[@]}"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    name=$(basename "$page" .1)
    if [[ -n "$warnings" ]]; then
        echo "FAIL: $page: $warnings"
        failed=1
    elif ! grep -q "^NAME" <<<"$text" || ! grep -Eq "^ *$name +- " <<<"$text"; then
        echo "FAIL: $page renders without its NAME section for $name"
        failed=1
    else
        echo "ok: $page ($(wc -l <<<"$text") lines)"
    fi
done
((${#pages[@]} >= 3)) || { echo "FAIL: only ${#pages[@]} pages in $folder"; failed=1; }
exit $failed
