#!/usr/bin/env bash
# Installs whatever Debian packages RAVIK needs and the machine lacks (through sudo when not root).
#     scripts/install-deps.sh          what building and running the program needs (run.sh)
#     scripts/install-deps.sh --test   and what the tests and benchmarks need, the Japanese
#                                      locale and the tests' kernel (test.sh, bench.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/debian-packages.txt")
for_tests=false
for argument in "$@"; do
    case $argument in
    --test)
        for_tests=true
        lists+=("$here/debian-packages-test.txt")
        ;;
    *) echo "usage: scripts/install-deps.sh [--test]" >&2; exit 2 ;;
    esac
done
missing=()
for list in "${lists[@]}"; do
    while read -r package; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done < "$list"
done
sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! $for_tests; then
    exit 0
fi
# The Japanese locale, so that the tests can try the programs' messages in Japanese (a Japanese
# desktop has it already).
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    echo "Making the ja_JP.UTF-8 locale"
    $sudo localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8 || echo "install-deps: cannot make the ja_JP.UTF-8 locale" >&2
fi
# The kernel that the sound tests boot in a small virtual machine for a real ALSA sound card
# (snd-aloop): Debian's own, unpacked once into a cache folder, never installed. Only the tests
# need it, so a machine that cannot fetch it still builds; those tests then skip and say why.
# The kernel inside Debian's xz-compressed image (from the xz stream's magic bytes on).
unpack_kernel_image() {
    local offset
    offset=$(LC_ALL=C grep -m1 -obUaP '\xfd7zXZ\x00' "$1" | cut -d: -f1)
    # xz stops reading at the end of the stream, which leaves tail writing into a closed pipe.
    [[ -n "$offset" ]] && { tail -c +$((offset + 1)) "$1" || true; } | xz -dc --single-stream
}
fetch_test_kernel() {
    local cache=/var/cache/ravik-test-kernel package version download unpacked
    package=$(apt-cache depends linux-image-amd64 2>/dev/null |
        awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }')
    version=${package#linux-image-}
    if [[ -z "$package" ]]; then
        echo "install-deps: no Debian kernel package known; the tests in a virtual machine will skip" >&2
        return 0
    fi
    [[ -f "$cache/$version/lib/modules/$version/modules.dep" && -f "$cache/$version/boot/vmlinux-$version" ]] &&
        return 0
    echo "Unpacking $package into $cache/$version for the tests in a virtual machine"
    download=$(mktemp -d)
    $sudo mkdir -p "$cache"
    unpacked=$($sudo mktemp -d "$cache/.unpacking-XXXXXX")
    $sudo chmod 755 "$unpacked"
    # The module list is made here, as installing the package would; and the kernel is unpacked
    # from its self-extracting image, which QEMU then starts straight away (PVH): an emulated
    # machine would take seconds to unpack it at each boot.
    if (cd "$download" && apt-get download -q "$package" 2>/dev/null) &&
        $sudo dpkg-deb -x "$download"/*.deb "$unpacked/root" &&
        $sudo /sbin/depmod -b "$unpacked/root" "$version" &&
        unpack_kernel_image "$unpacked/root/boot/vmlinuz-$version" >"$download/vmlinux" &&
        $sudo cp "$download/vmlinux" "$unpacked/root/boot/vmlinux-$version"; then
        $sudo rm -rf "${cache:?}/$version"
        $sudo mv "$unpacked/root" "$cache/$version"
        $sudo ln -sfn "$version" "$cache/current"
        # An older kernel is never booted again.
        find "$cache" -mindepth 1 -maxdepth 1 ! -name "$version" ! -name current ! -name '.unpacking-*' \
            -exec $sudo rm -rf {} +
    else
        echo "install-deps: cannot fetch or unpack $package; the tests in a virtual machine will skip" >&2
    fi
    $sudo rm -rf "$unpacked"
    rm -rf "$download"
}
fetch_test_kernel
