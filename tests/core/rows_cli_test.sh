#!/bin/sh
# velkorin-rows end to end: rows from arguments and from standard input, and a missing table.
set -eu
rows=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

printf '<--2-->\r\n2512 \326\320\r\n25112141 \271\372\r\n<--/2-->' > BH.dat
gap='              '
expected="中${gap}丨乛一丨 
国${gap}丨乛一一丨一丶一 "
[ "$("$rows" 中国)" = "$expected" ] || { echo "rows from arguments differ"; "$rows" 中国; exit 1; }
[ "$(printf '中\r\n国' | "$rows")" = "$expected" ] || { echo "rows from standard input differ"; exit 1; }
[ "$("$rows" ' x')" = "x${gap}未收录" ] || { echo "missing character row differs"; exit 1; }

rm BH.dat
set +e
"$rows" 中国 > out.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || { echo "expected status 2, got $status"; exit 1; }
grep -qF "Cannot open file \"$dir/BH.dat\". No such file or directory" err.txt || { cat err.txt; exit 1; }
[ ! -s out.txt ] || { echo "unexpected output"; exit 1; }
# A broken link named BH.dat is this folder's table, reported, not passed over.
ln -s nowhere BH.dat
set +e
"$rows" 中国 > out.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || { echo "broken link: expected status 2, got $status"; exit 1; }
grep -qF "Cannot open file \"$dir/BH.dat\". No such file or directory" err.txt || { cat err.txt; exit 1; }
echo ok
