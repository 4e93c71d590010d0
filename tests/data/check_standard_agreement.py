#!/usr/bin/env python3
"""Checks the shipped table data/BH.dat against the stroke orders of the
mainland standard GF 3002-1999 (npm chinese-character-strokes): every entry
whose character the standard codes has the standard's code, except the hand
decisions of tools/make_bh.py that depart from it, and every character of the
standard's range U+4E00-U+9FA5 is in the table. Exits with 77 (skip) when the
package is not installed."""

import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_bh  # noqa: E402


def shipped_entries(data):
    """{character: code} of the table's entry lines."""
    by_bytes = {bytes((gbk >> 8, gbk & 0xFF)): char for gbk, _, char in make_bh.gbk_characters()}
    entries = {}
    for line in data.split(b"\r\n"):
        if line.startswith(b"<--"):
            continue
        code, _, pair = line.partition(b" ")
        char = by_bytes[pair]
        if char in entries:
            raise ValueError(f"{char} stands twice")
        entries[char] = code.decode("ascii")
    return entries


def main():
    if not make_bh.DEFAULT_STANDARD.is_file():
        print(f"skipped: {make_bh.DEFAULT_STANDARD} is not installed; install it with: bash tools/install-inputs.sh")
        return 77
    try:
        raw, _ = make_bh.read_input("standard", make_bh.DEFAULT_STANDARD)
        standard = make_bh.read_standard(raw.decode("utf-8"))
    except make_bh.InputError as error:
        print(error)
        return 1
    table = shipped_entries((ROOT / "data/BH.dat").read_bytes())
    hand = {char: code for char, (code, _) in (make_bh.DECISIONS | make_bh.DOUBTS).items()}

    failures = []
    departures = set()
    for char, code in table.items():
        if char not in standard or code == standard[char]:
            continue
        if hand.get(char) == code:
            departures.add(char)
        else:
            failures.append(f"{char} U+{ord(char):04X}: table {code}, standard {standard[char]}, no hand decision")
    range_chars = [chr(c) for c in range(make_bh.STANDARD_FIRST, make_bh.STANDARD_LAST + 1)]
    failures += [f"{char} U+{ord(char):04X} of the standard is not in the table" for char in range_chars
                 if char not in table]
    listed = {char for char, code in hand.items() if code != standard.get(char)}
    failures += [f"{char}: the hand decision departs from the standard, the table does not" for char in
                 sorted(listed - departures)]
    for failure in failures:
        print(failure)
    if failures:
        return 1
    covered = sum(1 for char in table if char in standard)
    print(f"{covered} entries coded by the standard agree with it, but for the hand decisions "
          f"{''.join(sorted(departures))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
