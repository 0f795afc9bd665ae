#!/bin/sh
# Starts RAVIK in the learner's own data folder ($XDG_DATA_HOME/ravik, by default
# ~/.local/share/ravik). The program opens its data files by bare names in the current folder,
# so the folder is seeded with the shipped key names and question files that are missing there;
# a learner's level files and a teacher's edited files are never overwritten.
set -eu

here=$(dirname "$(readlink -f "$0")")
if [ -x "$here/../libexec/ravik/ravik" ]; then
    program="$here/../libexec/ravik/ravik"
    shipped="$here/../share/ravik"
else
    # A build tree: everything stands side by side.
    program="$here/ravik"
    shipped="$here"
fi

work="${XDG_DATA_HOME:-$HOME/.local/share}/ravik"
mkdir -p "$work"
for file in "$shipped"/ravik.dat "$shipped"/RAVIK*.MON "$shipped"/KEYFUNC.def; do
    [ -f "$file" ] || continue
    name=$(basename "$file")
    [ -e "$work/$name" ] || cp "$file" "$work/$name"
done

cd "$work"
exec "$program" "$@"
