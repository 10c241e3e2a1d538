#!/usr/bin/env bash
# Installs what the browser build and its tests need (only what is missing) and builds the
# libraries the browser build cannot take from the system: Box2D, HarfBuzz and FriBidi from
# Debian's source packages, compiled once with Emscripten into BUILD/deps (kept between runs).
# Usage: bash scripts/setup-web.sh [BUILD]   (BUILD defaults to build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-web}
mkdir -p "$build"
deps=$(cd "$build" && pwd)/deps
mkdir -p "$deps"

pkgs=(emscripten chromium libharfbuzz-bin brotli dpkg-dev fonts-noto-core nodejs npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from elsewhere (not Debian's package) is fine as long as it has npm beside it.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}")
  missing=("${missing[@]/npm/}")
  read -r -a missing <<<"${missing[*]}"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Debian's emcc runs its tools with the machine's node; at -O1 and above they need Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Source packages through private apt lists: the system's own sources stay untouched.
fetch_source() {  # name -> unpacked folder $deps/src/name
  local name=$1
  local dir=$deps/src/$name
  [ -d "$dir" ] && return 0
  local apt=$deps/apt
  if [ ! -f "$apt/updated" ]; then
    mkdir -p "$apt/lists/partial"
    for f in /etc/apt/sources.list.d/*.sources; do
      sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt/$(basename "$f")"
    done
    apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt" \
      -o Dir::State::Lists="$apt/lists" update
    touch "$apt/updated"
  fi
  mkdir -p "$deps/dl/$name" "$deps/src"
  (cd "$deps/dl/$name" &&
    apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt" \
      -o Dir::State::Lists="$apt/lists" source --download-only "$name" >/dev/null 2>&1 &&
    dpkg-source -q -x ./*.dsc "$dir" >/dev/null 2>&1)
}

# Box2D 2.4.1
if [ ! -f "$deps/lib/libbox2d.a" ]; then
  fetch_source box2d
  emcmake cmake -S "$deps/src/box2d" -B "$deps/box2d-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF >/dev/null
  cmake --build "$deps/box2d-build" >/dev/null
  mkdir -p "$deps/lib" "$deps/include"
  cp "$(find "$deps/box2d-build" -name libbox2d.a | head -1)" "$deps/lib/"
  cp -r "$deps/src/box2d/include/box2d" "$deps/include/"
fi

# HarfBuzz 6.0.0: one translation unit, its own OpenType font functions (no FreeType). Built for
# size without the parts the game never calls (HB_LEAN): a phone downloads 44 KB less. A library
# built with other flags is built again.
hb_flags="-std=c++17 -Os -DHB_NO_MT -DHB_LEAN -fno-exceptions"
if [ ! -f "$deps/lib/libharfbuzz.a" ] || [ "$(cat "$deps/lib/harfbuzz.flags" 2>/dev/null)" != "$hb_flags" ]; then
  fetch_source harfbuzz
  mkdir -p "$deps/lib" "$deps/include/harfbuzz" "$deps/hb-build"
  # shellcheck disable=SC2086
  em++ $hb_flags -c "$deps/src/harfbuzz/src/harfbuzz.cc" -o "$deps/hb-build/harfbuzz.o"
  rm -f "$deps/lib/libharfbuzz.a"
  emar rcs "$deps/lib/libharfbuzz.a" "$deps/hb-build/harfbuzz.o"
  cp "$deps/src/harfbuzz/src/"hb*.h "$deps/include/harfbuzz/"
  echo "$hb_flags" >"$deps/lib/harfbuzz.flags"
fi

# FriBidi 1.0.8: its config.sub does not know wasm32-unknown-emscripten, plain wasm32 works.
if [ ! -f "$deps/lib/libfribidi.a" ]; then
  fetch_source fribidi
  (cd "$deps/src/fribidi" &&
    emconfigure ./configure --host=wasm32 --disable-shared --enable-static CFLAGS=-O2 >/dev/null &&
    emmake make -C gen.tab >/dev/null 2>&1 || true
    emmake make -C lib >/dev/null)
  mkdir -p "$deps/lib" "$deps/include/fribidi"
  cp "$deps/src/fribidi/lib/.libs/libfribidi.a" "$deps/lib/"
  cp "$deps/src/fribidi/lib/"fribidi*.h "$deps/include/fribidi/"
fi

# The browser tests' driver, playwright-core (the browser is Debian's chromium), and axe-core's
# page checks; a folder that lacks either is brought up to the lock file.
if [ ! -d "$root/tests/web/node_modules/playwright-core" ] || [ ! -d "$root/tests/web/node_modules/axe-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
fi
echo "setup-web: ready ($deps)"
