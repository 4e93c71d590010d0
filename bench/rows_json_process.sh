#!/usr/bin/env bash
# velkorin-rows --json as a whole process, as a user runs it: one character
# (中) and the 100,000 characters of the benchmarks' sample text on standard
# input, each RUNS times (default 7) after one run not counted, in the data
# folder. Prints each run's wall time, then the median and range; with a
# second program (an older build, say) the two run in turn and the ratio
# NEW/OLD is given pair by pair; OLD_DATA is the folder the older one runs in
# (its data files, of the forms it reads), by default the same.
#   bash bench/rows_json_process.sh [BUILD_DIR] [RUNS] [OLD_PROGRAM [OLD_DATA]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-7}"
old="${3:-}"
old_data="$(cd "${4:-$here/../data}" && pwd)"
rows="$(cd "$build" && pwd)/app/velkorin-rows"
[ -x "$rows" ] || { echo "rows_json_process.sh: no $rows (build first)" >&2; exit 1; }
command -v node > /dev/null || { echo "rows_json_process.sh: node makes the sample text (apt-get install nodejs)" >&2; exit 1; }
text="$(mktemp)"
trap 'rm -f "$text"' EXIT
node "$here/cnchar_rows.js" 100000 --text > "$text"
cd "$here/../data"

python3 - "$runs" "$text" "$old_data" "$rows" $old <<'PY'
import statistics, subprocess, sys, time
runs, text, old_data, programs = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
folders = {programs[0]: None, **{program: old_data for program in programs[1:]}}
cases = [("--json 中", ["--json", "中"], None), ("--json, 100,000 characters", ["--json"], text)]

def once(program, args, stdin):
    with open(stdin or "/dev/null", "rb") as source:
        started = time.perf_counter()
        done = subprocess.run([program] + args, stdin=source, stdout=subprocess.DEVNULL, cwd=folders[program])
        took = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"{program} {' '.join(args)}: status {done.returncode}")
    return took * 1000

def line(what, values):
    print(f"  {what:<12} median {statistics.median(values):8.2f}   range {min(values):.2f} to {max(values):.2f}")

for name, args, stdin in cases:
    for program in programs:
        once(program, args, stdin)  # not counted: the files come into the cache
    times = {program: [] for program in programs}
    for _ in range(runs):
        for program in programs:
            times[program].append(once(program, args, stdin))
    print(f"{name}: ms over {runs} runs")
    line("new", times[programs[0]])
    if len(programs) > 1:
        line("old", times[programs[1]])
        line("new / old", [a / b for a, b in zip(times[programs[0]], times[programs[1]])])
PY
