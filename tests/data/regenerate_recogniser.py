#!/usr/bin/env python3
"""Rebuilds the recogniser's index with make_recogniser (the recogniser's own
code, from data/strokes.dat and data/shapes.dat) into the file named on the
command line and checks that it equals data/recogniser.dat byte for byte,
and that the report kept in data/README.md is the one the generator prints.
Usage: regenerate_recogniser.py MAKE_RECOGNISER OUTPUT"""

import difflib
import subprocess
import sys
from pathlib import Path

from regeneration import ROOT
from regenerate_strokes import first_difference

BEGIN, END = "<!-- recogniser report: begin -->", "<!-- recogniser report: end -->"


def main():
    tool, output = sys.argv[1], Path(sys.argv[2])
    done = subprocess.run([tool, "--data", str(ROOT / "data"), "--output", str(output)], capture_output=True,
                          text=True, encoding="utf-8", timeout=300)
    if done.returncode != 0:
        print(f"the generator failed: {done.stderr}")
        return 1
    shipped = (ROOT / "data" / "recogniser.dat").read_bytes()
    rebuilt = output.read_bytes()
    if shipped != rebuilt:
        print(f"data/recogniser.dat differs from the rebuilt file: {first_difference(shipped, rebuilt)}")
        print("rebuild it with: build/tools/recogniser/make_recogniser")
        return 1
    readme = (ROOT / "data" / "README.md").read_text(encoding="utf-8")
    begin, end = readme.find(BEGIN), readme.find(END)
    if begin < 0 or end < begin:
        print(f"data/README.md lacks the report markers {BEGIN} / {END}")
        return 1
    kept = readme[begin + len(BEGIN):end].strip("\n") + "\n"
    if kept != done.stdout:
        print(f"the report between {BEGIN} and {END} in data/README.md is not the generator's:")
        sys.stdout.writelines(difflib.unified_diff(kept.splitlines(True), done.stdout.splitlines(True),
                                                   "data/README.md", "make_recogniser"))
        return 1
    print(f"data/recogniser.dat rebuilt byte for byte ({len(rebuilt)} bytes); the README's report is current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
