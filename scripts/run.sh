#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the two programs (the tests are left for
# scripts/test.sh, so the window comes sooner), and starts Quillet from its
# build folder, where its disclaimer lies beside it. Without a default
# printer, labels go to PDF files through a private print server (see
# scripts/private-printer.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target main Quillstart

cd build
exec ../scripts/private-printer.sh ./main
