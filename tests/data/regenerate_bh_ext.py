#!/usr/bin/env python3
"""Rebuilds the second stroke table from its inputs into the file named on the
command line and checks that it equals data/BH-ext.dat byte for byte, and that
the report kept in data/README.md is the one the generator prints. Exits with
77 (skip) when the inputs are not installed."""

import sys
from pathlib import Path

from regeneration import check_regeneration
from regenerate_bh import INPUTS, all_installed, first_difference

import make_bh  # noqa: E402  (tools/ is on the path through regeneration)
import make_bh_ext  # noqa: E402


def main():
    if not all_installed(INPUTS + (make_bh.DEFAULT_MAPPINGS, make_bh.DEFAULT_VARIANTS)):
        return 77
    return check_regeneration(make_bh_ext, Path(sys.argv[1]), "BH-ext.dat",
                              ("<!-- second table report: begin -->", "<!-- second table report: end -->"),
                              first_difference)


if __name__ == "__main__":
    sys.exit(main())
