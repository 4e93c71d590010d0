#!/usr/bin/env python3
"""Rebuilds the learner's facts from their inputs into the file named on the
command line and checks that it equals data/facts.dat byte for byte, and that
the report kept in data/README.md is the one the generator prints. Exits with
77 (skip) when the inputs are not installed."""

import sys
from pathlib import Path

from regeneration import check_regeneration
from regenerate_strokes import first_difference

import make_facts  # noqa: E402  (tools/ is on the path through regeneration)


def main():
    inputs = [make_facts.DEFAULT_CNCHAR, make_facts.DEFAULT_OUTLINES / "package.json", make_facts.DEFAULT_PINYIN_PRO,
              make_facts.DEFAULT_DECOMPOSITIONS,
              make_facts.DEFAULT_LEIDEN]
    inputs += [make_facts.DEFAULT_UNICODE / name for name in make_facts.UNICODE_FILES]
    missing = [str(p) for p in inputs if not p.is_file()]
    if missing:
        print("skipped: inputs not installed: " + ", ".join(missing))
        print("install them: apt-get install unicode-data nodejs npm && bash tools/install-inputs.sh")
        return 77
    return check_regeneration(make_facts, Path(sys.argv[1]), "facts.dat",
                              ("<!-- facts report: begin -->", "<!-- facts report: end -->"),
                              first_difference)


if __name__ == "__main__":
    sys.exit(main())
