#!/usr/bin/env python3
"""The picture file (strokes.dat, shapes.dat) that asks the most of memory
within the limits the program reads by: 40,000 characters, 500,000 strokes,
6,000,000 path elements and 2,500,000 median points, filled to just under
32 MiB with longer coordinates. Measures what velkorin-rows --handwriting
takes with it in place of either file (peak resident memory by GNU time):

    python3 bench/worst_pictures.py build/app/velkorin-rows

Prints one line a file; the limits' promise is under 200 MB."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CHARACTERS, STROKES, ELEMENTS, POINTS = 40_000, 500_000, 6_000_000, 2_500_000
MAX_BYTES = 32 << 20


def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)


def zigzag(d):
    return varint(d << 1 if d >= 0 else ((-d) << 1) - 1)


def worst_file():
    per_char = [STROKES // CHARACTERS + (1 if i < STROKES % CHARACTERS else 0) for i in range(CHARACTERS)]
    per_stroke_elements = ELEMENTS // STROKES
    per_stroke_points = POINTS // STROKES
    # Small steps take a byte a coordinate; steps of 100 two. As many long ones as fit.
    small = 4 + 1 + 1  # code point, stroke count, radical count
    stroke_small = len(varint(per_stroke_elements)) + per_stroke_elements * 3 + 1 + per_stroke_points * 2
    size = 20 + CHARACTERS * small + STROKES * stroke_small
    long_left = MAX_BYTES - 64 - size
    body = bytearray()
    code = 0x20000  # CJK Extension B: 42,720 code points in a row
    for strokes in per_char:
        body += struct.pack("<I", code) + bytes([strokes])
        code += 1
        for _ in range(strokes):
            body += varint(per_stroke_elements)
            sign = 1
            for e in range(per_stroke_elements):
                body.append(0 if e == 0 else 1)
                for _ in range(2):
                    if long_left > 0:
                        body += zigzag(100 * sign)
                        long_left -= 1
                    else:
                        body += zigzag(sign)
                sign = -sign
            body += varint(per_stroke_points)
            sign = 1
            for _ in range(per_stroke_points):
                for _ in range(2):
                    if long_left > 0:
                        body += zigzag(100 * sign)
                        long_left -= 1
                    else:
                        body += zigzag(sign)
                sign = -sign
        body.append(0)
    header = b"VKSTROKE" + struct.pack("<III", 3, CHARACTERS, zlib.adler32(bytes(body)) & 0xFFFFFFFF)
    return header + bytes(body)


def peak_kb(rows, folder, ink):
    done = subprocess.run(["/usr/bin/time", "-f", "%M", rows, "--handwriting", str(ink)], cwd=folder,
                          capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit(f"velkorin-rows failed: {done.stderr}")
    return int(done.stderr.strip().split("\n")[-1])


def main():
    rows = Path(sys.argv[1]).resolve()
    data = worst_file()
    assert len(data) <= MAX_BYTES, len(data)
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        ink = folder / "ink.json"
        ink.write_text("[[[100, 500], [900, 500]], [[500, 100], [500, 900]]]", encoding="utf-8")
        for name in ("shipped", "strokes.dat", "shapes.dat"):
            for shipped in ("strokes.dat", "shapes.dat"):
                target = folder / shipped
                if target.exists():
                    target.unlink()
                if shipped == name:
                    target.write_bytes(data)
                else:
                    os.symlink(ROOT / "data" / shipped, target)
            print(f"{name:12} {'worst file' if name != 'shipped' else 'files as shipped'} "
                  f"({len(data):,} bytes): peak {peak_kb(rows, folder, ink) / 1024:.0f} MB")


if __name__ == "__main__":
    main()
