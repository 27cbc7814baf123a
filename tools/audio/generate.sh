#!/usr/bin/env bash
# Regenerates every clip under assets/audio/ and its manifest.
#   generate.sh <korvane_audio_gen binary> <work dir>
# Installs the generator's own tools (espeak-ng for the call-outs, vorbis-tools for encoding) when missing.
set -euo pipefail
gen="$1"
work="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
assets="$root/assets/audio"

need=()
command -v espeak-ng >/dev/null || need+=(espeak-ng)
command -v oggenc >/dev/null || need+=(vorbis-tools)
if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=""
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
    $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}"
fi

rm -rf "$work"
mkdir -p "$work/voice" "$work/clips" "$assets"
# Call-outs (callouts.txt): source|voice|speed|pitch|text. Only espeak-ng's output is used.
grep -v '^#' "$root/tools/audio/callouts.txt" | while IFS='|' read -r source name speed pitch text; do
    espeak-ng -v en-us+m3 -s "$speed" -p "$pitch" -a 180 -w "$work/voice/$name.wav" "$text"
done

rm -f "$assets"/*.ogg "$assets"/*.wav "$assets"/manifest.json
"$gen" "$work/voice" "$assets" "$work/clips"
# Fixed serial numbers keep the encoded files identical from run to run.
serial=1000
for wav in "$work"/clips/*.wav; do
    serial=$((serial + 1))
    oggenc --quiet -q 5 --serial "$serial" -o "$assets/$(basename "${wav%.wav}").ogg" "$wav"
done
du -ch "$assets" | tail -1
