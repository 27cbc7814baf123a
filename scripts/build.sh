#!/usr/bin/env bash
# Configures and builds the project in Release into build/ (or $KORVANE_BUILD_DIR).
# KORVANE_WERROR=ON in the environment turns every compiler warning into an error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVANE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_WERROR="${KORVANE_WERROR:-OFF}" "$@"
cmake --build "$build" --parallel "$(nproc)"
