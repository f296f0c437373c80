#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the label page fuzzer for a bounded time; CI calls it on every run.
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUILLET_FUZZ=ON
#   cmake --build build-fuzz --target fuzz_labelpage
#   fuzz/run.sh build-fuzz [seconds, default 60]
# The committed seeds in fuzz/corpus/ are only read; inputs that reach new
# code go to a corpus in the build folder, so a rerun there starts from them.
# A broken rule or a crash leaves the input in <build>/fuzz/artifacts/ and
# fails the run; the fuzzer run on that file alone shows the job.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 <build-dir> [seconds]" >&2
    exit 2
fi
build=$(realpath "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
fuzzer=$build/fuzz/fuzz_labelpage
[[ -x $fuzzer ]] || { echo "$0: no $fuzzer: configure with -DQUILLET_FUZZ=ON and build it" >&2; exit 2; }

work=$build/fuzz/corpus-labelpage
artifacts=$build/fuzz/artifacts
mkdir -p "$work" "$artifacts"

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$work" "$here/corpus" || status=$?
if ((status != 0)); then
    echo "fuzz_labelpage failed; to see the job again: $fuzzer $artifacts/<file>" >&2
    ls -1 "$artifacts" >&2
fi
exit $status
