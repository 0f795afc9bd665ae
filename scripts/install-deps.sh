#!/usr/bin/env bash
# Installs whatever Debian packages RAVIK needs and the machine lacks (through sudo when not root).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/debian-packages.txt" "$@")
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
# The Japanese locale, so that the command-line programs' messages can be tried in Japanese
# (a Japanese desktop has it already).
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8'; then
    echo "Making the ja_JP.UTF-8 locale"
    $sudo localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8 || echo "install-deps: cannot make the ja_JP.UTF-8 locale" >&2
fi
