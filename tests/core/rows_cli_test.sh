#!/usr/bin/env bash
# velkorin-rows end to end: rows from arguments and from standard input, the
# options, and a table that cannot be loaded.
set -euo pipefail
rows=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# A small GBK table: 中 国 年 月 日 and the markers of section 2.
printf '<--2-->\r\n2512 \326\320\r\n25112141 \271\372\r\n2511 \310\325\r\n<--/2-->\r\n<--3-->\r\n311212 \304\352\r\n3511 \324\302\r\n<--/3-->' > BH.dat
gap='              '
zhong="中${gap}丨乛一丨 "
guo="国${gap}丨乛一一丨一丶一 "
nian="年${gap}丿一一丨一丨 "
yue="月${gap}丿乛一一 "
ri="日${gap}丨乛一一 "
missing() { echo "$1${gap}未收录"; }

# Each case: text, the rows it must give (one a line). Given as an argument
# and on standard input (with and without a final line break).
check() {
  local what=$1 text=$2 want=$3 got
  got=$("$rows" -- "$text") || fail "$what: status $? from arguments"
  [ "$got" = "$want" ] || fail "$what: rows from arguments:"$'\n'"$got"
  got=$(printf '%s' "$text" | "$rows") || fail "$what: status $? from standard input"
  [ "$got" = "$want" ] || fail "$what: rows from standard input:"$'\n'"$got"
  got=$(printf '%s\r\n' "$text" | "$rows") || fail "$what: status $? from standard input"
  [ "$got" = "$want" ] || fail "$what: rows from standard input with a line break:"$'\n'"$got"
}
check "two characters" "中国" "$zhong"$'\n'"$guo"
check "a date" "2024年3月15日" "$nian"$'\n'"$yue"$'\n'"$ri"
check "the example" $'2024年3月15日，龍書說 a1<—𠀀中\n国' \
  "$nian"$'\n'"$yue"$'\n'"$ri"$'\n'"$(missing 龍)"$'\n'"$(missing 書)"$'\n'"$(missing 說)"$'\n'"$(missing 𠀀)"$'\n'"$zhong"$'\n'"$guo"
check "digits and markers" "0123456789<-->/<--/5-->" ""
check "line breaks and spaces" $'\r\n\n\r \t\u2028\u3000\v\f' ""
check "a paragraph" $'我们学了“中国”两个字。\r\n\r\n明年三月, OK?\n' \
  "$(missing 我)"$'\n'"$(missing 们)"$'\n'"$(missing 学)"$'\n'"$(missing 了)"$'\n'"$zhong"$'\n'"$guo"$'\n'"$(missing 两)"$'\n'"$(missing 个)"$'\n'"$(missing 字)"$'\n'"$(missing 明)"$'\n'"$nian"$'\n'"$(missing 三)"$'\n'"$yue"

# Text that is not UTF-8 (GBK, say, under a GBK locale): the rows of what is,
# a message that says velkorin-rows reads UTF-8, status 1. A replacement
# character written out in UTF-8 is text like any other, also across the
# border of two reads.
not_utf8="velkorin-rows: the text is not UTF-8: velkorin-rows reads UTF-8 only, whatever the locale"
bad=$'中\xed\xa0\x80\xff国\xe4\xb8'
for how in argument input; do
  set +e
  if [ $how = argument ]; then "$rows" -- "$bad" > out.txt 2> err.txt; else printf '%s' "$bad" | "$rows" > out.txt 2> err.txt; fi
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "bad UTF-8 as $how: status $status"
  [ "$(cat out.txt)" = "$zhong"$'\n'"$guo" ] || fail "bad UTF-8 as $how: rows $(cat out.txt)"
  grep -qF "$not_utf8" err.txt || fail "bad UTF-8 as $how: $(cat err.txt)"
done
printf '\326\320\271\372' | LC_ALL=C "$rows" > out.txt 2> err.txt && fail "GBK input: status 0"
grep -qF "$not_utf8" err.txt || fail "GBK input: $(cat err.txt)"
{ head -c 65535 /dev/zero | tr '\0' a; printf '\357\277\275中'; } > fffd.txt
[ "$("$rows" < fffd.txt)" = "$zhong" ] || fail "U+FFFD across two reads"

# Several arguments, one after the other.
[ "$("$rows" 中 x 国)" = "$zhong"$'\n'"$guo" ] || fail "several arguments"

# Options: each case is the arguments, the status, and a pattern of the first
# line of standard output (or of standard error for status 2).
while IFS='|' read -r args status pattern; do
  set +e
  # shellcheck disable=SC2086
  "$rows" $args > out.txt 2> err.txt
  got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "'$args': status $got, expected $status"
  where=out.txt; [ "$status" -eq 2 ] && where=err.txt
  head -n 1 "$where" | grep -qE -- "$pattern" || fail "'$args': $(head -n 1 "$where")"
done <<'CASES'
-h|0|^Usage: velkorin-rows
--help|0|^Usage: velkorin-rows
-V|0|^velkorin-rows [0-9.]+$
--version|0|^velkorin-rows [0-9.]+$
-- -h 中|0|^中 +丨乛一丨 $
-- --version 国|0|^国 +丨乛一一丨一丶一 $
-x|2|^velkorin-rows: unknown option '-x'$
--bogus|2|^velkorin-rows: unknown option '--bogus'$
-t|2|^velkorin-rows: -t needs a file$
--table|2|^velkorin-rows: --table needs a file$
-t BH.dat 国|0|^国 +丨乛一一丨一丶一 $
--table=BH.dat 国|0|^国 +丨乛一一丨一丶一 $
- 中|0|^中 +丨乛一丨 $
CASES

# A table that cannot be loaded: status 2, the reason, no rows.
expect_load_error() {
  local what=$1 reason=$2; shift 2
  set +e
  "$@" > out.txt 2> err.txt
  local status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$what: expected status 2, got $status"
  grep -qF "$reason" err.txt || fail "$what: $(cat err.txt)"
  [ ! -s out.txt ] || fail "$what: unexpected output"
}
expect_load_error "table named on the command line" "Cannot open file \"$dir/none.dat\". No such file or directory" \
  "$rows" --table none.dat 中国
mv BH.dat table.dat
# With no table anywhere, the error names every place looked in (unless a table is installed).
if [ "$("$rows" 中 2>/dev/null)" != "$zhong" ]; then
  expect_load_error "missing table" "no stroke table found: BH.dat is neither at \"$dir/BH.dat\" (the current folder), " \
    "$rows" 中国
  grep -qF " nor \"" err.txt || fail "missing table: $(cat err.txt)"
fi
# A broken link named BH.dat is this folder's table all the same: reported, not passed over.
ln -s nowhere BH.dat
expect_load_error "broken link" "Cannot open file \"$dir/BH.dat\". No such file or directory" "$rows" 中国
rm BH.dat
mv table.dat BH.dat
# So is a BH-ext.dat that exists but cannot be read, or whose lines a table may not hold.
mkfifo BH-ext.dat
expect_load_error "second table a FIFO" "Cannot open file \"$dir/BH-ext.dat\". Not a regular file" "$rows" 中国
rm BH-ext.dat
printf '\357\273\2779 \360\254\243\231\r\n' > BH-ext.dat
expect_load_error "second table with a 9" "Cannot read file \"$dir/BH-ext.dat\". Line 1 has a digit other than 1 to 5" \
  "$rows" 中国
printf '12 \260' > BH-ext.dat
expect_load_error "second table with a stray GBK byte" \
  "Cannot read file \"$dir/BH-ext.dat\". Line 1 holds bytes that are not GBK (shown as U+FFFD)" "$rows" 中国
{ printf '\357\273\277'; head -c 1048576 /dev/zero | tr '\0' 3; printf ' \360\254\243\231'; } > BH-ext.dat
expect_load_error "second table with a long code" "Line 1 has a stroke code of 1048576 digits, more than the 128" \
  "$rows" 中国
rm BH-ext.dat
echo ok
