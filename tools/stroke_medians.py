"""Reads the medians of data/strokes.dat (its form: data/README.md,
"Stroke-order pictures"): character -> its strokes' medians in writing order,
each a list of (x, y) in the 1024 square, y downwards. Refuses a file whose
header, checksum or structure is wrong, naming the byte."""

import struct
import zlib
from pathlib import Path

MAGIC = b"VKSTROKE"
MAX_BYTES = 32 << 20


class MediansError(Exception):
    pass


class _Reader:
    def __init__(self, data, path):
        self.data, self.pos, self.path = data, 0, path

    def fail(self, reason):
        raise MediansError(f'Picture file "{self.path}" is damaged: {reason} (at byte {self.pos})')

    def u8(self):
        if self.pos >= len(self.data):
            self.fail("it ends too early")
        self.pos += 1
        return self.data[self.pos - 1]

    def u32(self):
        if self.pos + 4 > len(self.data):
            self.fail("it ends too early")
        self.pos += 4
        return struct.unpack_from("<I", self.data, self.pos - 4)[0]

    def varint(self):
        value = 0
        for shift in (0, 7, 14):
            byte = self.u8()
            value |= (byte & 0x7F) << shift
            if not byte & 0x80:
                return value
        self.fail("a number runs over three bytes")

    def point(self, previous):
        x, y = (self.zigzag(self.varint()) + p for p in previous)
        if not (-1024 <= x <= 2047 and -1024 <= y <= 2047):
            self.fail("a point lies outside the square's limits")
        return x, y

    @staticmethod
    def zigzag(v):
        return (v >> 1) ^ -(v & 1)

    def count(self, limit, min_bytes, what):
        n = self.varint()
        if not 1 <= n <= limit or n * min_bytes > len(self.data) - self.pos:
            self.fail(f"it counts {n} {what}")
        return n


def _record(r, version):
    """The medians of the record the reader stands at (after its code point)."""
    strokes = r.u8()
    if strokes == 0:
        r.fail("a character has no strokes")
    medians = []
    for _ in range(strokes):
        previous = (0, 0)
        for _ in range(r.count(256, 1, "elements")):
            kind = r.u8()
            if kind > 4:
                r.fail(f"an element of kind {kind}")
            for _ in range((1, 1, 2, 3, 0)[kind]):
                previous = r.point(previous)
        previous, median = (0, 0), []
        for _ in range(r.count(256, 2, "median points")):
            previous = r.point(previous)
            median.append(previous)
        medians.append(median)
    if version >= 3:
        for _ in range(r.u8()):
            r.u8()
    return medians


def read_medians(path):
    """{character: [[(x, y), ...] per stroke]} for every character of the file
    that has medians (version 2, 3 or 4)."""
    path = Path(path)
    if not path.is_file():
        raise MediansError(f'"{path}" is not a regular file')
    if path.stat().st_size > MAX_BYTES:
        raise MediansError(f'Picture file "{path}" is larger than {MAX_BYTES} bytes')
    data = path.read_bytes()
    r = _Reader(data, path)
    if data[:8] != MAGIC:
        r.fail("it does not start with VKSTROKE")
    r.pos = 8
    version, characters, checksum = r.u32(), r.u32(), r.u32()
    if version not in (2, 3, 4):
        r.fail(f"format version {version} has no medians")
    out = {}
    if version == 4:
        # The index, then each record where it says, checked by its own checksum.
        if characters * 31 > len(data) - r.pos:
            r.fail(f"it counts {characters} characters")
        if zlib.adler32(data[20:20 + 22 * characters]) != checksum:
            r.fail("its index's checksum does not match")
        end = 20 + 22 * characters
        for i in range(characters):
            r.pos = 20 + 22 * i
            code, offset, length, record_sum = r.u32(), r.u32(), r.u32(), r.u32()
            if offset != end or offset + length > len(data):
                r.fail("a record does not follow the one before it")
            if zlib.adler32(data[offset:offset + length]) != record_sum:
                r.fail(f"the checksum of the record of U+{code:04X} does not match")
            r.pos, end = offset, offset + length
            out[chr(code)] = _record(r, version)
            if r.pos != end:
                r.fail(f"bytes follow the strokes of U+{code:04X}")
        if end != len(data):
            r.pos = end
            r.fail("bytes follow the last character")
        return out
    if zlib.adler32(data[20:]) != checksum:
        r.fail("its checksum does not match")
    if characters * 9 > len(data) - r.pos:
        r.fail(f"it counts {characters} characters")
    for _ in range(characters):
        code = r.u32()
        out[chr(code)] = _record(r, version)
    if r.pos != len(data):
        r.fail("bytes follow the last character")
    return out
