#!/usr/bin/env bash
# Builds RAVIK (the programs only: no tests, no benchmarks) and starts it, or installs it for the
# user who runs this, without root.
#     ./run.sh [RAVIK OPTIONS]       installs the Debian packages that are missing, builds, starts RAVIK
#     ./run.sh --install [PREFIX]    builds and installs into PREFIX/lib/ravik (PREFIX is ~/.local
#                                    unless given), with the commands in PREFIX/bin, the manual pages
#                                    in PREFIX/share/man and the desktop menu entry in PREFIX/share
#     ./run.sh --uninstall [PREFIX]  removes what --install installed (the learners' folders stay)
# RAVIK_BUILD_DIR chooses the build folder (default build-run); CMAKE_BUILD_PARALLEL_LEVEL the jobs.
set -euo pipefail
cd "$(dirname "$0")"
checkout=$(pwd)
build=${RAVIK_BUILD_DIR:-$checkout/build-run}

mode=run
prefix="$HOME/.local"
case ${1:-} in
--install | --uninstall)
    mode=${1#--}
    if [[ -n ${2:-} ]]; then
        prefix=$(realpath -m "$2")
    fi
    ;;
esac
# The program keeps its own folder: PREFIX/share/ravik is the learners' data folder (with
# ~/.local, $XDG_DATA_HOME/ravik), which an install must never write into or remove. The
# programs find their data relative to their real path, so links to them work.
app="$prefix/lib/ravik"
links="$app/installed-links.txt"

if [[ $mode == uninstall ]]; then
    [[ -f $links ]] || { echo "run.sh: RAVIK is not installed in $prefix (no $links)" >&2; exit 1; }
    while read -r link; do
        [[ -L $link ]] && rm -f -- "$link"
    done <"$links"
    rm -rf -- "$app"
    echo "RAVIK is uninstalled from $prefix. The learners' levels and files are kept."
    exit 0
fi

./scripts/install-deps.sh
# A build of its own, so that a developer's build/ keeps its tests. Its prefix is where --install
# puts it (the desktop entry names the command there); the build tree runs as it is.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$app" \
    -DRAVIK_BUILD_TESTS=OFF -DRAVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

if [[ $mode == install ]]; then
    if [[ -e $app && ! -f $links ]]; then
        echo "run.sh: $app exists and is not an install of this script; not touching it" >&2
        exit 1
    fi
    if [[ -f $links ]]; then
        while read -r link; do
            [[ -L $link ]] && rm -f -- "$link"
        done <"$links"
    fi
    rm -rf -- "$app"
    cmake --install "$build" --prefix "$app" --strip >/dev/null
    # Links where the desktop, the shell and man look: the commands, the manual pages (man finds
    # PREFIX/share/man from PREFIX/bin on the PATH), the menu entry and its icons.
    : >"$links"
    link() {
        mkdir -p "$(dirname "$2")"
        ln -sfn "$1" "$2"
        echo "$2" >>"$links"
    }
    for program in "$app"/bin/*; do
        link "$program" "$prefix/bin/$(basename "$program")"
    done
    for page in "$app"/share/man/man1/*.1.gz "$app"/share/man/ja/man1/*.1.gz; do
        link "$page" "$prefix/share/man/${page#"$app"/share/man/}"
    done
    link "$app/share/applications/ravik.desktop" "$prefix/share/applications/ravik.desktop"
    for icon in "$app"/share/icons/hicolor/*/apps/ravik.*; do
        link "$icon" "$prefix/share/icons/${icon#"$app"/share/icons/}"
    done
    # Desktops find the menu entry and the icons at once when their caches are told.
    if command -v update-desktop-database >/dev/null; then
        update-desktop-database -q "$prefix/share/applications" 2>/dev/null || true
    fi
    echo "RAVIK is installed in $app."
    echo "  Start it:         ravik          (or RAVIK in the desktop's menu)"
    echo "  Its manual:       man ravik"
    echo "  Uninstall:        ./run.sh --uninstall${2:+ $prefix}"
    case ":$PATH:" in
    *":$prefix/bin:"*) ;;
    *)
        echo "$prefix/bin is not on your PATH yet. Log out and in again (Debian's ~/.profile adds"
        echo "~/.local/bin when it exists), or start it as $prefix/bin/ravik."
        ;;
    esac
    exit 0
fi

echo "RAVIK is built. Starting it in your data folder (by default ~/.local/share/ravik)."
echo "  Start it again:   ./run.sh        (or $build/bin/ravik-launcher)"
echo "  Install it for yourself, with \`ravik\` and \`man ravik\` (no root): ./run.sh --install"
# The launcher, not the program itself: it fills the learner's data folder with the lessons and
# starts the program there, so that its levels and ravik.log are kept there and not here.
exec "$build/bin/ravik-launcher" "$@"
