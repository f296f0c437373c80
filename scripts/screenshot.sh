#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Takes the README's and the metainfo's screenshot from the program as it is:
# Usage: scripts/screenshot.sh [BUILD FOLDER, default build] [PNG, default packaging/screenshot.png]
#
# main runs on a private X server (xvfb-run, no window manager, so the
# picture is the window alone) with a configuration and home folder of its
# own, where the disclaimer is already agreed to and nothing of the user's is
# read, and no print server to reach. A sample disk name and comments are
# typed the way a user types them, through the labels' own Alt shortcuts, then
# the window is taken. Needs xvfb, xauth, xdotool and imagemagick
# (scripts/install-deps.sh --test) and main built (cmake --build build
# --target main).
set -euo pipefail

self=$(realpath "$0")
project=$(dirname "$(dirname "$self")")
build=$(realpath "${1:-$project/build}")
output=$(realpath "${2:-$project/packaging/screenshot.png}")
[[ -x $build/main ]] || { echo "$0: no $build/main: build it first" >&2; exit 2; }
for tool in xvfb-run xauth xdotool import; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing: scripts/install-deps.sh --test" >&2; exit 2; }
done
# The rest runs again inside a private X server of its own, which ends with it.
if [[ -z ${QUILLET_SCREENSHOT_SERVER:-} ]]; then
    exec env QUILLET_SCREENSHOT_SERVER=1 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp" \
        "$self" "$build" "$output"
fi

scratch=$(mktemp -d /tmp/quillet-screenshot-XXXXXX)
main=
cleanup() {
    if [[ -n $main ]]; then
        kill "$main" 2>/dev/null || true
        wait "$main" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/home" "$scratch/config/Quillet" "$scratch/runtime"
chmod 700 "$scratch/runtime"
printf '[General]\ndisclaimerAgreed=true\n' >"$scratch/config/Quillet/Quillet.conf"

(cd "$build" && exec env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
    CUPS_SERVER="$scratch/no-print-server" QT_QPA_PLATFORM=xcb ./main) &
main=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$main" --name '^Quillet$' | head -n 1)
[[ -n $window ]] || { echo "$0: the window did not show" >&2; exit 1; }
xdotool windowfocus --sync "$window"

# Each field is reached through its label's shortcut, as a user would.
type_into() {
    xdotool key --clearmodifiers "$1"
    xdotool type --clearmodifiers --delay 15 -- "$2"
}
type_into alt+d "Letters 1994"
type_into alt+1 "Cover letters"
type_into alt+2 "Invoices Q1-Q2"
type_into alt+3 "Address book"
type_into alt+6 "Backup copy"
# The last keys are drawn before the window is taken.
sleep 0.5

import -window "$window" "$output"
echo "$output: $(identify -format '%wx%h' "$output") pixels; the metainfo gives the size of the screenshot too"
