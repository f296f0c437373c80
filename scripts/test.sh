#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, builds, and runs every
# test: once in a normal
# build with warnings as errors, once under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, where any finding fails the
# run; then the label page fuzzer for a bounded time, and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test

# The tree keeps to its .clang-format.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_WERROR=ON
cmake --build build --parallel "$jobs"
ctest --test-dir build --parallel "$jobs" --timeout 300

# Sanitizers: a finding aborts the test that met it.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLET_WERROR=ON -DQUILLET_SANITIZE=ON
cmake --build build-sanitize --parallel "$jobs"
ctest --test-dir build-sanitize --parallel "$jobs" --timeout 600

# The label page under the fuzzer, for a bounded time on every run.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLET_WERROR=ON \
  -DQUILLET_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz --target fuzz_labelpage
# libFuzzer reports every new input; its log is shown only when it fails.
if ! fuzz/run.sh build-fuzz "${QUILLET_FUZZ_SECONDS:-60}" > build-fuzz/fuzz.log 2>&1; then
  tail -n 60 build-fuzz/fuzz.log
  exit 1
fi
tail -n 12 build-fuzz/fuzz.log

# The Debian package builds from the first build folder, its dependencies
# worked out from the programs. lintian's errors and warnings fail the run;
# its notes are shown. The package's overrides say why each is there.
(cd build && cpack -G DEB)
dpkg-deb --info build/quillet_*.deb
lintian --display-info --fail-on error,warning build/quillet_*.deb
