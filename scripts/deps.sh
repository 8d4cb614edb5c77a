#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
#   scripts/deps.sh                       what building and running the game need (./run.sh)
#   scripts/deps.sh --tests               those, and what the tests and benchmarks need (./test.sh)
#   scripts/deps.sh --optional PKG...     these too, where the package archive has them:
#                                         one that cannot be installed is named, and the
#                                         exit code is still 0 (what needs it is skipped)
set -euo pipefail

# The compiler and build tools, the libraries the game links, and Mesa's
# drivers, through which it draws where the desktop brings no others.
packages=(
  build-essential cmake pkg-config g++
  libsdl2-dev libx11-dev libx11-xcb-dev libxcb1-dev libglew-dev libgl-dev
  libgl1-mesa-dri
)
# The test and benchmark libraries, the virtual X server the tests run
# under with its keys and screenshots, and the filesystem images of the
# save's tests; a headless Wayland compositor with its commands and
# screenshots, and the libraries of the keyboard the Wayland test types with.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  x11-apps imagemagick
  e2fsprogs
  sway grim jq libwayland-dev libxkbcommon-dev
)
optional=false
if [ "${1:-}" = --tests ]; then
  packages+=("${test_packages[@]}")
elif [ "${1:-}" = --optional ]; then
  optional=true
  shift
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
  # Without sudo only root can install them: say which, and how.
  if ! command -v sudo >/dev/null 2>&1; then
    if $optional; then
      echo "Not installed: ${missing[*]} (no sudo to install them; what needs them is skipped)"
      exit 0
    fi
    echo "error: these Debian packages are missing: ${missing[*]}" >&2
    echo "error: sudo is not installed; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}"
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
