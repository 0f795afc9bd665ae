#!/usr/bin/env bash
# `./run.sh --install` as a parent runs it: an unprivileged user (as root, the test drops to
# nobody), a HOME of its own, no root. Then, from that HOME with its ~/.local/bin on the PATH:
# `ravik --help`, `man ravik` in English and in Japanese, the menu entry, a first start that fills
# the learner's data folder with the lessons (ravik-check finds them complete), a second install
# over the first that keeps a teacher's edited lesson, and `./run.sh --uninstall`, which keeps it too.
#   user_install_test.sh SOURCE SCRATCH_FOLDER
set -uo pipefail
source_dir=$1
scratch=$2
for tool in man setpriv; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch/home"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    id nobody >/dev/null 2>&1 || { echo "SKIP: running as root and there is no user nobody to drop to"; exit 77; }
    chown -R nobody: "$scratch"
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
    # nobody must be able to read the checkout to build it.
    "${as_user[@]}" test -r "$source_dir/CMakeLists.txt" -a -x "$source_dir/run.sh" ||
        { echo "SKIP: the user nobody cannot read $source_dir"; exit 77; }
fi
home=$scratch/home
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# As the user, in their HOME, with a plain PATH that holds ~/.local/bin (as Debian's ~/.profile
# makes it at login) and no locale or data settings of the caller's.
user() {
    "${as_user[@]}" env -i HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" LC_ALL=C.UTF-8 \
        RAVIK_BUILD_DIR="$scratch/build" CMAKE_BUILD_PARALLEL_LEVEL="${RAVIK_PACKAGE_JOBS:-6}" "$@"
}
[[ $(user id -u) -ne 0 ]] || { echo "FAIL: the install runs as root"; exit 1; }

if ! user "$source_dir/run.sh" --install >"$scratch/install.log" 2>&1; then
    tail -30 "$scratch/install.log"
    echo "FAIL: ./run.sh --install failed"
    exit 1
fi
cat "$scratch/install.log"
grep -qx '  Start it: *ravik .*' "$scratch/install.log" || fail "run.sh --install does not say how to start RAVIK"
grep -q 'not on your PATH' "$scratch/install.log" && fail "run.sh says ~/.local/bin is not on the PATH, which holds it"

help=$(cd "$home" && user ravik --help 2>&1)
[[ $help == "Usage: ravik"* ]] || fail "ravik --help said: ${help%%$'\n'*}"
help=$(cd "$home" && user env LC_ALL=ja_JP.UTF-8 LANGUAGE=ja ravik --help 2>&1)
[[ $help == "使い方: ravik"* ]] || fail "ravik --help under LANGUAGE=ja said: ${help%%$'\n'*}"
for program in ravik ravik-check ravik-speak ravik-report ravik-headless; do
    user sh -c "command -v $program" >/dev/null || fail "$program is not on the PATH after the install"
    page=$(user man -w "$program" 2>&1)
    [[ $page == "$home/.local/"*"/man1/$program.1.gz" && $page != */ja/* ]] || fail "man -w $program found: $page"
done
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    page=$(user env LC_ALL=ja_JP.UTF-8 man -w ravik 2>&1)
    [[ $page == "$home/.local/"*"/man/ja/man1/ravik.1.gz" ]] || fail "man -w ravik under ja_JP.UTF-8 found: $page"
else
    echo "SKIPPED CHECK: no ja_JP.UTF-8 locale for the Japanese manual page"
fi
name=$(user env MANWIDTH=80 man ravik 2>/dev/null | sed -n '/^NAME/{n;p;q}')
[[ $name == *"ravik - "* ]] || fail "man ravik shows: $name"

entry=$home/.local/share/applications/ravik.desktop
exec_line=$(grep '^Exec=' "$entry" 2>/dev/null)
command=${exec_line#Exec=}
[[ -x $command && $(basename "$command") == ravik ]] || fail "the menu entry starts \"$exec_line\""
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
fi
[[ -f $home/.local/share/icons/hicolor/scalable/apps/ravik.svg ]] || fail "the menu entry's icon is not installed"

# The first start, as from the menu: the launcher fills the data folder and starts the program
# there (SDL's dummy drivers stand for the desktop; it runs until it is stopped).
data=$home/.local/share/ravik
(cd / && user env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 "$command" --voice none --braille off) \
    >"$scratch/start.log" 2>&1
status=$?
((status == 124)) || { cat "$scratch/start.log"; fail "the installed ravik ended by itself (status $status)"; }
for file in ravik.dat RAVIKa01.MON RAVIKk01.MON RAVIKo01.MON; do
    [[ -f $data/$file ]] || fail "the first start left no $file in the data folder"
done
check=$(cd "$home" && user ravik-check --quiet 2>&1) || fail "ravik-check on the seeded data folder: $check"

# A teacher's edit in the data folder survives a second install and the uninstall.
printf 'edited\r\n' >"$data/RAVIKa01.MON"
user "$source_dir/run.sh" --install >"$scratch/install2.log" 2>&1 || { tail -20 "$scratch/install2.log"; fail "the second install failed"; }
[[ $(cat "$data/RAVIKa01.MON") == $'edited\r' ]] || fail "the second install changed the teacher's RAVIKa01.MON"
user "$source_dir/run.sh" --uninstall || fail "./run.sh --uninstall failed"
for program in ravik ravik-check; do
    [[ ! -e $home/.local/bin/$program && ! -L $home/.local/bin/$program ]] || fail "the uninstall left $program"
done
[[ ! -e $home/.local/lib/ravik && ! -e $entry ]] || fail "the uninstall left the program's folder or its menu entry"
leftover=$(find "$home/.local/share/man" "$home/.local/share/icons" -type l 2>/dev/null)
[[ -z $leftover ]] || fail "the uninstall left links: $leftover"
[[ $(cat "$data/RAVIKa01.MON") == $'edited\r' ]] || fail "the uninstall removed or changed the teacher's RAVIKa01.MON"

if ((failed == 0)); then
    echo "ok: run.sh installs for a user without root, and the README's commands work from there"
fi
exit $failed
