"""A reader of the shipped data/facts.dat of its own, written from the format in
data/README.md, for the tests that check the facts against tables written by
hand."""

import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FACTS = ROOT / "data/facts.dat"


def read_facts(path=FACTS):
    """{character: {"pinyin": [...], "radical": str, "names": [...], "from": int}}."""
    data = Path(path).read_bytes()
    if data[:8] != b"VKFACTS1":
        raise ValueError(f"{path}: not a facts file")
    version, name_count, count, _ = struct.unpack_from("<IIII", data, 8)
    pos = 24

    def text(size_format="<B"):
        nonlocal pos
        (size,) = struct.unpack_from(size_format, data, pos)
        pos += struct.calcsize(size_format)
        pos += size
        return data[pos - size:pos].decode("utf-8")

    names = []
    for _ in range(name_count):
        name = text()
        text()  # the glyph
        pos += 1  # the class digit
        names.append(name)
    facts = {}
    for _ in range(count):
        record = "<IHBBB" if version >= 2 else "<I0sBBB"  # version 2: a u16 frequency rank
        code_point, _, _, source, reading_count = struct.unpack_from(record, data, pos)
        pos += struct.calcsize(record)
        readings = [text() for _ in range(reading_count)]
        radical = text()
        stroke_count = data[pos]
        stroke_names = [names[i] for i in data[pos + 1:pos + 1 + stroke_count]]
        pos += 1 + stroke_count
        text("<H")  # the gloss
        facts[chr(code_point)] = {"pinyin": readings, "radical": radical, "names": stroke_names, "from": source}
    if pos != len(data):
        raise ValueError(f"{path}: {len(data) - pos} bytes after the last record")
    return facts
