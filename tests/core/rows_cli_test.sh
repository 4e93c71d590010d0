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

# A missing table, and a broken link named BH.dat (this folder's table all the
# same, reported rather than passed over): status 2, the reason, no rows.
expect_load_error() {
  set +e
  "$rows" 中国 > out.txt 2> err.txt
  status=$?
  set -e
  [ "$status" -eq 2 ] || { echo "$1: expected status 2, got $status"; exit 1; }
  grep -qF "Cannot open file \"$2\". No such file or directory" err.txt || { cat err.txt; exit 1; }
  [ ! -s out.txt ] || { echo "$1: unexpected output"; exit 1; }
}
rm BH.dat
# Neither here nor installed: the message names the place tried last, the installed table.
installed=$(cd / && "$rows" 中国 2>&1 >/dev/null | sed -n 's/.*Cannot open file "\(.*\)". No such file or directory/\1/p')
case $installed in */share/velkorin/BH.dat) ;; *) echo "missing table: tried last '$installed'"; exit 1 ;; esac
if [ -e "$installed" ]; then echo "SKIP-part: an installed table exists at $installed"; else expect_load_error "missing table" "$installed"; fi
ln -s nowhere BH.dat
expect_load_error "broken link" "$dir/BH.dat"
echo ok
