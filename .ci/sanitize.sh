#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# in a build folder of its own and runs the whole test suite there. Any report
# fails the run: undefined behaviour stops the program instead of going on.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELKORIN_ASAN_BUILD:-build-asan}
started=$(date +%s)

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORIN_BUILD_BENCH=OFF -DVELKORIN_BUILD_WINDOW=ON \
  -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build" -j2

# verify_asan_link_order=0: the install test preloads a probe library into the
# window program (LD_PRELOAD), which puts it ahead of the ASan runtime.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j2 --timeout 900
echo "sanitize.sh: done in $(( $(date +%s) - started )) s"
