#!/usr/bin/env bash
# velkorin-rows --handwriting as a whole process, as a user runs it: one
# character of 10 strokes (耕, written with the faults of a hand by
# tests/data/handwriting_samples.py), each RUNS times (default 7) after one
# run not counted, in turn:
#   index  in the data folder, where the recogniser is read from recogniser.dat
#   built  in a folder that has strokes.dat and shapes.dat but no index, where
#          it is built from their medians (as every run did before the index)
#   zinnia Zinnia 0.06 with the tegaki model as a process on the same strokes
#          (tools/handwriting/zinnia_figures.cpp), where libzinnia-dev and
#          tegaki-zinnia-simplified-chinese are installed
# and with OLD_PROGRAM (an older build), that program in the data folder.
# Prints the median and range of each, in ms of wall time.
#   bash bench/handwriting_process.sh [BUILD_DIR] [RUNS] [OLD_PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-7}"
old="${3:-}"
rows="$(cd "$build" && pwd)/app/velkorin-rows"
[ -x "$rows" ] || { echo "handwriting_process.sh: no $rows (build first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$(cd "$here/../data" && pwd)"
ln -s "$data/strokes.dat" "$data/shapes.dat" "$work/"

model=/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model
zinnia=""
if [ -f /usr/include/zinnia.h ] && [ -f "$model" ] &&
   g++ -O2 -std=c++20 "$here/../tools/handwriting/zinnia_figures.cpp" -lzinnia -o "$work/zinnia_figures" 2> /dev/null; then
  zinnia="$work/zinnia_figures"
fi

python3 - "$runs" "$rows" "$data" "$work" "$zinnia" "$model" "$old" <<'PY'
import json, random, statistics, subprocess, sys, time
from pathlib import Path
runs, rows, data, work, zinnia, model, old = sys.argv[1:]
runs, data, work = int(runs), Path(data), Path(work)
sys.path.insert(0, str(data.parent / "tests" / "data"))
import handwriting_samples as samples

medians = samples.read_medians(samples.STROKES)
ink = samples.write(medians["耕"], random.Random(7))
assert len(ink) == 10
(work / "ink.json").write_text(json.dumps(ink, separators=(",", ":")) + "\n", encoding="utf-8")
(work / "ink.txt").write_text(";".join(" ".join(f"{x} {y}" for x, y in s) for s in ink) + "\n", encoding="utf-8")

cases = [("index", [rows, "--handwriting", str(work / "ink.json")], data, None),
         ("built", [rows, "--handwriting", str(work / "ink.json")], work, None)]
if old:
    cases.append(("old program", [old, "--handwriting", str(work / "ink.json")], data, None))
if zinnia:
    cases.append(("zinnia", [zinnia, model], work, work / "ink.txt"))

def once(command, cwd, stdin):
    with open(stdin or "/dev/null", "rb") as source:
        started = time.perf_counter()
        done = subprocess.run(command, cwd=cwd, stdin=source, capture_output=True)
        took = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)}: status {done.returncode}: {done.stderr.decode()}")
    return took * 1000, done.stdout.decode("utf-8").split("\n")[0]

times = {name: [] for name, *_ in cases}
first = {}
for name, command, cwd, stdin in cases:
    first[name] = once(command, cwd, stdin)[1]  # not counted: the files come into the cache
for _ in range(runs):
    for name, command, cwd, stdin in cases:
        times[name].append(once(command, cwd, stdin)[0])
print(f"velkorin-rows --handwriting, one character of 10 strokes (耕): ms over {runs} runs")
for name, *_ in cases:
    values = times[name]
    print(f"  {name:<12} median {statistics.median(values):7.2f}   range {min(values):.2f} to {max(values):.2f}"
          f"   candidates {first[name]}")
if first["index"] != first["built"]:
    sys.exit("the index and the built recogniser disagree")
PY
