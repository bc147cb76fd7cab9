#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds into build/. Sourced, not run.
set -euo pipefail

VANTREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VANTREL_BUILD="$VANTREL_ROOT/build"

# Build tools, libraries, fonts, and what the tests drive the program with.
VANTREL_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libjama-dev libtnt-dev libedit-dev
  googletest libgtest-dev libbenchmark-dev
  python3 python3-mpmath xvfb xdotool xauth katex
  clang libclang-rt-14-dev
)

vantrel_install_packages() {
  local missing=()
  local pkg
  for pkg in "${VANTREL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vantrel_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  # VANTREL_SANITIZE=1: a separate AddressSanitizer and UndefinedBehaviorSanitizer
  # build in build-sanitize/ (without the benchmarks).
  if [ "${VANTREL_SANITIZE:-0}" = 1 ]; then
    VANTREL_BUILD="$VANTREL_ROOT/build-sanitize"
    if [ ! -f "$VANTREL_BUILD/build.ninja" ]; then
      cmake -S "$VANTREL_ROOT" -B "$VANTREL_BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON -DVANTREL_SANITIZE=ON
    fi
    cmake --build "$VANTREL_BUILD" -j "$jobs"
    return
  fi
  # The benchmarks are built too, so that they keep compiling; running them
  # is a separate step (see the README).
  if [ ! -f "$VANTREL_BUILD/build.ninja" ] ||
     ! grep -q '^VANTREL_BENCH:BOOL=ON' "$VANTREL_BUILD/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$VANTREL_ROOT" -B "$VANTREL_BUILD" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_WERROR=ON -DVANTREL_BENCH=ON
  fi
  cmake --build "$VANTREL_BUILD" -j "$jobs"
}
