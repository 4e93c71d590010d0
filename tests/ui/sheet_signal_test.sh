#!/usr/bin/env bash
# An interrupted `velkorin --sheet` leaves nothing behind: SIGINT, SIGTERM and
# SIGHUP while a sheet of 2,000 characters is written remove its temporary
# file, the program ends with the signal's status (killed by it), and a sheet
# of the same name written before stays as it was. A SIGHUP the caller
# ignores (nohup) stays ignored.
# Usage: sheet_signal_test.sh VELKORIN BH.dat strokes.dat
set -euo pipefail
velkorin=$(realpath "$1")
table=$(realpath "$2")
pictures=$(realpath "$3")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }
cp "$table" BH.dat
ln -s "$pictures" strokes.dat
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
# Background jobs of a shell without job control start with SIGINT ignored.
set -m

format=
for ((i = 0; i < 2000; ++i)); do
    printf -v code %04x $((0x4E00 + i))
    format+="\\u$code"
done
printf -v text "$format"
[[ ${#text} == 2000 ]] || fail "the text has ${#text} characters"
printf 'an earlier sheet' > c.pdf

# Starts the sheet; returns once its temporary file has grown past 1 MB.
start() {
    "$velkorin" --sheet c.pdf "$text" 2> err.txt &
    pid=$!
    for ((t = 0; t < 600; ++t)); do
        for f in .c.pdf.velkorin-*.tmp; do
            if [[ -f $f && $(stat -c %s "$f") -gt 1000000 ]]; then return 0; fi
        done
        kill -0 "$pid" 2> /dev/null || fail "the sheet ended before it could be interrupted"
        sleep 0.05
    done
    fail "no temporary file after 30 s"
}

# Nothing but the data, the earlier sheet and what the test wrote.
check_clean() {
    local left
    left=$(find . -mindepth 1 -maxdepth 1 ! -name BH.dat ! -name strokes.dat ! -name c.pdf ! -name err.txt)
    [[ -z $left ]] || fail "$1: left behind: $left"
    [[ $(cat c.pdf) == 'an earlier sheet' ]] || fail "$1: the earlier sheet changed"
}

for signal in INT TERM HUP; do
    start
    begin=$(date +%s%N)
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    took=$((($(date +%s%N) - begin) / 1000000))
    expected=$((128 + $(kill -l "$signal")))
    [[ $status == "$expected" ]] || fail "SIG$signal: status $status, expected $expected ($(cat err.txt))"
    check_clean "SIG$signal"
    echo "SIG$signal: status $status, no temporary file left, ended ${took} ms after the signal"
done

# nohup's SIGHUP stays ignored: the sheet goes on until SIGTERM ends it, or,
# on a machine fast enough, until it is written. Either way it is not SIGHUP
# that ends it (status 129).
trap '' HUP
start
kill -s HUP "$pid"
sleep 0.5  # a SIGHUP that was not ignored would end it meanwhile
kill -s TERM "$pid" 2> /dev/null || true
status=0
wait "$pid" || status=$?
case $status in
    143)
        check_clean "ignored SIGHUP"
        echo "ignored SIGHUP: still running; SIGTERM then: status 143, nothing left" ;;
    0)
        left=$(find . -mindepth 1 -maxdepth 1 -name '.c.pdf.velkorin-*')
        [[ -z $left ]] || fail "ignored SIGHUP: left behind: $left"
        [[ $(head -c 5 c.pdf) == %PDF- ]] || fail "ignored SIGHUP: the sheet written is no PDF"
        echo "ignored SIGHUP: the sheet was written before SIGTERM came, status 0" ;;
    *) fail "SIGTERM after an ignored SIGHUP: status $status, expected 143 ($(cat err.txt))" ;;
esac
echo "PASS"
