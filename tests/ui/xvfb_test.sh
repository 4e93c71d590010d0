#!/usr/bin/env bash
# Runs the real-screen window tests on a private Xvfb server.
#   xvfb_test.sh UI_TESTS [GTEST_FILTER]
set -euo pipefail
tests=$1
command -v Xvfb > /dev/null || { echo "SKIP: Xvfb is not installed (Debian package xvfb)"; exit 77; }
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$fifo" 2> /dev/null &
server=$!
trap 'kill $server 2> /dev/null; rm -f "$fifo"' EXIT
read -r -t 20 display < "$fifo" || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$tests" --gtest_filter="${2:-*RealScreen*}"
