#!/usr/bin/env python3
"""Rebuilds the stroke table from its inputs into the file named on the command
line and checks that it equals data/BH.dat byte for byte, and that the report
kept in data/README.md is the one the generator prints. Exits with 77 (skip)
when the inputs are not installed."""

import contextlib
import difflib
import io
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_bh  # noqa: E402

REPORT_BEGIN = "<!-- generator report: begin -->"
REPORT_END = "<!-- generator report: end -->"


def first_difference(a, b):
    a_lines, b_lines = a.split(b"\r\n"), b.split(b"\r\n")
    for i, (x, y) in enumerate(zip(a_lines, b_lines)):
        if x != y:
            return f"line {i}: shipped {x!r}, rebuilt {y!r}"
    return f"shipped {len(a_lines)} lines, rebuilt {len(b_lines)}"


def main():
    output = Path(sys.argv[1])
    inputs = (make_bh.DEFAULT_STANDARD, make_bh.DEFAULT_RIME, make_bh.DEFAULT_CNCHAR, make_bh.DEFAULT_UNIHAN)
    missing = [str(p) for p in inputs if not p.is_file()]
    if missing:
        print("skipped: inputs not installed: " + ", ".join(missing))
        print("install them: apt-get install rime-data-stroke unicode-data nodejs npm && "
              "bash tools/install-inputs.sh")
        return 77

    report = io.StringIO()
    with contextlib.redirect_stdout(report):
        status = make_bh.main(["--output", str(output)])
    if status != 0:
        print("the generator failed")
        return 1

    shipped = (ROOT / "data/BH.dat").read_bytes()
    rebuilt = output.read_bytes()
    if shipped != rebuilt:
        print("data/BH.dat differs from the rebuilt table: " + first_difference(shipped, rebuilt))
        print("rebuild it with: python3 tools/make_bh.py")
        return 1

    readme = (ROOT / "data/README.md").read_text(encoding="utf-8")
    begin, end = readme.find(REPORT_BEGIN), readme.find(REPORT_END)
    if begin < 0 or end < begin:
        print(f"data/README.md lacks the report markers {REPORT_BEGIN} / {REPORT_END}")
        return 1
    kept = readme[begin + len(REPORT_BEGIN):end].strip("\n") + "\n"
    if kept != report.getvalue():
        print("the report in data/README.md is not the generator's:")
        sys.stdout.writelines(difflib.unified_diff(kept.splitlines(True), report.getvalue().splitlines(True),
                                                   "data/README.md", "make_bh.py"))
        return 1
    print(f"data/BH.dat rebuilt byte for byte ({len(rebuilt)} bytes); the README's report is current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
