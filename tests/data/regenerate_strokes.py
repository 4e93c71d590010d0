#!/usr/bin/env python3
"""Rebuilds the stroke-order pictures from their inputs into the file named on
the command line and checks that it equals data/strokes.dat byte for byte, and
that the report kept in data/README.md is the one the generator prints. Exits
with 77 (skip) when the outline data is not installed."""

import contextlib
import difflib
import io
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_strokes  # noqa: E402

REPORT_BEGIN = "<!-- picture report: begin -->"
REPORT_END = "<!-- picture report: end -->"


def main():
    output = Path(sys.argv[1])
    if not (make_strokes.DEFAULT_OUTLINES / "package.json").is_file():
        print(f"skipped: {make_strokes.OUTLINES_NAME} is not installed in {make_strokes.DEFAULT_OUTLINES}")
        print("install it: apt-get install nodejs npm && bash tools/install-inputs.sh")
        return 77

    report = io.StringIO()
    with contextlib.redirect_stdout(report):
        status = make_strokes.main(["--output", str(output)])
    if status != 0:
        print("the generator failed")
        return 1

    shipped = (ROOT / "data/strokes.dat").read_bytes()
    rebuilt = output.read_bytes()
    if shipped != rebuilt:
        at = next((i for i, (a, b) in enumerate(zip(shipped, rebuilt)) if a != b), min(len(shipped), len(rebuilt)))
        print(f"data/strokes.dat ({len(shipped)} bytes) differs from the rebuilt file ({len(rebuilt)} bytes) "
              f"from byte {at} on; rebuild it with: python3 tools/make_strokes.py")
        return 1

    readme = (ROOT / "data/README.md").read_text(encoding="utf-8")
    begin, end = readme.find(REPORT_BEGIN), readme.find(REPORT_END)
    if begin < 0 or end < begin:
        print(f"data/README.md lacks the report markers {REPORT_BEGIN} / {REPORT_END}")
        return 1
    kept = readme[begin + len(REPORT_BEGIN):end].strip("\n") + "\n"
    if kept != report.getvalue():
        print("the picture report in data/README.md is not the generator's:")
        sys.stdout.writelines(difflib.unified_diff(kept.splitlines(True), report.getvalue().splitlines(True),
                                                   "data/README.md", "make_strokes.py"))
        return 1
    print(f"data/strokes.dat rebuilt byte for byte ({len(rebuilt)} bytes); the README's report is current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
