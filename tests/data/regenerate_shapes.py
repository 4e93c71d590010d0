#!/usr/bin/env python3
"""Rebuilds the composed shapes from their inputs into the file named on the
command line and checks that it equals data/shapes.dat byte for byte, and
that the report kept in data/README.md is the one the generator prints. Exits
with 77 (skip) when the outline data or the decomposition list is not
installed."""

import sys
from pathlib import Path

from regeneration import check_regeneration
from regenerate_strokes import first_difference

import make_shapes  # noqa: E402  (tools/ is on the path through regeneration)


def main():
    for needed, how in ((make_shapes.make_strokes.DEFAULT_OUTLINES / "package.json", "bash tools/install-inputs.sh"),
                        (make_shapes.make_facts.DEFAULT_DECOMPOSITIONS, "bash tools/install-inputs.sh"),
                        (make_shapes.make_bh.DEFAULT_MAPPINGS, "apt-get install unicode-data")):
        if not needed.is_file():
            print(f"skipped: {needed} is not installed; install it: {how}")
            return 77
    return check_regeneration(make_shapes, Path(sys.argv[1]), "shapes.dat",
                              ("<!-- shapes report: begin -->", "<!-- shapes report: end -->"),
                              first_difference)


if __name__ == "__main__":
    sys.exit(main())
