#!/usr/bin/env bash
# Rows side by side with cnchar 3.2.6 (installed by tools/install-inputs.sh),
# a character at a time in the process, on the same 1,000,000 characters of
# the benchmarks' sample text: stroke_bench's BM_Utf8Rows and
# bench/cnchar_rows.js in turn, RUNS times each (default 5), with the ratio
# pair by pair, then each figure's median and range. BM_Utf8RowsConverted
# (each row converted to UTF-8 as it is made, the way before the rows were
# kept) runs beside them for the figure before.
#   bash bench/rows_vs_cnchar.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-5}"
bench="$build/bench/stroke_bench"
[ -x "$bench" ] || { echo "rows_vs_cnchar.sh: no $bench (build first)" >&2; exit 1; }
[ -f "$here/../tools/node_modules/cnchar-order/package.json" ] ||
    { echo "rows_vs_cnchar.sh: cnchar-order is not installed (bash tools/install-inputs.sh)" >&2; exit 1; }

ours=() before=() theirs=() ratios=()
for ((i = 0; i < runs; ++i)); do
    # real_time of one pass over the 1,000,000 characters, in ms: ns a character.
    times=$("$bench" --benchmark_filter='^BM_Utf8Rows(Converted)?/1000000$' --benchmark_format=json 2>/dev/null |
            python3 -c 'import json, sys
runs = {b["name"]: b["real_time"] for b in json.load(sys.stdin)["benchmarks"]}
print(runs["BM_Utf8Rows/1000000"], runs["BM_Utf8RowsConverted/1000000"])')
    read -r o b <<< "$times"
    o=$(printf %.2f "$o") b=$(printf %.2f "$b")
    t=$(node "$here/cnchar_rows.js" 1000000 | sed -E 's/.* ([0-9.]+) ns a character.*/\1/')
    ours+=("$o") before+=("$b") theirs+=("$t")
    ratios+=("$(awk -v a="$t" -v b="$o" 'BEGIN { printf "%.1f", a / b }')")
    echo "run $((i + 1)): velkorin $o ns (before: $b ns), cnchar $t ns a character: cnchar/velkorin ${ratios[-1]}"
done
summary() {
    printf '%s\n' "${@:2}" | sort -g | awk -v what="$1" '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%-30s median %8.2f   range %.2f to %.2f\n", what, m, v[1], v[NR] }'
}
summary "velkorin ns a character" "${ours[@]}"
summary "velkorin before, ns" "${before[@]}"
summary "cnchar ns a character" "${theirs[@]}"
summary "cnchar / velkorin" "${ratios[@]}"
before_ratios=()
for ((i = 0; i < runs; ++i)); do
    before_ratios+=("$(awk -v a="${theirs[i]}" -v b="${before[i]}" 'BEGIN { printf "%.1f", a / b }')")
done
summary "cnchar / velkorin before" "${before_ratios[@]}"
