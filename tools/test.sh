#!/usr/bin/env bash
# Installs what the build and the tests need (the data generators' inputs too),
# builds everything in build/ (tests and benchmarks; tools/run.sh builds the
# programs alone in build-run/), and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test
# The build is clean: a new warning fails it.
cmake -S . -B build -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DVELKORIN_BUILD_TESTS=ON -DVELKORIN_BUILD_BENCH=ON
cmake --build build
ctest --test-dir build --output-on-failure
