#!/usr/bin/env bash
# Sets up, builds and starts the game in a window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# Without flags the game opens as a player sees it: the splash and loading scenes, then the table.
if [ "$#" -eq 0 ]; then
    set -- --boot
fi
exec "${KORVANE_BUILD_DIR:-$root/build}/korvane" "$@"
