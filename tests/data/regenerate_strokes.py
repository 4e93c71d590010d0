#!/usr/bin/env python3
"""Rebuilds the stroke-order pictures from their inputs into the file named on
the command line and checks that it equals data/strokes.dat byte for byte, and
that the report kept in data/README.md is the one the generator prints. Exits
with 77 (skip) when the outline data is not installed."""

import re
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
    if not make_strokes.make_bh.DEFAULT_MAPPINGS.is_file():
        print(f"skipped: {make_strokes.make_bh.DEFAULT_MAPPINGS} is not installed (apt-get install unicode-data)")
        return 77
    status = check_regeneration(make_strokes, Path(sys.argv[1]), "strokes.dat",
                                ("<!-- picture report: begin -->", "<!-- picture report: end -->"),
                                first_difference)
    return status or check_coverage()


def check_coverage():
    """The coverage the pictures keep: every character of level 1 of the
    通用规范汉字表, at least 6,750 of GB2312's 6,763, and every character of
    the 8,105 that the outline data has either shown or listed with a reason."""
    readme = (Path(__file__).resolve().parents[2] / "data/README.md").read_text(encoding="utf-8")
    level1 = re.search(r"^- level 1: (\d+) of (\d+) have a picture$", readme, re.M)
    gb2312 = re.search(r"^- GB2312: (\d+) of 6763 have a picture$", readme, re.M)
    listed = re.search(r"^- all 8105: the outline data has (\d+); (\d+) have a picture, (\d+) are withheld "
                       r"\(listed below with the reason\), 0 are in neither table$", readme, re.M)
    faults = []
    if not level1 or level1.group(1) != level1.group(2) or level1.group(2) != "3500":
        faults.append("level 1 is not 3500 of 3500")
    if not gb2312 or int(gb2312.group(1)) < 6750:
        faults.append("GB2312 has fewer than 6750 pictures")
    if not listed or int(listed.group(2)) + int(listed.group(3)) != int(listed.group(1)):
        faults.append("some characters of the 8,105 with outlines are neither shown nor listed")
    for fault in faults:
        print("coverage: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
