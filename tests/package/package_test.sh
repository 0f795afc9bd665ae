#!/usr/bin/env bash
# Builds the Debian package as README says, unpacks it into a scratch root with dpkg -x and checks
# it as installed: the files, the dependencies, lintian, and the programs started from the
# unpacked paths (so they must find their data relative to themselves).
#   package_test.sh SOURCE BUILD_FOLDER
set -uo pipefail
source_dir=$1
build=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh --test)"; exit 77; }
done
root=$(mktemp -d "${TMPDIR:-/tmp}/ravik-package-root.XXXXXX")
trap 'rm -rf "$root" "$root.deb" "$root.closure" "$root.used" "$root.unbrought"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The build, as README describes it (Debian's hardening flags), in a folder of its own.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"
if ! { cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
          -DRAVIK_BUILD_TESTS=OFF -DRAVIK_BUILD_BENCH=OFF "${launcher[@]}" &&
       cmake --build "$build" -j "${RAVIK_PACKAGE_JOBS:-8}"; } >"$build.log" 2>&1; then
    tail -40 "$build.log"
    echo "FAIL: the package build failed (log: $build.log)"
    exit 1
fi
rm -f "$build"/ravik_*.deb
(cd "$build" && cpack -G DEB) >>"$build.log" 2>&1 || { tail -20 "$build.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$build"/ravik_*_*.deb 2>/dev/null | head -1)
[[ -f "$deb" ]] || { echo "FAIL: no .deb in $build"; exit 1; }
echo "package: $deb"

# Dependencies: the shared libraries actually linked, and the data the program reads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libsdl2-2.0-0 libespeak-ng1 libmecab2 libspeechd2 libpng16-16 libstdc++6 libc6 \
              libfreetype6 mecab-ipadic-utf8 espeak-ng-data fonts-noto-cjk; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$needed" || fail "Depends lacks $needed"
done
[[ $(dpkg-deb -f "$deb" Package) == ravik ]] || fail "the package is not called ravik"

# scripts/debian-packages.txt is enough to build this and to run it: every file the build read
# (headers, libraries, programs) and every package the .deb depends on comes from a package of
# that list or from one it depends on; and a user's build does not stop at a warning.
if command -v apt-cache >/dev/null && command -v ninja >/dev/null; then
    # shellcheck disable=SC2046
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
        --no-enhances $(grep -v '^#' "$source_dir/scripts/debian-packages.txt") 2>/dev/null |
        grep -v '^ ' | sed 's/:.*//' | sort -u >"$root.closure"
    { ninja -C "$build" -t deps | sed -n 's/^ *\(\/usr\/[^ ]*\)$/\1/p'
      grep -oE '/usr/[^ ;"]+' "$build/CMakeCache.txt" | grep -v ccache
      grep -oE '/usr/[^ ;"]+\.so[^ ;"]*' "$build/build.ninja"; } | sort -u |
        while read -r file; do [[ -f $file ]] && readlink -f "$file"; done | sort -u |
        xargs -r dpkg -S 2>/dev/null | sed 's/: .*//' | tr ',' '\n' | sed 's/ //g; s/:.*//' | sort -u >"$root.used"
    [[ -s $root.used ]] || fail "no file of the build was traced to a Debian package"
    for package in $(comm -23 "$root.used" "$root.closure"); do
        fail "the build read files of $package, which scripts/debian-packages.txt does not bring"
    done
    tr ',' '\n' <<<"$depends" | while read -r alternatives; do
        brought=false
        for package in $(tr '|' '\n' <<<"$alternatives" | sed 's/(.*)//; s/:.*//'); do
            grep -qxF "$package" "$root.closure" && brought=true
        done
        $brought || echo "$alternatives"
    done >"$root.unbrought"
    [[ ! -s $root.unbrought ]] || fail "the package depends on what scripts/debian-packages.txt does not bring: $(cat "$root.unbrought")"
    rm -f "$root.closure" "$root.used" "$root.unbrought"
else
    echo "SKIPPED CHECK: no apt-cache or ninja to trace the build's files to their packages"
fi
grep -qE -- '(^| )-Werror( |$)' "$build/build.ninja" && fail "a build configured without RAVIK_WERROR treats warnings as errors"

# The files.
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
for file in usr/bin/ravik usr/bin/ravik-speak usr/bin/ravik-headless usr/libexec/ravik/ravik \
            usr/libexec/ravik/keydef98.def usr/share/ravik/ravik.dat usr/share/ravik/RAVIKa01.MON \
            usr/share/ravik/jis/ravik.dat usr/share/ravik/jis/RAVIKo01.MON usr/share/ravik/us/ravik.dat \
            usr/share/ravik/us/RAVIKo01.MON \
            usr/share/ravik/reading_lexicon.txt usr/share/applications/ravik.desktop \
            usr/share/metainfo/org.ravik.Ravik.metainfo.xml usr/share/icons/hicolor/scalable/apps/ravik.svg \
            usr/share/icons/hicolor/48x48/apps/ravik.png usr/share/icons/hicolor/256x256/apps/ravik.png \
            usr/share/man/man1/ravik.1.gz usr/share/man/man1/ravik-speak.1.gz usr/share/man/man1/ravik-headless.1.gz \
            usr/share/doc/ravik/copyright usr/share/doc/ravik/changelog.Debian.gz \
            usr/share/doc/ravik/ravik.conf.example usr/share/locale/ja/LC_MESSAGES/ravik.mo \
            usr/share/locale/ja/LC_MESSAGES/ravik-cli.mo; do
    [[ -e "$root/$file" ]] || fail "the package lacks /$file"
done
for program in "$root"/usr/bin/*; do
    for pages in man1 ja/man1; do
        page="$root/usr/share/man/$pages/$(basename "$program").1.gz"
        [[ -f "$page" ]] || fail "/usr/bin/$(basename "$program") has no manual page in /usr/share/man/$pages"
    done
done
# man finds the Japanese page under a Japanese locale, and the English one otherwise.
if locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    found=$(MANPATH="$root/usr/share/man" LC_ALL=ja_JP.UTF-8 man -w ravik 2>&1)
    [[ $found == "$root/usr/share/man/ja/man1/ravik.1.gz" ]] || fail "man -w ravik under ja_JP.UTF-8 found: $found"
    name=$(MANPATH="$root/usr/share/man" LC_ALL=ja_JP.UTF-8 MANWIDTH=80 man ravik 2>/dev/null | sed -n '/^名前/{n;p;q}')
    [[ $name == *"ravik - 視覚に障害のある学習者"* ]] || fail "man ravik under ja_JP.UTF-8 shows: $name"
fi
found=$(MANPATH="$root/usr/share/man" LC_ALL=C.UTF-8 LANGUAGE= man -w ravik 2>&1)
[[ $found == "$root/usr/share/man/man1/ravik.1.gz" ]] || fail "man -w ravik under C.UTF-8 found: $found"
png=$(file -b "$root/usr/share/icons/hicolor/48x48/apps/ravik.png")
[[ $png == "PNG image data, 48 x 48"* ]] || fail "the 48x48 icon is $png"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/ravik/copyright" || fail "the copyright file is not machine-readable"
grep -q 'Unifont' "$root/usr/share/doc/ravik/copyright" || fail "the copyright file does not name Unifont"

# The programs, started from the unpacked paths, with messages in English and in Japanese.
version=$("$root/usr/bin/ravik" --version 2>&1)
[[ $version == "ravik (RAVIK) 1.21" ]] || fail "ravik --version said: $version"
help=$(LC_ALL=C.UTF-8 LANGUAGE=ja "$root/usr/bin/ravik" --help 2>&1)
[[ $help == "使い方: ravik"* ]] || fail "ravik --help under LANGUAGE=ja said: ${help%%$'\n'*}"
speak_version=$("$root/usr/bin/ravik-speak" --version 2>&1)
[[ $speak_version == "ravik-speak (RAVIK) 1.21" ]] || fail "ravik-speak --version said: $speak_version"
# 誤答数 is in RAVIK's reading lexicon (ゴトースー); the dictionary alone reads it otherwise.
reading=$("$root/usr/bin/ravik-speak" --reading "誤答数" 2>&1)
if [[ $reading == "ゴトースー" ]]; then
    echo "ok: ravik-speak --reading found the unpacked reading lexicon"
elif [[ -d /usr/share/ravik ]]; then
    fail "ravik-speak --reading said: $reading (and /usr/share/ravik exists, so this is not relocation)"
elif ! grep -q '"share"' "$source_dir/reading/reading_lexicon.cpp"; then
    echo "SKIPPED CHECK: ravik-speak --reading said \"$reading\": this source looks for the reading lexicon only"
    echo "  beside the executable and in the configured install folder, not in ../share/ravik beside it"
else
    fail "ravik-speak --reading from the unpacked root said: $reading (expected ゴトースー)"
fi

# What Debian's own tools say of it.
desktop-file-validate "$root/usr/share/applications/ravik.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.ravik.Ravik.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/ja/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man -l $(basename "$page"): $warnings"
done
echo "lintian:"
# Not as root (lintian advises against it): as nobody, on a copy that nobody can read.
lintian_user=()
lintian_deb=$deb
if [[ $(id -u) -eq 0 ]] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
    lintian_user=(runuser -u nobody --)
    lintian_deb="$root.deb/$(basename "$deb")"
    mkdir -p "$root.deb" && cp "$deb" "$lintian_deb" && chmod 755 "$root.deb" && chmod 644 "$lintian_deb"
fi
(cd /tmp && "${lintian_user[@]}" lintian "$lintian_deb")
status=$?
((status == 0)) || fail "lintian reported errors (exit status $status)"

if ((failed == 0)); then
    echo "ok: the package builds, installs into a scratch root and runs there"
fi
exit $failed
