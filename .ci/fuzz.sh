#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own, and runs each for
# VELKORIN_FUZZ_SECONDS (60) seconds, all at once. Any finding fails the run;
# the input that caused it is kept under <build>/findings/ and belongs, once
# mended, in tests/fuzz/regressions/<target>/ so that the replay test keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELKORIN_FUZZ_BUILD:-build-fuzz}
seconds=${VELKORIN_FUZZ_SECONDS:-60}
targets="table rows pictures ink"
started=$(date +%s)

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELKORIN_FUZZ=ON -DVELKORIN_BUILD_WINDOW=OFF -DVELKORIN_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags"
cmake --build "$build" -j2 --target $(for t in $targets; do echo "fuzz_$t"; done)

# Working corpora: the committed seeds, the kept findings and, when the
# shipped table and pictures are there, pieces of them. What the runs add stays in the build folder.
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/findings"
  cp tests/fuzz/corpus/"$t"/* "$build/corpus/$t/"
  if [ -d tests/fuzz/regressions/"$t" ]; then cp tests/fuzz/regressions/"$t"/* "$build/corpus/$t/"; fi
done
if [ -f data/BH.dat ]; then
  python3 tests/fuzz/make_seeds.py data/BH.dat "$build/corpus/table" "$build/corpus/rows"
fi
if [ -f data/strokes.dat ]; then
  python3 tests/fuzz/make_seeds.py --pictures data/strokes.dat "$build/corpus/pictures"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Stack traces with names when LLVM's symbolizer is there (package llvm-14).
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
pids=()
for t in $targets; do
  # Inputs stay small: every run checks its result against plain reference scans.
  if [ "$t" = rows ]; then max_len=2048; else max_len=4096; fi
  "$build/tests/fuzz/fuzz_$t" "$build/corpus/$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    > "$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
i=0
for t in $targets; do
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: no findings ($(grep -m1 -o 'Done [0-9]* runs' "$build/fuzz_$t.log" || echo 'runs unknown'))"
  else
    echo "fuzz_$t: FINDING"
    tail -n 60 "$build/fuzz_$t.log"
    failed=1
  fi
  i=$((i + 1))
done
ls -l "$build/findings" | sed -n '2,$p'
echo "fuzz.sh: done in $(( $(date +%s) - started )) s"
exit "$failed"
