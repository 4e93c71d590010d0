#!/usr/bin/env bash
# velkorin-rows when standard input or output fails: one message naming the
# reason, status 1, and no reading on after a failed write.
set -euo pipefail
rows=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }

printf '<--2-->\r\n2512 \326\320\r\n25112141 \271\372\r\n<--/2-->' > BH.dat
gap='              '

# Each case: a name, the shell command (with "$1" for the program), the
# message expected as the whole of standard error. Endless input must not keep
# the program running after a failed write: timeout would give status 124.
cases=(
  "full disk, arguments"
  '"$1" 中国 > /dev/full'
  "cannot write to standard output: No space left on device"

  "full disk, endless input"
  'yes 中国 2> /dev/null | timeout 60 "$1" > /dev/full'
  "cannot write to standard output: No space left on device"

  "help to a full disk"
  '"$1" --help > /dev/full'
  "cannot write to standard output: No space left on device"

  "file size limit"
  'ulimit -f 1; yes 中国 2> /dev/null | timeout 60 "$1" > big.txt'
  "cannot write to standard output: File too large"

  "closed pipe, SIGPIPE ignored"
  'trap "" PIPE; yes 中国 2> /dev/null | timeout 60 "$1" | head -c 10 > /dev/null; exit ${PIPESTATUS[1]}'
  "cannot write to standard output: Broken pipe"

  "input is a directory"
  '"$1" < .'
  "cannot read standard input: Is a directory"

  "input closed"
  '"$1" <&-'
  "cannot read standard input: Bad file descriptor"

  "input opened for writing only"
  '"$1" 0> in.txt'
  "cannot read standard input: Bad file descriptor"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  name=${cases[i]} command=${cases[i + 1]} message=${cases[i + 2]}
  set +e
  bash -c "$command" _ "$rows" < /dev/null 2> err.txt
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$name: status $status, expected 1 ($(head -c 500 err.txt))"
  [ "$(head -c 500 err.txt)" = "velkorin-rows: $message" ] || fail "$name: standard error is: $(head -c 500 err.txt)"
done

# Everything up to the file size limit is written: a short write carries on.
rm -f big.txt
(ulimit -f 1; yes 中国 | head -n 1000 | "$rows" > big.txt 2> /dev/null) || true
[ "$(stat -c %s big.txt)" -eq 1024 ] || fail "file size limit: $(stat -c %s big.txt) bytes written"

# The default SIGPIPE: the program ends by the signal, as other tools do.
set +e
yes 中国 2> /dev/null | timeout 60 env --default-signal=PIPE "$rows" | head -n 1 > /dev/null
status=${PIPESTATUS[1]}
set -e
[ "$status" -eq 141 ] || fail "closed pipe: status $status, expected 141"
echo ok
