#!/bin/bash
# Every message a program marks for translation has a Japanese translation in the catalogue of
# its text domain: a message added in English without one would reach a Japanese user as it is.
#     catalogues_complete.sh SOURCE_DIR
set -euo pipefail
cd "$1"
for tool in xgettext msgcmp; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (package gettext, scripts/debian-packages.txt)" >&2
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# check DOMAIN "KEYWORDS" FILE...: the messages xgettext finds under those keywords, against
# po/DOMAIN/ja.po.
check() {
    # -k alone: no keyword of xgettext's own (gettext, dgettext: other domains' messages).
    local domain=$1 keywords=(-k) keyword
    for keyword in $2; do
        keywords+=("--keyword=$keyword")
    done
    shift 2
    xgettext --language=C++ --from-code=UTF-8 --no-wrap "${keywords[@]}" -o "$scratch/$domain.pot" "$@"
    if [[ ! -s $scratch/$domain.pot ]]; then
        echo "$domain: no messages found in $* (are the keywords right?)" >&2
        failed=1
    elif ! msgcmp "po/$domain/ja.po" "$scratch/$domain.pot"; then
        echo "$domain: po/$domain/ja.po lacks the translations above" >&2
        failed=1
    fi
}

shopt -s globstar nullglob
# RAVIK's own messages, whichever program shows them (cli::RAVIK_TEXT_DOMAIN).
check ravik "tr trRavik trLater" programs/ravik/*.cpp programs/ravik/*.h app/*.cpp learners/*.cpp \
    platform/**/*.cpp platform/**/*.h
check ravik-cli "trShared trLater" settings/*.cpp cli/*.cpp
check ravik-check "tr translate dgettext:2" programs/ravik_check.cpp app/lesson_check_messages.cpp \
    app/startup_check.cpp
check ravik-headless "tr" programs/headless/*.cpp programs/headless/*.h
check ravik-level "tr" programs/ravik_level.cpp
check ravik-report "tr trLater" programs/report/*.cpp learners/learner_name.cpp
check ravik-speak "tr" programs/ravik_speak.cpp

if ((failed)); then
    exit 1
fi
echo "every marked message has a Japanese translation"
