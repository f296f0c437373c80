#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Quillet
# need; what is already there is left as it is.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libcups2-dev
  # run: the window system plugins, Qt's SQLite driver (the catalogue of printed
  # labels), a sans-serif face
  qt6-qpa-plugins libqt6sql6-sqlite fonts-dejavu-core
  # the private print server the tests and the run command start
  cups-daemon cups-client cups-filters cups-core-drivers poppler-utils
)
if [[ "${1:-}" == "--test" ]]; then
  # sanitizer and fuzzer builds, packaging checks, the README's screenshot
  # (scripts/screenshot.sh), the benchmarks (SQLite's own interface for the
  # catalogue's), the driverless printers the tests simulate (ippeveprinter
  # and the D-Bus it wants)
  packages+=(clang clang-format libclang-rt-14-dev llvm desktop-file-utils appstream dpkg-dev file lintian xvfb xauth
    xdotool imagemagick libxcb-damage0-dev libsqlite3-dev cups-ipp-utils dbus-daemon)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if ((EUID != 0)); then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
