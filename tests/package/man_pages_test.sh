#!/usr/bin/env bash
# Every manual page renders with man -l, without a single warning from groff or man: the English
# pages in FOLDER and their Japanese translations in FOLDER/ja, each of which has its counterpart.
#   man_pages_test.sh FOLDER
set -uo pipefail
folder=$1
command -v man >/dev/null || { echo "SKIP: man is not installed (Debian package man-db)"; exit 77; }
failed=0

# check PAGE LOCALE HEADING: renders without warnings and with its NAME section under HEADING.
check() {
    local page=$1 locale=$2 heading=$3 warnings text name
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    text=$(LC_ALL=$locale MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    name=$(basename "$page" .1)
    if [[ -n "$warnings" ]]; then
        echo "FAIL: $page: $warnings"
        failed=1
    elif ! grep -q "^$heading" <<<"$text" || ! grep -Eq "^ *$name +- " <<<"$text"; then
        echo "FAIL: $page renders without its $heading section for $name"
        failed=1
    elif command -v lexgrog >/dev/null && ! whatis_matches "$page" "$locale" "$heading" "$text"; then
        failed=1
    else
        echo "ok: $page ($(wc -l <<<"$text") lines)"
    fi
}

# whatis_matches PAGE LOCALE HEADING TEXT: the whatis entry (what apropos and whatis show) is
# the NAME line as it renders (spaces squeezed: a justified line has more), with no roff left in
# it.
whatis_matches() {
    local page=$1 locale=$2 heading=$3 text=$4 entry shown
    entry=$(LC_ALL=$locale lexgrog "$page" 2>&1 | sed -E 's/^[^:]*: "(.*)"$/\1/')
    shown=$(sed -n "/^$heading/,/^\$/p" <<<"$text" | sed '1d;/^$/d' | sed -E 's/^ +//' | paste -sd ' ' | tr -s ' ')
    if [[ $entry != "$shown" ]]; then
        echo "FAIL: $page: whatis reads \"$entry\" where the page shows \"$shown\""
        return 1
    fi
}

# Japanese pages as a Japanese desktop shows them, where that locale is installed.
japanese=C.UTF-8
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    japanese=ja_JP.UTF-8
fi
pages=("$folder"/*.1)
# The long options a page names, one a line.
options() {
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$1" 2>/dev/null | grep -oE -- '--[a-z][a-z-]*' | sort -u
}
for page in "${pages[@]}"; do
    check "$page" C.UTF-8 NAME
    translation="$folder/ja/$(basename "$page")"
    if [[ ! -f $translation ]]; then
        echo "FAIL: $page has no Japanese translation in $folder/ja"
        failed=1
    elif ! differences=$(diff <(options "$page") <(options "$translation")); then
        # An option added to or taken from one page only: the translation has fallen behind.
        echo "FAIL: $page and $translation do not name the same options:"$'\n'"$differences"
        failed=1
    fi
done
for page in "$folder"/ja/*.1; do
    [[ -f $page ]] || continue
    check "$page" "$japanese" 名前
    [[ -f "$folder/$(basename "$page")" ]] || { echo "FAIL: $page translates no page of $folder"; failed=1; }
done
((${#pages[@]} >= 3)) || { echo "FAIL: only ${#pages[@]} pages in $folder"; failed=1; }
exit $failed
