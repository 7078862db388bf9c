#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run twice; quick when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  librsvg2-dev libcairo2-dev libpixman-1-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev libicu-dev
  libssl-dev nettle-dev libxxhash-dev nlohmann-json3-dev redis-server libhiredis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-extra
  sox libsox-fmt-all python3
  libcurl4-openssl-dev nginx-light ffmpeg libsdl2-image-dev libavformat-dev libavcodec-dev libswscale-dev libpng-dev imagemagick
  libswresample-dev
  xvfb xdotool
  librsvg2-bin desktop-file-utils appstream file
  dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
