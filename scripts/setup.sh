#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are not installed yet.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Lines after "[web]" are only for the browser build (setup.sh --web).
section='$0 == "[web]" { web = 1; next } !web'
if [ "${1:-}" = "--web" ]; then section='$0 == "[web]" { web = 1; next } 1'; fi
mapfile -t wanted < <(awk "$section" "$root/packages.txt" | grep -v '^\s*#' | grep -v '^\s*$')
# What the installed packages provide counts as installed too (another vendor's nodejs brings npm).
provided="$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null | awk '$1 == "ii" { $1 = ""; print }' |
            tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//')"
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' &&
       ! grep -qxF "$pkg" <<< "$provided"; then
        missing+=("$pkg")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
