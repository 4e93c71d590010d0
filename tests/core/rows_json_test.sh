#!/usr/bin/env bash
# velkorin-rows --json with the shipped table, facts, words and pictures: one
# object a character, the reading each has in its text, the default rows
# unchanged, and facts or words that cannot be loaded.
#   rows_json_test.sh VELKORIN_ROWS DATA_DIR
set -euo pipefail
rows=$1 data=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }
for f in BH.dat facts.dat strokes.dat words.dat; do ln -s "$data/$f" "$f"; done

# Whole lines for 中 and for 𠀀, which the table lacks (a clear absence).
want='{"character":"中","in_table":true,"row":"丨乛一丨","digits":"2512","count":4,"pinyin":["zhōng","zhòng"],"reading":"zhōng","radical":"丨","radical_kind":"kangxi","names":["竖","横折","横","竖"],"name_glyphs":["㇑","㇕","㇐","㇑"],"names_from":"named","gloss":"central; center, middle; in the midst of; hit (target); attain","words":[{"word":"中国","pinyin":"zhōng guó","gloss":"China"},{"word":"中午","pinyin":"zhōng wǔ","gloss":"noon"},{"word":"中心","pinyin":"zhōng xīn","gloss":"center; heart; core"},{"word":"其中","pinyin":"qí zhōng","gloss":"among"},{"word":"中间","pinyin":"zhōng jiān","gloss":"the middle; the inside"},{"word":"中秋","pinyin":"zhōng qiū","gloss":"Mid-Autumn Festival"}],"picture":true}'
[ "$("$rows" --json 中)" = "$want" ] || fail "中: $("$rows" --json 中)"
want='{"character":"𠀀","in_table":false,"row":"","digits":"","count":0,"pinyin":[],"reading":null,"radical":null,"radical_kind":null,"names":[],"name_glyphs":[],"names_from":null,"gloss":null,"words":[],"picture":false}'
[ "$("$rows" -j 𠀀)" = "$want" ] || fail "𠀀: $("$rows" -j 𠀀)"

# One line a character, from arguments and from standard input alike.
[ "$("$rows" --json 中行 | wc -l)" -eq 2 ] || fail "中行 does not give two lines"
[ "$(printf '中a行\n' | "$rows" --json)" = "$("$rows" --json 中 a 行)" ] || fail "standard input differs"

# Each case: character, patterns its line must hold.
while IFS='|' read -r char patterns; do
  line=$("$rows" --json "$char")
  for p in $patterns; do
    [[ $line == *"$p"* ]] || fail "$char: lacks $p in $line"
  done
done <<'CASES'
行|"pinyin":["xíng","háng" "count":6
了|"pinyin":["le","liǎo"] "names":["横撇","竖钩"] "radical":"亅"
长|"pinyin":["cháng","zhǎng"] "names":["撇","横","竖提","捺"]
我|"pinyin":["wǒ"] "names":["撇","横","竖钩","提","斜钩","撇","点"] "count":7 "picture":true
邶|"names":["竖","横","提","撇","竖弯钩","横撇弯钩","竖"] "names_from":"named"
山|"names":["竖","竖折","竖"] "name_glyphs":["㇑","㇗","㇑"]
池|"radical":"氵","radical_kind":"kangxi" "digits":"441525"
CASES

# The reading in the text: each argument is a text of its own, standard input
# one text. Each case: text, character, its reading there.
while IFS='|' read -r text char reading; do
  line=$("$rows" --json "$text" | grep -F "\"character\":\"$char\"" | head -n 1)
  [[ $line == *"\"reading\":\"$reading\""* ]] || fail "$char in $text: not $reading in $line"
done <<'CASES'
疑是地上霜|地|dì
长城|长|cháng
长大|长|zhǎng
银行|行|háng
行走|行|xíng
还有|还|hái
还书|还|huán
了解|了|liǎo
好了|了|le
桌子|子|zi
CASES
[ "$("$rows" --json 长 大 | grep -c '"reading":"cháng"')" -eq 1 ] || fail "长 大: arguments are read as one text"
[ "$(printf '长大\n' | "$rows" --json | grep -c '"reading":"zhǎng"')" -eq 1 ] || fail "长大 on standard input"

# The rows without --json stay as they were.
gap='              '
[ "$("$rows" 中𠀀)" = "中${gap}丨乛一丨 "$'\n'"𠀀${gap}未收录" ] || fail "default rows changed"

# Facts that cannot be loaded: status 2, the file named.
rm facts.dat
printf 'VKFACTS1 damaged' > facts.dat
set +e
"$rows" --json 中 > out.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "damaged facts: status $status"
grep -q 'facts.dat' err.txt || fail "damaged facts: $(cat err.txt)"
[ ! -s out.txt ] || fail "damaged facts: output $(cat out.txt)"
[ "$("$rows" 中)" = "中${gap}丨乛一丨 " ] || fail "rows need no facts"

# Words that cannot be loaded: the same.
rm facts.dat words.dat
ln -s "$data/facts.dat" facts.dat
printf 'velkorin-words 1 99\n' > words.dat
set +e
"$rows" --json 中 > out.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "damaged words: status $status"
grep -q 'words.dat.*more words than bytes left' err.txt || fail "damaged words: $(cat err.txt)"
[ ! -s out.txt ] || fail "damaged words: output $(cat out.txt)"

# A damaged line is found where a query reads it: 中's lines are sound, 国's
# last one is not (no gloss's tab); a text of two characters reads every line.
printf 'velkorin-words 1 2\n中国\tzhōng guó\tChina\n国家\tguó jiā\n' > words.dat
"$rows" --json 中 > out.txt || fail "words sound for 中: status $?"
grep -q '"words":\[{"word":"中国"' out.txt || fail "words sound for 中: $(cat out.txt)"
for text in 国 中国; do
  set +e
  "$rows" --json "$text" > out.txt 2> err.txt
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "damaged line, $text: status $status"
  grep -q 'words.dat" is damaged: a line is not word, pinyin and gloss separated by tabs (at byte 44)' err.txt ||
    fail "damaged line, $text: $(cat err.txt)"
  [ ! -s out.txt ] || fail "damaged line, $text: output $(cat out.txt)"
done
rm words.dat
ln -s "$data/words.dat" words.dat

# A damaged picture record: 中's (a byte of it changed), found when 中 is
# asked for; 永's picture is still shown.
if command -v python3 > /dev/null; then
  rm strokes.dat
  python3 - "$data/strokes.dat" strokes.dat <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
count = struct.unpack_from("<I", data, 12)[0]
for i in range(count):
    code, offset, length = struct.unpack_from("<III", data, 20 + 22 * i)
    if code == 0x4E2D:
        data[offset + length // 2] ^= 0x01
open(sys.argv[2], "wb").write(data)
PY
  "$rows" --json 永 | grep -q '"picture":true' || fail "damaged record of 中: 永 lost its picture"
  set +e
  "$rows" --json 永中 > out.txt 2> err.txt
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "damaged record: status $status"
  grep -q 'strokes.dat" is damaged: the checksum of the record of U+4E2D does not match (at byte' err.txt ||
    fail "damaged record: $(cat err.txt)"
  [ "$(grep -c '"character":"永"' out.txt)" -eq 1 ] && ! grep -q '"character":"中"' out.txt ||
    fail "damaged record: output $(cat out.txt)"
fi
echo "velkorin-rows --json: all cases pass"
