#!/usr/bin/env bash
# Installs into a staging folder and uses the installed program as a user would.
#   install_test.sh BUILD_DIR INSTALL_PREFIX STATUS_PROBE SHIPPED_TABLE
set -euo pipefail
build=$1 prefix=$2 probe=$3 shipped=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$stage cmake --install "$build" > /dev/null
root=$stage$prefix

for f in bin/velkorin bin/velkorin-rows share/velkorin/BH.dat share/velkorin/strokes.dat share/velkorin/shapes.dat \
         share/velkorin/recogniser.dat share/velkorin/facts.dat share/velkorin/words.dat \
         share/doc/velkorin/README.md share/doc/velkorin/ARPHICPL.TXT share/doc/velkorin/copyright share/doc/velkorin/changelog.gz \
         share/applications/velkorin.desktop share/icons/hicolor/scalable/apps/velkorin.svg; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
cmp -s "$root/share/velkorin/BH.dat" "$shipped" || fail "installed table differs from the shipped one"
cmp -s "$root/share/velkorin/strokes.dat" "$(dirname "$shipped")/strokes.dat" ||
  fail "installed pictures differ from the shipped ones"
cmp -s "$root/share/velkorin/shapes.dat" "$(dirname "$shipped")/shapes.dat" ||
  fail "installed shapes differ from the shipped ones"
cmp -s "$root/share/velkorin/recogniser.dat" "$(dirname "$shipped")/recogniser.dat" ||
  fail "installed recogniser index differs from the shipped one"
cmp -s "$root/share/velkorin/facts.dat" "$(dirname "$shipped")/facts.dat" ||
  fail "installed facts differ from the shipped ones"
cmp -s "$root/share/velkorin/words.dat" "$(dirname "$shipped")/words.dat" ||
  fail "installed words differ from the shipped ones"
metainfo=$(ls "$root"/share/metainfo/*.metainfo.xml)

desktop-file-validate "$root/share/applications/velkorin.desktop" || fail "desktop entry invalid"
appstreamcli validate --no-net "$metainfo" || fail "metainfo invalid"

# The entry starts the program in the table's folder.
path=$(sed -n 's/^Path=//p' "$root/share/applications/velkorin.desktop")
[ "$path" = "$prefix/share/velkorin" ] || fail "Path= is '$path'"
grep -qx 'Exec=velkorin' "$root/share/applications/velkorin.desktop" || fail "Exec= is not velkorin"

# velkorin-rows finds the installed table from any folder.
gap='              '
expected="中${gap}丨乛一丨 
国${gap}丨乛一一丨一丶一 "
[ "$(cd / && "$root/bin/velkorin-rows" 中国)" = "$expected" ] || fail "velkorin-rows 中国 from / gave other rows"
[ "$(cd "$stage" && "$root/bin/velkorin-rows" 中国)" = "$expected" ] || fail "velkorin-rows 中国 from an empty folder"
"$root/bin/velkorin-rows" --version | grep -q '^velkorin-rows 1.0.20160119$' || fail "--version"
"$root/bin/velkorin-rows" --help | grep -q -- '--table' || fail "--help"
"$root/bin/velkorin-rows" -V | grep -q '^velkorin-rows 1.0.20160119$' || fail "-V"

# The manual pages: installed compressed, found by name, rendered without
# warnings, with their NAME line. They are rendered under a UTF-8 locale (C.UTF-8
# is always there): with none, man writes ASCII and troff rightly warns about
# every Chinese character.
for page in velkorin velkorin-rows; do
  [ -f "$root/share/man/man1/$page.1.gz" ] || fail "share/man/man1/$page.1.gz is not installed"
  gzip -t "$root/share/man/man1/$page.1.gz" || fail "$page.1.gz is damaged"
done
if command -v man > /dev/null && command -v lexgrog > /dev/null; then
  for page in velkorin velkorin-rows; do
    file=$root/share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$file" 2>&1 > /dev/null) || fail "man -l $page.1.gz"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    lexgrog "$file" | grep -qF "\"$page - " || fail "$page.1: no NAME line for $page ($(lexgrog "$file"))"
    [ "$(MANPATH=$root/share/man man -w "$page")" = "$file" ] || fail "man does not find $page"
  done
  # Found by name, as man-db reads an installed page (it takes a page without a
  # coding line for ISO-8859-1): the stroke glyphs come through.
  shown=$(LC_ALL=C.UTF-8 MANPATH=$root/share/man MANWIDTH=80 man velkorin-rows 2>&1)
  grep -qF '一 丨 丿' <<< "$shown" || fail "man velkorin-rows drops the stroke glyphs: $(grep -m1 -F 'strokes' <<< "$shown")"
  grep -qE '^ +-h, --help' <<< "$shown" || fail "velkorin-rows.1 lacks -h"
else
  echo "skipped the manual page checks: man and lexgrog (Debian package man-db) are missing"
fi

# The installed window, started as the desktop entry starts it, loads the installed table.
lines=$(tr -cd '\n' < "$shipped" | wc -c); lines=$((lines + 1))
out=$(cd "$stage$path" && QT_QPA_PLATFORM=offscreen LD_PRELOAD=$probe timeout 60 "$root/bin/velkorin" 2>&1) || true
echo "$out"
grep -qF "status: 当前数据库版本:1.0.20160119.$lines" <<< "$out" || fail "window status line"
echo ok
