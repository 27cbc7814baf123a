#!/usr/bin/env bash
# Builds the browser version into build-web/: Debian's emscripten, with SDL2, Bullet and FreeType built
# for WebAssembly from their Debian source packages. Sources are fetched once with apt (a private
# source list; the system's apt sources are left alone) and then everything builds offline.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${KORVANE_WEB_BUILD_DIR:-$root/build-web}"
jobs="$(nproc)"
"$root/scripts/setup.sh" --web
# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (node-acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

deps="$out/deps"
sources="$out/sources"
mkdir -p "$deps" "$sources"

fetch() {  # fetch PACKAGE: the Debian source package, unpacked under $sources/PACKAGE
    local package="$1"
    [ -d "$sources/$package" ] && return
    local apt="$out/apt"
    mkdir -p "$apt/lists/partial" "$sources/$package.download"
    echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
    local options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                   -o Dir::State::Lists="$apt/lists" -o Debug::NoLocking=1)
    [ -f "$apt/lists/updated" ] || { apt-get "${options[@]}" update -qq && touch "$apt/lists/updated"; }
    (cd "$sources/$package.download" && apt-get "${options[@]}" source --download-only -qq "$package")
    local archive
    archive="$(ls "$sources/$package.download"/*.orig.tar.* | grep -v -- '-ft2\|\.asc$' | head -1)"
    mkdir -p "$sources/$package.unpacked"
    tar -xf "$archive" -C "$sources/$package.unpacked"
    mv "$sources/$package.unpacked"/* "$sources/$package"
    rm -rf "$sources/$package.unpacked" "$sources/$package.download"
}

build() {  # build NAME SOURCE-DIR CMAKE-ARGS...: a static WebAssembly library installed into $deps
    local name="$1" source="$2"
    shift 2
    [ -f "$deps/.$name-built" ] && return
    emcmake cmake -S "$source" -B "$out/deps-build/$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF "$@" > "$out/deps-build-$name.log"
    cmake --build "$out/deps-build/$name" --parallel "$jobs" >> "$out/deps-build-$name.log"
    cmake --install "$out/deps-build/$name" >> "$out/deps-build-$name.log"
    touch "$deps/.$name-built"
}

fetch libsdl2
fetch bullet
fetch freetype
# Only what the game uses: its sound is OpenAL's (emscripten's own), and it draws with GL itself.
build sdl2 "$sources/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_RENDER=OFF \
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_MISC=OFF
build bullet "$sources/bullet" -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
build freetype "$sources/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKORVANE_WEB_PREFIX="$deps" \
    -DKORVANE_WERROR="${KORVANE_WERROR:-OFF}"
cmake --build "$out" --parallel "$jobs" --target korvane
echo "web build: $out/korvane.html"
