#!/usr/bin/env bash
# velkorin-rows under a memory limit: a line far longer than the limit is
# read in pieces and answered in full; a table that does not fit is reported
# as out of memory, with status 2.
set -euo pipefail
rows=$1
if [ -n "${VELKORIN_SANITIZED:-}" ]; then
  echo "skipped: an address-sanitized program cannot run under ulimit -v"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }

printf '<--2-->\r\n2512 \326\320\r\n25112141 \271\372\r\n<--/2-->' > BH.dat
limit_kb=100000

# 30 MB without a line break: "中国x1" 3,750,000 times gives 7,500,000 rows.
gap='              '
set +e
yes '中国x1' | tr -d '\n' | head -c 30000000 | (ulimit -v $limit_kb; exec "$rows") 2> err.txt |
  awk -v a="中${gap}丨乛一丨 " -v b="国${gap}丨乛一一丨一丶一 " '$0 != a && $0 != b { other++ } END { print NR, other + 0 }' > count.txt
status=${PIPESTATUS[3]}
set -e
[ "$status" -eq 0 ] || fail "long line: status $status: $(head -c 500 err.txt)"
[ "$(cat count.txt)" = "7500000 0" ] || fail "long line: rows and rows other than 中 and 国: $(cat count.txt)"

# A table beyond the size a table file may have: refused before it is read.
head -c 40000000 /dev/zero > big.dat
set +e
(ulimit -v $limit_kb; exec "$rows" --table big.dat 中) > out.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "too large a table: status $status, expected 2"
grep -qF "big.dat\". File too large (more than 16777216 bytes)" err.txt || fail "too large a table: $(head -c 500 err.txt)"

# A table within that size that needs more memory than a lower limit allows
# (the same limit answers a query with the small table).
small_limit_kb=50000
(ulimit -v $small_limit_kb; exec "$rows" 中) > out.txt 2> err.txt || fail "small table under ${small_limit_kb} KB: $(cat err.txt)"
head -c 16000000 /dev/zero > big.dat
set +e
(ulimit -v $small_limit_kb; exec "$rows" --table big.dat 中) > out.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "big table: status $status, expected 2"
[ "$(cat err.txt)" = "velkorin-rows: out of memory" ] || fail "big table: standard error is: $(head -c 500 err.txt)"
[ ! -s out.txt ] || fail "big table: unexpected output"
echo ok
