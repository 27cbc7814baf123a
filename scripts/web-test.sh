#!/usr/bin/env bash
# Checks the browser build in headless Chromium (tools/web/page_test.js) against a korvane-server of
# the desktop build, and prints the download size. Needs build-web/ from scripts/web.sh; builds the
# server into build/ if it is missing; playwright-core (the browser driver, no browsers of its own)
# comes from npm into build-web/test-driver once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${KORVANE_WEB_BUILD_DIR:-$root/build-web}"
for file in korvane.html korvane.js korvane.wasm korvane.data; do
    [ -f "$out/$file" ] || { echo "web-test: $out/$file missing (run scripts/web.sh)" >&2; exit 1; }
done
native="${KORVANE_BUILD_DIR:-$root/build}"
if [ ! -x "$native/korvane-server" ] || [ ! -x "$native/korvane-scores" ]; then
    "$root/scripts/setup.sh"
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$native" --parallel "$(nproc)" --target korvane-server korvane-scores >/dev/null
fi
driver="$out/test-driver"
if [ ! -d "$driver/node_modules/playwright-core" ]; then
    mkdir -p "$driver"
    npm install --prefix "$driver" --no-save --no-audit --no-fund --loglevel=error playwright-core@1 >/dev/null
fi
compressed=0
for file in korvane.js korvane.wasm korvane.data; do
    compressed=$((compressed + $(gzip -9 -c "$out/$file" | wc -c)))
done
echo "download (gzip -9 of js, wasm, data): $((compressed / 1024)) KiB"
shots="$out/screenshots"
mkdir -p "$shots"
CHROMIUM="$(command -v chromium)" NODE_PATH="$driver/node_modules" \
    node "$root/tools/web/page_test.js" "$out" "$shots" "$native/korvane-server" "$native/korvane-scores"
echo "screenshots: $shots"
