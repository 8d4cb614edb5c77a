#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
#   scripts/deps.sh                       what building, running and testing need
#   scripts/deps.sh --optional PKG...     these too, where the package archive has them:
#                                         one that cannot be installed is named, and the
#                                         exit code is still 0 (what needs it is skipped)
set -euo pipefail

packages=(
  build-essential cmake pkg-config g++
  libsdl2-dev libx11-dev libx11-xcb-dev libxcb1-dev libglew-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri xdotool
  x11-apps imagemagick
  e2fsprogs
)
optional=false
if [ "${1:-}" = --optional ]; then
  optional=true
  shift
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $optional; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  exit 0
fi
# One by one, so that one the archive lacks keeps none of the others out.
$sudo apt-get update -qq || true
for p in "${missing[@]}"; do
  $sudo apt-get install -y -qq --no-install-recommends "$p" ||
    echo "Not installed: $p (what needs it is skipped)"
done
