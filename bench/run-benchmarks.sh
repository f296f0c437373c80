#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark of a build folder and prints their figures; it builds
# nothing. Build in Release for figures worth quoting:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release
#   bench/run-benchmarks.sh build-release [runs]
#
# Start-up, memory and launcher run on a private Xvfb (a free display chosen
# by the server itself) with no window manager, and then offscreen; where
# valgrind is installed, the instructions main and the reference run until
# their event loops are idle are counted under callgrind as well. The print,
# file-list, catalogue, Preview, mount-table and soak benchmarks run offscreen.
# Machines are shared and noisy, so programs compared are run in turns and the
# figures are medians of pairs.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 <build-dir> [runs, default 21]" >&2
    exit 2
fi
build=$(realpath "$1")
runs=${2:-21}
[[ -x $build/main ]] || { echo "$0: no $build/main: build first" >&2; exit 2; }

scratch=$(mktemp -d /tmp/quillet-bench-XXXXXX)
xvfb=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Programs under test get a configuration, data and runtime folder of their own.
mkdir -p "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/runtime

status=0
startup=$build/bench/startup/startup-bench
reference=$build/bench/startup/startup-reference
echo "== Start-up, memory, launcher ($runs pairs each; figures are medians)"
if [[ ! -x $startup ]]; then
    echo "not built: $startup (needs libxcb-damage0-dev)"
    status=1
else
    only=()
    if command -v Xvfb >/dev/null; then
        Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/display" 2>"$scratch/xvfb.log" &
        xvfb=$!
        for _ in $(seq 100); do
            [[ -s $scratch/display ]] && break
            sleep 0.1
        done
        [[ -s $scratch/display ]] || { cat "$scratch/xvfb.log" >&2; exit 1; }
        export DISPLAY=:$(head -n 1 "$scratch/display")
    else
        echo "(no Xvfb: offscreen only)"
        only=(--only offscreen)
    fi
    "$startup" --main "$build/main" --reference "$reference" --launcher "$build/Quillstart" \
        --workdir "$build" --runs "$runs" "${only[@]}" || status=1
fi

# The benchmarks of the other areas, as built, in their own folder or in the
# build folder's top, where programs land unless they say otherwise; each
# prints its own figures.
for area in print filelist catalogue preview mounts soak; do
    for program in "$build/bench/$area"/* "$build"/bench_"$area"*; do
        [[ -f $program && -x $program ]] || continue
        echo
        echo "== $area: $(basename "$program")"
        QT_QPA_PLATFORM=offscreen "$program" || status=1
    done
done
exit $status
