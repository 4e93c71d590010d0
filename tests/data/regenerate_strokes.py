#!/usr/bin/env python3
"""Rebuilds the stroke-order pictures from their inputs into the file named on
the command line and checks that it equals data/strokes.dat byte for byte, and
that the report kept in data/README.md is the one the generator prints. Exits
with 77 (skip) when the outline data is not installed."""

import sys
from pathlib import Path

from regeneration import check_regeneration

import make_strokes  # noqa: E402  (tools/ is on the path through regeneration)


def first_difference(a, b):
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f"shipped {len(a)} bytes, rebuilt {len(b)} bytes, from byte {at} on"


def main():
    if not (make_strokes.DEFAULT_OUTLINES / "package.json").is_file():
        print(f"skipped: {make_strokes.OUTLINES_NAME} is not installed in {make_strokes.DEFAULT_OUTLINES}")
        print("install it: apt-get install nodejs npm && bash tools/install-inputs.sh")
        return 77
    return check_regeneration(make_strokes, Path(sys.argv[1]), "strokes.dat",
                              ("<!-- picture report: begin -->", "<!-- picture report: end -->"),
                              first_difference)


if __name__ == "__main__":
    sys.exit(main())
