#!/usr/bin/env bash
# The Windows build's tests under Wine; tools/windows/build.sh --test runs it:
#   wine_test.sh MODE BUILD QT_PREFIX RUNTIME_DIR WINPTHREAD_DIR
# MODE "core" tests velkorin-rows.exe and the core's test programs; "all" also
# the installer, the installed programs and the window on Xvfb.
# Artefacts (screenshot, sheet) go to BUILD/artefacts.
set -uo pipefail
mode=$1 build=$(realpath "$2") qt_prefix=$3 runtime_dir=$4 winpthread_dir=$5
root=$(realpath "$(dirname "$0")/../..")
artefacts=$build/artefacts
work=$build/wine-test
rm -rf "$work" "$artefacts"
mkdir -p "$work" "$artefacts"

failures=0
pass() { printf 'PASS %s\n' "$1"; }
fail() { printf 'FAIL %s\n' "$1"; failures=$((failures + 1)); }
check() { local name=$1; shift; if "$@"; then pass "$name"; else fail "$name"; fi; }

win_path() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

# A Wine of our own; the unix side speaks UTF-8 so that 中国 in an argument
# reaches the program's wide command line.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPATH="$(win_path "$qt_prefix/bin");$(win_path "$runtime_dir");$(win_path "$winpthread_dir")"
# A display for everything that draws: Windows always has one. The window
# tests and velkorin.exe --sheet use Windows' own platform (Qt's offscreen one
# there sees no system fonts), which under Wine needs an X server. The X
# server picks a free display itself and names it once it listens
# (-displayfd): no other user's windows can be clicked by mistake. It comes
# before anything of Wine: the desktop process that the first Wine program
# starts lives as long as the prefix is in use, with the display it was
# started with (an earlier run's is ended first).
exec {display_fd}> "$work/xvfb.display"
Xvfb -displayfd "$display_fd" -nolisten tcp -screen 0 1280x900x24 > "$work/xvfb.log" 2>&1 &
xvfb=$!
exec {display_fd}>&-
trap 'kill "$xvfb" 2> /dev/null' EXIT
for _ in $(seq 100); do
  grep -q '^[0-9][0-9]*$' "$work/xvfb.display" 2> /dev/null && break
  kill -0 "$xvfb" 2> /dev/null || break
  sleep 0.1
done
if ! grep -q '^[0-9][0-9]*$' "$work/xvfb.display" 2> /dev/null || ! kill -0 "$xvfb" 2> /dev/null; then
  echo "wine_test.sh: Xvfb did not start (package xvfb); its output:" >&2
  cat "$work/xvfb.log" >&2
  fail "an X server of the tests' own (Xvfb -displayfd)"
  exit 1
fi
display=:$(head -1 "$work/xvfb.display")
export DISPLAY=$display
echo "X display $display (Xvfb, pid $xvfb)"
wineserver -k 2> /dev/null

# Qt finds its plugins beside its DLLs (Wine passes no QT_ variable on).
# Wine links the user's Desktop, Documents and the like to the home folder:
# in the tests' prefixes they are folders of their own, so that the desktop
# shortcut and the dialogs' files stay inside.
own_folders() {
  local link
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] && rm "$link" && mkdir "$link"
  done
  return 0
}
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  echo "making the Wine prefix $WINEPREFIX"
  wineboot -i > /dev/null 2>&1
  wineserver -w
  own_folders
fi
# A crash prints its backtrace and ends the program; Wine's crash dialog
# would wait for a click that never comes.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f > /dev/null 2>&1
# Windows 10, which Qt 6 and the installer ask for (Debian's Wine 8 makes its
# prefixes Windows 7).
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f > /dev/null 2>&1

# The save dialog of the window tests may leave nothing of Qt's in the
# registry: the tests start without Software\QtProject.
wine reg delete 'HKCU\Software\QtProject' /f > /dev/null 2>&1

# --- The test programs (GoogleTest) under Wine, through CTest ---------------
# The shell and Python tests belong to the Linux build.
# Now and then Wine fails to start a program at all (the test "fails" in
# 0.01 s with no output, and passes when run again): such a test gets a
# second try; one that fails twice fails.
(cd "$build" && ctest --output-on-failure -j 2 --timeout 900 --repeat until-pass:2 \
   -E '^(velkorin_rows_|install_|make_|shipped_table_agrees|ui_real_screen|.*regenerat)') > "$work/ctest.log" 2>&1
status=$?
tail -3 "$work/ctest.log"
if [ $status -eq 0 ]; then pass "test programs under Wine"; else grep -E "Failed|\*\*\*" "$work/ctest.log" | head -20; fail "test programs under Wine"; fi
check "the save dialog left no HKCU\\Software\\QtProject" bash -c '! wine reg query "HKCU\Software\QtProject" > /dev/null 2>&1'

# --- velkorin-rows.exe against the Linux build ----------------------------
# (With the window, its sheet tests too: they check the Windows program's
# sheets further down.)
linux=$build/linux-rows
linux_window=OFF linux_targets=(velkorin-rows)
[ "$mode" = core ] || linux_window=ON linux_targets+=(sheet_tests)
cmake -S "$root" -B "$linux" -G Ninja -DVELKORIN_BUILD_WINDOW=$linux_window -DVELKORIN_BUILD_TESTS=$linux_window \
  -DVELKORIN_BUILD_BENCH=OFF > /dev/null \
  && cmake --build "$linux" -j "${VELKORIN_WINDOWS_JOBS:-$(nproc)}" --target "${linux_targets[@]}" > "$work/linux-build.log" \
  || { tail -20 "$work/linux-build.log"; fail "the Linux build for comparison"; exit 1; }
rows_linux=$linux/app/velkorin-rows
rows_exe=$build/app/velkorin-rows.exe
table=$root/data/BH.dat

# Every code point of the CJK blocks (the whole table and its neighbours),
# then a text with LF and CR LF line breaks, characters outside the BMP
# (surrogate pairs in UTF-16), digits, letters and punctuation.
python3 - "$work" << 'EOF'
import sys
work = sys.argv[1]
ranges = [(0x2E80, 0x2FDF), (0x3000, 0x303F), (0x31C0, 0x31EF), (0x3400, 0x4DBF), (0x4E00, 0x9FFF),
          (0xE000, 0xF8FF), (0xF900, 0xFAFF), (0xFE30, 0xFE4F), (0xFF00, 0xFFEF), (0x20000, 0x2A6DF)]
chars = [chr(c) for lo, hi in ranges for c in range(lo, hi + 1)]
lines = ["".join(chars[i:i + 40]) for i in range(0, len(chars), 40)]
open(f"{work}/all.txt", "w", encoding="utf-8").write("\n".join(lines) + "\n")
mixed = "中国\r\n笔顺 abc 123\n𠀀𪚥𠮷 好，\r\n\r\n鿕龥〇\n"
open(f"{work}/mixed.txt", "w", encoding="utf-8", newline="").write(mixed)
EOF

same_rows() {  # name, arguments...: the same bytes and exit status from both programs
  local name=$1; shift
  (cd "$work" && "$rows_linux" --table "$table" "$@" > "$name.linux" 2> "$name.linux.err"; echo $? > "$name.linux.status")
  (cd "$work" && wine "$rows_exe" --table "$(win_path "$table")" "$@" > "$name.wine" 2> "$name.wine.err"; echo $? > "$name.wine.status")
  cmp -s "$work/$name.linux" "$work/$name.wine" && cmp -s "$work/$name.linux.status" "$work/$name.wine.status" \
    && [ -s "$work/$name.linux" ]
}
same_input_rows() {  # name, input file
  local name=$1 input=$2
  "$rows_linux" --table "$table" < "$input" > "$work/$name.linux"
  wine "$rows_exe" --table "$(win_path "$table")" < "$input" > "$work/$name.wine"
  cmp -s "$work/$name.linux" "$work/$name.wine" && [ -s "$work/$name.linux" ]
}
check "velkorin-rows.exe: the whole table's blocks on standard input, as on Linux" same_input_rows all "$work/all.txt"
check "velkorin-rows.exe: line breaks (LF, CR LF), surrogate pairs, ASCII, as on Linux" same_input_rows mixed "$work/mixed.txt"
check "velkorin-rows.exe 中国: the rows of Linux" same_rows argument 中国
check "velkorin-rows.exe with a text outside the BMP and a line break in its argument" same_rows surrogates $'𠀀好\n学'
rows_of_zhongguo=$(cat "$work/argument.linux")
echo "$rows_of_zhongguo"

# A table path with Chinese characters; a missing table's message and status.
mkdir -p "$work/数据"
cp "$table" "$work/数据/BH.dat"
wine "$rows_exe" --table "$(win_path "$work/数据/BH.dat")" 中国 > "$work/chinese-path.wine" 2>&1
check "velkorin-rows.exe --table 数据\\BH.dat" cmp -s "$work/chinese-path.wine" "$work/argument.linux"
wine "$rows_exe" --table "$(win_path "$work/无/BH.dat")" 中国 > "$work/missing.out" 2> "$work/missing.err"
status=$?
missing_message="velkorin-rows: Cannot open file \"$(win_path "$work/无/BH.dat")\". No such file or directory"
check "velkorin-rows.exe: a missing table is named in Windows' form, status 2" \
  bash -c '[ "$1" = 2 ] && [ "$(tr -d "\r" < "$2")" = "$3" ]' _ "$status" "$work/missing.err" "$missing_message"
[ -s "$work/missing.err" ] && cat "$work/missing.err"

# BH.dat in the current folder is found, as on Linux.
(cd "$work/数据" && wine "$rows_exe" 中国 > "$work/current-folder.wine" 2>&1)
check "velkorin-rows.exe finds BH.dat in the current folder" cmp -s "$work/current-folder.wine" "$work/argument.linux"

# Handwriting: the recogniser's index, mapped on Windows as on Linux, gives
# Linux's candidates, for 200 characters written with a hand's faults.
python3 - "$root" "$work/ink.json" << 'EOF'
import json, random, sys
sys.path.insert(0, sys.argv[1] + "/tests/data")
import handwriting_samples as samples
medians = samples.read_medians(samples.STROKES)
rng = random.Random(40)
written = [samples.write(medians[c], rng) for c in rng.sample(samples.level_characters(1, medians), 200)]
open(sys.argv[2], "w", encoding="utf-8").write("".join(json.dumps(s) + "\n" for s in written))
EOF
(cd "$root/data" && "$rows_linux" --handwriting "$work/ink.json" > "$work/ink.linux" 2>&1)
(cd "$root/data" && wine "$rows_exe" --handwriting "$(win_path "$work/ink.json")" > "$work/ink.wine" 2>&1)
check "velkorin-rows.exe --handwriting: the candidates of Linux, from recogniser.dat" \
  bash -c '[ "$(wc -l < "$2")" = 200 ] && tr -d "\r" < "$1" | cmp -s - "$2"' _ "$work/ink.wine" "$work/ink.linux"

# Typed into a console (Wine makes one of a terminal): read as UTF-16, shown
# as UTF-16, whatever the console's code page. The terminal here takes
# Ctrl+Z for itself, so the program is ended from outside.
(cd "$work/数据" && timeout 60 python3 - "$rows_exe" > "$work/console.wine" 2>&1) << 'EOF'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execvp("wine", ["wine", sys.argv[1]])
out = b""
def drain(seconds):
    global out
    end = time.time() + seconds
    while time.time() < end:
        if select.select([fd], [], [], 0.2)[0]:
            try:
                out += os.read(fd, 4096)
            except OSError:
                return
drain(5)
os.write(fd, "永\r".encode())
drain(5)
os.kill(pid, 9)
sys.stdout.write(out.decode("utf-8", "replace"))
EOF
check "velkorin-rows.exe in a console: 永 typed, its row shown" grep -q '永              丶乛乛丿丶' "$work/console.wine"

if [ "$mode" = core ]; then
  echo "$failures failed"
  exit $((failures > 0))
fi

# --- The installer ---------------------------------------------------------
setup=$build/velkorin-setup.exe
# An older Windows than 10 is refused before anything is written.
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win81 /f > /dev/null 2>&1
wine "$setup" /S
status=$?
wineserver -w
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f > /dev/null 2>&1
check "velkorin-setup.exe refuses Windows 8.1 (status $status), installs nothing" bash -c '
  [ "$1" != 0 ] && [ -z "$(find "$2/drive_c/users" -path "*/AppData/Local/Programs/Velkorin" 2> /dev/null)" ] \
  && ! wine reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkorin" > /dev/null 2>&1' _ "$status" "$WINEPREFIX"

wine "$setup" /S
wineserver -w
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Velkorin' -type d | head -1)
check "velkorin-setup.exe /S installs per user" test -n "$installed" -a -e "$installed/velkorin.exe"
installed=${installed:-$work/none}
check "the folder holds the programs, data, licences and Qt runtime" bash -c '
  for f in velkorin.exe velkorin-rows.exe BH.dat strokes.dat shapes.dat recogniser.dat facts.dat words.dat fonts/ukai.ttc uninstall.exe Qt6Core.dll Qt6Widgets.dll \
           Qt6PrintSupport.dll platforms/qwindows.dll libstdc++-6.dll licenses/LICENSE; do
    [ -e "$1/$f" ] || { echo "missing: $f"; exit 1; }
  done' _ "$installed"
shortcut=$(find "$WINEPREFIX/drive_c/users" -name 'Velkorin 汉字笔顺.lnk' | head -1)
check "a Start-menu entry" test -n "$shortcut"
desktop_shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Desktop/Velkorin 汉字笔顺.lnk' | head -1)
check "a desktop shortcut (on by default)" test -n "$desktop_shortcut"
desktop_shortcut=${desktop_shortcut:-$work/no-desktop-shortcut}
# The programs' manifest and version, as Windows and Explorer read them.
check "velkorin.exe and velkorin-rows.exe carry their manifest and version" \
  python3 "$root/tests/windows/check_resources.py" "$installed/velkorin.exe" "$installed/velkorin-rows.exe"
check "an uninstaller entry" bash -c 'wine reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkorin" /v UninstallString 2> /dev/null | grep -q uninstall.exe'

# The installed velkorin-rows.exe, started elsewhere, finds the installed table.
(cd "$work" && wine "$installed/velkorin-rows.exe" 中国 > "$work/installed.wine" 2>&1)
check "the installed velkorin-rows.exe 中国 prints the rows of Linux" cmp -s "$work/installed.wine" "$work/argument.linux"
cat "$work/installed.wine"

# velkorin.exe --sheet writes a PDF.
(cd "$work" && wine "$installed/velkorin.exe" --sheet "$(win_path "$artefacts/字帖.pdf")" 中国 > "$work/sheet.out" 2>&1)
check "velkorin.exe --sheet 字帖.pdf 中国 writes a PDF that pdfinfo reads" pdfinfo "$artefacts/字帖.pdf"

# Under a Chinese Windows the fonts embedded in a sheet keep their own
# (PostScript) names: the localised family names that Windows gives there
# would be written as "??????Regular". Wine takes its Windows locale from the
# Unix one, made here in a folder of the test's own (package locales).
mkdir -p "$work/locales"
if localedef -i zh_CN -f UTF-8 "$work/locales/zh_CN.UTF-8" > /dev/null 2>&1; then
  (cd "$work" && LOCPATH="$work/locales" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 \
    wine "$installed/velkorin.exe" --sheet "$(win_path "$artefacts/字帖-zh_CN.pdf")" 中国 > "$work/sheet-zh.out" 2>&1)
  pdffonts "$artefacts/字帖-zh_CN.pdf" > "$work/sheet-zh.fonts" 2>&1 || true
  cat "$work/sheet-zh.fonts"
  check "under a Chinese locale the sheet's embedded fonts keep their names" bash -c '
    names=$(tail -n +3 "$1" | cut -d" " -f1); test -n "$names" && ! grep -q "?" <<< "$names"' _ "$work/sheet-zh.fonts"
else
  fail "a Chinese locale for the font name check (localedef, package locales)"
fi

# --- The sheet's PDF checks, on sheets the Windows program made --------------
# The test programs skip their poppler checks under Wine (no pdftotext
# there): they are made here, on this side, on sheets of the installed
# velkorin.exe.
pdffonts "$artefacts/字帖.pdf" > "$work/sheet.fonts" 2>&1
check "every font of the sheets is embedded" bash -c '
  for f in "$@"; do
    tail -n +3 "$f" | grep -q . || exit 1
    tail -n +3 "$f" | grep -Ev "\syes\s+(yes|no)\s+(yes|no)\s+[0-9]+\s+[0-9]+$" && exit 1
  done; exit 0' _ "$work/sheet.fonts" "$work/sheet-zh.fonts"

# The Linux build's tests of the sheet command, run against the installed
# velkorin.exe: each reading inside its square, the options' pages and paper,
# the pinyin line, the title, the failures. The tests give the program its
# data in its current folder, as on Linux: the copy they run has none beside it.
program=$work/program
rm -rf "$program"; cp -r "$installed" "$program"; rm "$program"/*.dat
cat > "$work/velkorin-exe" << EOF
#!/bin/sh
# The tests take the display away: Wine's Windows platform needs one.
DISPLAY=$display exec wine "$program/velkorin.exe" "\$@"
EOF
chmod +x "$work/velkorin-exe"
(cd "$work" && VELKORIN_SHEET_PROGRAM="$work/velkorin-exe" timeout 900 "$linux/tests/ui/sheet_tests" \
   --gtest_filter='SheetCommandTest.*' > "$work/linux-sheet-tests.log" 2>&1)
status=$?
tail -3 "$work/linux-sheet-tests.log"
if [ $status -eq 0 ] && grep -q "PASSED" "$work/linux-sheet-tests.log" && ! grep -q SKIPPED "$work/linux-sheet-tests.log"; then
  pass "the Linux sheet command tests on velkorin.exe's PDFs ($(grep -o '[0-9]* tests\?\.' "$work/linux-sheet-tests.log" | tail -1))"
else
  grep -E "Failure|Expected|Which is|FAILED|SKIPPED" "$work/linux-sheet-tests.log" | head -20
  fail "the Linux sheet tests on velkorin.exe's PDFs (log: $work/linux-sheet-tests.log)"
fi

# --- The shipped 楷体, with the host's fonts hidden ---------------------------
# Wine finds the host's fonts through fontconfig: a prefix of its own, made
# and run with a fontconfig that names no folder, sees only Wine's own fonts
# (none of them Chinese). The models of a words sheet, written in a 楷体
# (a characters sheet draws them from strokes.dat), can then come only from
# fonts\ukai.ttc beside the program; a copy of the program without it
# shows that nothing else gives them.
nofonts=$build/wine-nofonts
mkdir -p "$work/fontconfig"
cat > "$work/fontconfig/fonts.conf" << EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$work/fontconfig/cache</cachedir></fontconfig>
EOF
without_shipped=$work/without-ukai
rm -rf "$without_shipped"; cp -r "$installed" "$without_shipped"; rm "$without_shipped/fonts/ukai.ttc"
model_fonts() {  # program folder, name: the sheet's fonts, by name
  (cd "$work" && FONTCONFIG_FILE="$work/fontconfig/fonts.conf" WINEPREFIX=$nofonts \
    wine "$1/velkorin.exe" --sheet "$(win_path "$artefacts/$2.pdf")" --mode words 中国 永 > "$work/$2.out" 2>&1)
  pdffonts "$artefacts/$2.pdf" 2>&1 | tee "$work/$2.fonts"
}
if [ ! -e "$nofonts/system.reg" ]; then
  echo "making the Wine prefix $nofonts, without the host's fonts"
  FONTCONFIG_FILE="$work/fontconfig/fonts.conf" WINEPREFIX=$nofonts wineboot -i > /dev/null 2>&1
  WINEPREFIX=$nofonts wineserver -w
  WINEPREFIX=$nofonts own_folders
fi
model_fonts "$installed" sheet-shipped-font
model_fonts "$without_shipped" sheet-no-font
# A characters sheet draws its models from strokes.dat: its title, headings
# and captions can come only from the shipped 楷体 (else they are boxes).
(cd "$work" && FONTCONFIG_FILE="$work/fontconfig/fonts.conf" WINEPREFIX=$nofonts \
  wine "$installed/velkorin.exe" --sheet "$(win_path "$artefacts/sheet-shipped-text.pdf")" 中国 > "$work/sheet-shipped-text.out" 2>&1)
pdffonts "$artefacts/sheet-shipped-text.pdf" > "$work/sheet-shipped-text.fonts" 2>&1
check "with the host's fonts hidden, a characters sheet's title, headings and captions are the shipped AR PL UKai" \
  grep -qiE 'ukai.* yes ' "$work/sheet-shipped-text.fonts"
check "with the host's fonts hidden, a words sheet's models are the shipped AR PL UKai, embedded" \
  grep -qiE 'ukai.* yes ' "$work/sheet-shipped-font.fonts"
check "with the host's fonts hidden and no fonts\\ukai.ttc, no 楷体 is found" \
  bash -c 'test -s "$1" && ! grep -q UKai "$1"' _ "$work/sheet-no-font.fonts"
WINEPREFIX=$nofonts wineserver -k 2> /dev/null
rm -rf "$without_shipped" "$program"

# --- The window on Xvfb ------------------------------------------------------
(cd "$installed" && DISPLAY=$display WINEPATH= wine "$installed/velkorin.exe" > "$work/window.log" 2>&1 &)
window=
for _ in $(seq 60); do
  window=$(DISPLAY=$display xdotool search --name '^Velkorin' 2> /dev/null | head -1)
  [ -n "$window" ] && break
  sleep 1
done
check "the window opens under Wine" test -n "$window"
if [ -n "$window" ]; then
  sleep 3
  DISPLAY=$display import -window root "$artefacts/window-loaded.png"
  # The text goes in through the clipboard: Wine keeps the first character
  # that xdotool types outside the keyboard map for every later one.
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"  # X, Y
  DISPLAY=$display xdotool mousemove $((X + 200)) $((Y + 62)) click 1  # the input box
  printf '中国' | DISPLAY=$display xclip -selection clipboard
  DISPLAY=$display xdotool key ctrl+a
  sleep 0.5
  DISPLAY=$display xdotool key ctrl+v
  sleep 1
  DISPLAY=$display xdotool key Return
  sleep 3
  DISPLAY=$display import -window root "$artefacts/window-中国.png"
  DISPLAY=$display xdotool mousemove $((X + 180)) $((Y + 16)) click 1  # the 笔顺图 tab
  sleep 2
  DISPLAY=$display import -window root "$artefacts/window-笔顺图.png"
  # One window only: an error box would be a second one of the same title.
  count=$(DISPLAY=$display xdotool search --onlyvisible --name '^Velkorin' 2> /dev/null | wc -l)
  check "no error box beside the window" test "$count" -eq 1
fi
wine taskkill /IM velkorin.exe /F > /dev/null 2>&1
wineserver -k 2> /dev/null
check "the window and its sheets left nothing in the registry (Software\\Velkorin, Software\\QtProject)" bash -c '
  ! wine reg query "HKCU\Software\Velkorin" > /dev/null 2>&1 && ! wine reg query "HKCU\Software\QtProject" > /dev/null 2>&1'

# --- Uninstalling removes what was installed and nothing else ---------------
appdata=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming' -type d | head -1)
appdata=${appdata:-$work/no-appdata}
# What the program and an earlier version leave: its settings (the file, and
# the registry key of earlier versions), the learners' history, and the state
# of Qt's file dialog; beside them another Qt program's key.
plant_user_files() {
  wine reg add 'HKCU\Software\Velkorin\Velkorin\sheet' /v grid /t REG_SZ /d mi /f > /dev/null 2>&1
  wine reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v qtVersion /t REG_SZ /d "$1" /f > /dev/null 2>&1
  mkdir -p "$appdata/Velkorin" && printf '[Sheet]\ngrid=mi\n' > "$appdata/Velkorin/Velkorin.ini"
  echo "history" > "$appdata/Velkorin/history.db"
}
uninstall() {
  wine "$installed/uninstall.exe" /S "$@"
  wineserver -w
  sleep 2
  wineserver -w
}
echo "mine" > "$installed/notes.txt"
plant_user_files 5.15.2  # another Qt's file dialog, not this program's
uninstall
check "uninstall /S removes every installed file, keeps the user's" \
  bash -c '[ "$(cd "$1" && find . -mindepth 1 | sort)" = "./notes.txt" ]' _ "$installed"
check "uninstall removes the Start-menu entry and the desktop shortcut" test ! -e "$shortcut" -a ! -e "$desktop_shortcut"
check "uninstall removes the program's settings (registry and file), keeps the learners' history" bash -c '
  ! wine reg query "HKCU\Software\Velkorin" > /dev/null 2>&1 && [ ! -e "$1/Velkorin/Velkorin.ini" ] \
  && [ "$(ls "$1/Velkorin" | grep -v -x -E "history\.db-(wal|shm)")" = history.db ]' _ "$appdata"
check "uninstall keeps the file dialog state of another Qt" \
  bash -c 'wine reg query "HKCU\Software\QtProject\OrganizationDefaults\FileDialog" /v qtVersion 2> /dev/null | grep -q 5.15.2'
check "uninstall removes the uninstaller entry" bash -c '! wine reg query "HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velkorin" > /dev/null 2>&1'
rm -f "$installed/notes.txt"; rmdir "$installed" 2> /dev/null

# Once more, without the desktop shortcut; uninstalled with the history.
wine reg delete 'HKCU\Software\QtProject' /f > /dev/null 2>&1
wine "$setup" /S /NoDesktopShortcut
wineserver -w
check "velkorin-setup.exe /NoDesktopShortcut: no desktop shortcut" \
  bash -c 'test -e "$1/velkorin.exe" && test ! -e "$2"' _ "$installed" "$desktop_shortcut"
plant_user_files 6.4.2
uninstall /RemoveHistory
check "uninstall /RemoveHistory removes %APPDATA%\\Velkorin and the whole Software\\QtProject it alone had" bash -c '
  [ ! -e "$1/Velkorin" ] && [ ! -e "$2" ] && ! wine reg query "HKCU\Software\QtProject" > /dev/null 2>&1' _ "$appdata" "$installed"

wineserver -k 2> /dev/null
echo "artefacts: $artefacts"
echo "$failures failed"
exit $((failures > 0))
