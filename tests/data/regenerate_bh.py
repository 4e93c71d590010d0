#!/usr/bin/env python3
"""Rebuilds the stroke table from its inputs into the file named on the command
line and checks that it equals data/BH.dat byte for byte, and that the report
kept in data/README.md is the one the generator prints. Exits with 77 (skip)
when the inputs are not installed."""

import sys
from pathlib import Path

from regeneration import check_regeneration

import make_bh  # noqa: E402  (tools/ is on the path through regeneration)


def first_difference(a, b):
    a_lines, b_lines = a.split(b"\r\n"), b.split(b"\r\n")
    for i, (x, y) in enumerate(zip(a_lines, b_lines)):
        if x != y:
            return f"line {i}: shipped {x!r}, rebuilt {y!r}"
    return f"shipped {len(a_lines)} lines, rebuilt {len(b_lines)}"


INPUTS = (make_bh.DEFAULT_STANDARD, make_bh.DEFAULT_RIME, make_bh.DEFAULT_CNCHAR, make_bh.DEFAULT_UNIHAN)


def all_installed(inputs):
    """Whether every input file is there; says how to install them where not."""
    missing = [str(p) for p in inputs if not p.is_file()]
    if missing:
        print("skipped: inputs not installed: " + ", ".join(missing))
        print("install them: apt-get install rime-data-stroke unicode-data nodejs npm && "
              "bash tools/install-inputs.sh")
    return not missing


def main():
    if not all_installed(INPUTS):
        return 77
    return check_regeneration(make_bh, Path(sys.argv[1]), "BH.dat",
                              ("<!-- generator report: begin -->", "<!-- generator report: end -->"),
                              first_difference)


if __name__ == "__main__":
    sys.exit(main())
