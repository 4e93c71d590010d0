"""What the regeneration tests share: run a generator into a file, compare the
result with the shipped file byte for byte, and check that the report kept in
data/README.md between two markers is the one the generator printed."""

import contextlib
import difflib
import io
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))


def check_regeneration(generator, output, shipped_name, markers, describe_difference):
    """generator: a module whose main(argv) writes --output and prints its report.
    shipped_name: the shipped file under data/. markers: (begin, end) of the report
    in data/README.md. describe_difference(shipped, rebuilt) says where they differ.
    Returns the test's exit status."""
    report = io.StringIO()
    with contextlib.redirect_stdout(report):
        status = generator.main(["--output", str(output)])
    if status != 0:
        print("the generator failed")
        return 1

    tool = Path(generator.__file__).name
    shipped = (ROOT / "data" / shipped_name).read_bytes()
    rebuilt = Path(output).read_bytes()
    if shipped != rebuilt:
        print(f"data/{shipped_name} differs from the rebuilt file: {describe_difference(shipped, rebuilt)}")
        print(f"rebuild it with: python3 tools/{tool}")
        return 1

    begin_marker, end_marker = markers
    readme = (ROOT / "data/README.md").read_text(encoding="utf-8")
    begin, end = readme.find(begin_marker), readme.find(end_marker)
    if begin < 0 or end < begin:
        print(f"data/README.md lacks the report markers {begin_marker} / {end_marker}")
        return 1
    kept = readme[begin + len(begin_marker):end].strip("\n") + "\n"
    if kept != report.getvalue():
        print(f"the report between {begin_marker} and {end_marker} in data/README.md is not the generator's:")
        sys.stdout.writelines(difflib.unified_diff(kept.splitlines(True), report.getvalue().splitlines(True),
                                                   "data/README.md", tool))
        return 1
    print(f"data/{shipped_name} rebuilt byte for byte ({len(rebuilt)} bytes); the README's report is current")
    return 0
