#!/usr/bin/env bash
# Installs what the program needs, builds it and starts the window with the
# shipped stroke table. Only the programs are built, in a folder of their own
# (build-run/), so that the test command's build/ (tests and benchmarks
# included) is neither reconfigured nor rebuilt by this one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh run
cmake -S . -B build-run -G Ninja -DVELKORIN_BUILD_TESTS=OFF -DVELKORIN_BUILD_BENCH=OFF
cmake --build build-run
cd data && exec ../build-run/app/window/velkorin
