#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need,
# when some are missing. Sourced by run.sh and test.sh.
set -euo pipefail

VELDRIN_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  googletest libgtest-dev
  xvfb openbox xdotool x11-utils imagemagick
  dbus at-spi2-core python3-pyatspi  # the window as screen readers find it
  weston qt6-wayland  # the window on Wayland
  python3-xlib dbus-daemon dbus-bin  # the window's tests: X clients, a session bus
  fonts-dejavu-core
  python3  # draws the icons
  dpkg-dev file appstream desktop-file-utils man-db bash-completion  # the package and its test
  binutils  # GNU strings, which veldrin-scan is tested beside
  clang libclang-rt-14-dev  # the fuzz targets, on libFuzzer
)

# veldrin_install PACKAGE...: installs those of the packages that are missing.
veldrin_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

veldrin_install_packages() { veldrin_install "${VELDRIN_PACKAGES[@]}"; }

veldrin_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# veldrin_build DIR [cmake options...] [--target TARGET...]: configures DIR
# with the options when it is not configured yet (a folder already
# configured keeps its own), then builds it: everything, or the targets.
veldrin_build() {
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = --target ]; then
      shift
      targets=("$@")
      break
    fi
    options+=("$1")
    shift
  done
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$veldrin_root" -B "$dir" -G Ninja ${options[@]+"${options[@]}"}
  fi
  cmake --build "$dir" ${targets[@]+--target "${targets[@]}"}
}
