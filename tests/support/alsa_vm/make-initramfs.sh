#!/usr/bin/env bash
# Makes the initramfs of the tests' virtual machine: the static busybox, the init beside this
# script, and the kernel modules asked for with every module they need, in the order to load them.
#
#   make-initramfs.sh KERNEL_ROOT OUTPUT 'MODULE [OPTION...]'...
#
# KERNEL_ROOT is an unpacked Debian kernel package with its module list made (depmod -b), as
# scripts/install-deps.sh leaves it; OUTPUT the newc cpio archive to write (uncompressed: the
# kernel reads it as it is, faster than it would unpack it). Needs no root. Exits with 3 when a
# tool it needs is missing here, 1 on any other failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if (($# < 2)); then
    echo "usage: $0 KERNEL_ROOT OUTPUT 'MODULE [OPTION...]'..." >&2
    exit 2
fi
kernel_root=$1
output=$2
shift 2
versions=("$kernel_root"/lib/modules/*)
version=$(basename "${versions[0]}")
modprobe=$(PATH=$PATH:/sbin:/usr/sbin command -v modprobe) || {
    echo "$0: no modprobe (Debian package kmod)" >&2
    exit 3
}
command -v cpio >/dev/null || {
    echo "$0: no cpio (Debian package cpio)" >&2
    exit 3
}
busybox=/bin/busybox
if [[ ! -x $busybox ]] || ldd "$busybox" >/dev/null 2>&1; then
    echo "$0: no static busybox at $busybox (Debian package busybox-static)" >&2
    exit 3
fi

tree=$(mktemp -d "$output.tree-XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{bin,dev,proc,sys,host,results,modules}
cp "$busybox" "$tree/bin/busybox"
cp "$here/init" "$tree/init"
chmod 755 "$tree/init"

# modprobe lists what to load first as "insmod PATH" lines, the module asked for last; no
# configuration of this machine's (-C /dev/null) changes it.
declare -A listed=()
for request in "$@"; do
    read -r name options <<<"$request"
    lines=$("$modprobe" -C /dev/null -d "$kernel_root" -S "$version" --show-depends "$name") || {
        echo "$0: kernel $version has no module $name" >&2
        exit 1
    }
    count=$(grep -c '^insmod ' <<<"$lines" || true)
    index=0
    while read -r kind path _; do
        [[ $kind == insmod ]] || continue
        index=$((index + 1))
        file=$(basename "$path")
        [[ -n ${listed[$file]:-} ]] && continue
        listed[$file]=1
        cp "$path" "$tree/modules/$file"
        if ((index == count)); then
            echo "$file $options" >>"$tree/modules/load"
        else
            echo "$file" >>"$tree/modules/load"
        fi
    done <<<"$lines"
done
touch "$tree/modules/load"

(cd "$tree" && find . -print0 | cpio --null --create --format=newc --owner=0:0 --quiet) >"$output"
