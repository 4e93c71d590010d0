#!/usr/bin/env python3
"""The picture file (strokes.dat, shapes.dat) that asks the most of memory
within the limits the program reads by (StrokePictures' kMax constants, read
from stroke/include/stroke/StrokePictures.h: every total at its limit, filled
to just under the size limit with longer coordinates). Measures what
velkorin-rows --handwriting takes with it in place of either file (peak
resident memory by GNU time):

    python3 bench/worst_pictures.py build/app/velkorin-rows

and, given the window and an X display (Xvfb) with xdotool, what the window
takes once 查字 (F2) has recognised one stroke (VmHWM of /proc/PID/status):

    DISPLAY=:5 python3 bench/worst_pictures.py build/app/velkorin-rows build/app/window/velkorin

Prints one line a case and fails when one takes 200 MB or more, beyond the
limits' promise."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
# The file is encoded as the generator encodes strokes.dat.
from make_strokes import _delta as zigzag, _varint as varint  # noqa: E402
LIMITS = ROOT / "stroke" / "include" / "stroke" / "StrokePictures.h"


def limit(text, name):
    """A kMax constant of the header: a number (with ' between digits) or std::size_t{n} << k."""
    found = re.search(r"\b" + name + r" = (?:std::size_t\{(\d+)\} << (\d+)|([\d']+));", text)
    if not found:
        sys.exit(f"{LIMITS}: no {name}")
    if found.group(3):
        return int(found.group(3).replace("'", ""))
    return int(found.group(1)) << int(found.group(2))


_TEXT = LIMITS.read_text(encoding="utf-8")
CHARACTERS, STROKES, ELEMENTS, POINTS, MAX_BYTES = (
    limit(_TEXT, name) for name in ("kMaxCharacters", "kMaxStrokes", "kMaxElements", "kMaxAllMedianPoints",
                                    "kMaxFileBytes"))
PER_CHARACTER, PER_STROKE_ELEMENTS, PER_MEDIAN = (
    limit(_TEXT, name) for name in ("kMaxStrokesPerCharacter", "kMaxElementsPerStroke", "kMaxMedianPoints"))


def spread(total, parts):
    """`total` in `parts` counts as even as can be."""
    return [total // parts + (1 if i < total % parts else 0) for i in range(parts)]


def worst_file():
    per_char = spread(STROKES, CHARACTERS)
    elements, points = spread(ELEMENTS, STROKES), spread(POINTS, STROKES)
    assert max(per_char) <= PER_CHARACTER and max(elements) <= PER_STROKE_ELEMENTS and max(points) <= PER_MEDIAN
    # Small steps take a byte a coordinate; steps of 100 two. As many long ones as fit.
    small = 4 + 1 + 1  # code point, stroke count, radical count
    size = 20 + CHARACTERS * small + sum(len(varint(e)) + e * 3 + 1 + p * 2 for e, p in zip(elements, points))
    long_left = MAX_BYTES - 64 - size

    def point(sign):
        """A point's two coordinates: steps of 100 while the bytes last, then of 1."""
        nonlocal long_left
        out = b""
        for _ in range(2):
            out += zigzag(100 * sign if long_left > 0 else sign)
            long_left -= long_left > 0
        return out

    body = bytearray()
    code = 0x20000  # CJK Extension B: 42,720 code points in a row
    stroke = 0
    for strokes in per_char:
        body += struct.pack("<I", code) + bytes([strokes])
        code += 1
        for _ in range(strokes):
            body += varint(elements[stroke])
            sign = 1
            for e in range(elements[stroke]):
                body.append(0 if e == 0 else 1)
                body += point(sign)
                sign = -sign
            body += varint(points[stroke])
            sign = 1
            for _ in range(points[stroke]):
                body += point(sign)
                sign = -sign
            stroke += 1
        body.append(0)
    header = b"VKSTROKE" + struct.pack("<III", 3, CHARACTERS, zlib.adler32(bytes(body)) & 0xFFFFFFFF)
    return header + bytes(body)


def peak_kb(rows, folder, ink):
    done = subprocess.run(["/usr/bin/time", "-f", "%M", rows, "--handwriting", str(ink)], cwd=folder,
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"velkorin-rows failed: {done.stderr}")
    return int(done.stderr.strip().split("\n")[-1])


def window_peak_kb(window, folder):
    """The window's peak once 查字 has recognised one stroke, run in `folder`."""
    env = dict(os.environ, HOME=str(folder / "home"))
    (folder / "home").mkdir(exist_ok=True)

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=60,
                              check=True).stdout

    def geometry(name, pid):
        # By the window's own name (xdotool's --name takes a pattern that 查字 does not pass).
        for _ in range(120):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "."], env=env,
                                   capture_output=True, text=True, timeout=60).stdout.split()
            found = [w for w in found if xdotool("getwindowname", w).strip().startswith(name)]
            if found:
                time.sleep(1)  # placed and drawn
                shell = xdotool("getwindowgeometry", "--shell", found[0])
                return {k: int(v) for k, v in (line.split("=") for line in shell.split() if "=" in line)}
            time.sleep(0.5)
        sys.exit(f"no window {name}")

    def hwm(pid):
        status = Path(f"/proc/{pid}/status").read_text()
        return int(re.search(r"VmHWM:\s+(\d+) kB", status).group(1))

    shown = subprocess.Popen([window], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        main = geometry("Velkorin", shown.pid)
        xdotool("mousemove", str(main["X"] + main["WIDTH"] // 2), str(main["Y"] + main["HEIGHT"] // 2), "click", "1")
        xdotool("key", "F2")
        pad = geometry("查字", shown.pid)
        # The ink pad stands at the dialog's top left: a stroke across its middle.
        y = str(pad["Y"] + 160)
        xdotool("mousemove", str(pad["X"] + 60), y, "mousedown", "1")
        for x in range(80, 220, 20):
            xdotool("mousemove", str(pad["X"] + x), y)
            time.sleep(0.05)
        xdotool("mouseup", "1")
        if os.environ.get("WORST_PICTURES_SHOT"):
            time.sleep(3)
            subprocess.run(["import", "-window", "root", os.environ["WORST_PICTURES_SHOT"]], env=env, check=True)
        # The recogniser is built on a worker: wait for the peak to settle.
        peak, still, waited = hwm(shown.pid), 0, 0
        while still < 8 and waited < 240:
            time.sleep(0.5)
            waited += 1
            now = hwm(shown.pid)
            still = still + 1 if now == peak else 0
            peak = now
        return peak
    finally:
        shown.terminate()
        shown.wait(timeout=30)


def main():
    rows = Path(sys.argv[1]).resolve()
    window = Path(sys.argv[2]).resolve() if len(sys.argv) > 2 else None
    data = worst_file()
    assert len(data) <= MAX_BYTES, len(data)
    print(f"limits: {CHARACTERS:,} characters, {STROKES:,} strokes, {ELEMENTS:,} path elements, "
          f"{POINTS:,} median points, {MAX_BYTES:,} bytes")
    peaks = []
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        ink = folder / "ink.json"
        ink.write_text("[[[100, 500], [900, 500]], [[500, 100], [500, 900]]]", encoding="utf-8")
        copy = folder / "data"
        if window:
            shutil.copytree(ROOT / "data", copy, symlinks=True)
        for name in ("shipped", "strokes.dat", "shapes.dat"):
            for shipped in ("strokes.dat", "shapes.dat"):
                for target in [folder / shipped] + ([copy / shipped] if window else []):
                    if target.exists() or target.is_symlink():
                        target.unlink()
                    if shipped == name:
                        target.write_bytes(data)
                    else:
                        shutil.copyfile(ROOT / "data" / shipped, target)
            what = f"worst file ({len(data):,} bytes)" if name != "shipped" else "files as shipped"
            peaks.append(peak_kb(rows, folder, ink))
            print(f"{name:12} {what}: --handwriting peak {peaks[-1] / 1024:.0f} MB", flush=True)
            if window:
                peaks.append(window_peak_kb(window, copy))
                print(f"{name:12} {what}: window with 查字 after one stroke peak {peaks[-1] / 1024:.0f} MB", flush=True)
    if max(peaks) * 1024 >= 200_000_000:
        sys.exit("over the 200 MB the limits promise")


if __name__ == "__main__":
    main()
