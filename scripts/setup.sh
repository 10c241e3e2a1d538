#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libbox2d-dev libsqlite3-dev libglm-dev nlohmann-json3-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libcurl4-openssl-dev libstb-dev
      libharfbuzz-dev libfribidi-dev fonts-noto-core
      fonts-droid-fallback fonts-nanum
      libopenal-dev xdotool libx11-dev
      libglfw3-dev libgles-dev libgl1-mesa-dri xvfb xauth
      clang-format clang-tidy glslang-tools
      strace)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
