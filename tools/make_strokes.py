#!/usr/bin/env python3
"""Builds data/strokes.dat, the stroke-order pictures, from the outlines of
hanzi-writer-data and the stroke table data/BH.dat.

Input: hanzi-writer-data 2.0.1 (npm, unpacked by tools/install-inputs.sh into
tools/node_modules/hanzi-writer-data): one <character>.json per character with
"strokes" (each stroke's outline as an SVG path in a 1024 box, y up, baseline
at y = 900 from the top) and "medians" (each stroke's centre line). Checked by
a SHA-256 over the names and bytes of its .json files.

A character gets a picture only where the picture agrees with its entry in
BH.dat: the same number of strokes, and each stroke's shape, read from its
median, consistent with the table's digit at the same position (see
stroke_digits). Every other character of the outline data is withheld and
listed in the report.

Output (format in data/README.md, "Stroke-order pictures"): little-endian
binary; header "VKSTROKE", version 2, character count, Adler-32 of the rest;
then per character, ascending by code point, its strokes, each as path
elements (move, line, quadratic, cubic, close) followed by its median, with
integer coordinates, y down, written as zigzag varint differences.

Usage: python3 tools/make_strokes.py [--output FILE] [--table FILE]
                                     [--outlines DIR]
Prints the report (markdown) on standard output.
"""

import argparse
import collections
import hashlib
import json
import math
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_bh import FE_ROW  # noqa: E402

DEFAULT_OUTLINES = ROOT / "tools/node_modules/hanzi-writer-data"
DEFAULT_TABLE = ROOT / "data/BH.dat"
DEFAULT_OUTPUT = ROOT / "data/strokes.dat"

OUTLINES_NAME = "hanzi-writer-data"
OUTLINES_VERSION = "2.0.1"
# SHA-256 over the sorted .json files of the package: for each, its name in
# UTF-8, a NUL, its bytes, a NUL.
OUTLINES_SHA256 = "cb9363997c452a461756673b5d32fdb7476408cdf3967548c93aed36cbb34873"

MAGIC = b"VKSTROKE"
FORMAT_VERSION = 2
KINDS = {"M": (0, 1), "L": (1, 1), "Q": (2, 2), "C": (3, 3), "Z": (4, 0)}
# The outline data's baseline: its y runs upwards from 900 below the top.
BASELINE = 900

DIGIT_NAMES = {"1": "横", "2": "竖", "3": "撇", "4": "点", "5": "折"}


class InputError(Exception):
    pass


# ---------------------------------------------------------------------------
# Reading a stroke's class from its median.
#
# The median is simplified to a few straight pieces. A short first piece that
# does not run the stroke's way is the brush's entry and is dropped, and so is
# a short last piece that does not turn back. A last piece that turns back by
# 95 degrees or more is a hook. Between the remaining long pieces a change of
# direction of 50 degrees or more is a turn (折). A stroke without turn and
# hook is judged by the direction from its start to its end (angles in
# degrees, 0 to the right, 90 down, y down) and its length.
#
# The answer is the set of digits the stroke may stand for. Besides the
# plain class it holds the pairs that are a matter of convention, not of
# order: short 点 and short 撇 and short 竖 (忄 小 火 米 艹), 竖 and 竖撇 (月 酉),
# 平捺 and 横 (辶 之), 竖钩 and 弯钩 (子 狗), a vertical ending in a soft bend
# and 竖弯 (酉 四). A change of order puts a stroke of another class at a
# position; that is caught wherever the class is clear.
# ---------------------------------------------------------------------------

SHORT = 270            # a stroke shorter than this (of 1024) may be any of 点 撇 竖
TURN = 50              # a change of direction of this much between long pieces is a 折
SOFT_TURN = 30         # a change of this much may be a 折 written softly
HOOK = 95              # a last piece turning back this much is a hook


def _simplify(points, tolerance):
    """Ramer-Douglas-Peucker."""
    if len(points) < 3:
        return list(points)
    (x1, y1), (x2, y2) = points[0], points[-1]
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    far, index = -1.0, 0
    for i in range(1, len(points) - 1):
        px, py = points[i]
        d = abs(dy * (px - x1) - dx * (py - y1)) / length if length > 0 else math.hypot(px - x1, py - y1)
        if d > far:
            far, index = d, i
    if far > tolerance:
        return _simplify(points[:index + 1], tolerance)[:-1] + _simplify(points[index:], tolerance)
    return [points[0], points[-1]]


def _angle(a, b):
    return math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))


def _turn(a, b):
    return (b - a + 180) % 360 - 180


class Piece:
    def __init__(self, a, b):
        self.start, self.end = a, b
        self.angle = _angle(a, b)
        self.length = math.dist(a, b)


def stroke_shape(median):
    """The shape of one stroke read from its median (points of the outline
    data, y up): turns, hook, direction and length of its main part."""
    points = []
    for x, y in median:
        p = (x, BASELINE - y)
        if not points or p != points[-1]:
            points.append(p)
    if len(points) < 2:
        points.append((points[0][0] + 1, points[0][1]))
    total = sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))
    simple = _simplify(points, max(10, 0.04 * total))
    pieces = [Piece(simple[i], simple[i + 1]) for i in range(len(simple) - 1)]

    # The brush's entry: short and off the stroke's way (mostly down-right,
    # for a 撇 also up-left).
    if len(pieces) >= 2 and abs(_turn(pieces[0].angle, pieces[1].angle)) > 20:
        first = pieces[0]
        if ((15 <= first.angle <= 100 and first.length < min(100, 0.35 * total))
                or first.length < max(25, min(50, 0.2 * total))
                or (first.angle <= -135 and first.length < min(60, 0.3 * total))):
            pieces = pieces[1:]
    # A bend at the very end is a soft 折 (竖弯 of 酉) or nothing (a flick).
    soft = (len(pieces) >= 2 and SOFT_TURN <= abs(_turn(pieces[-2].angle, pieces[-1].angle)) < HOOK
            and pieces[-1].length >= 15)
    if (len(pieces) >= 2 and pieces[-1].length < min(60, max(30, 0.12 * total))
            and abs(_turn(pieces[-2].angle, pieces[-1].angle)) < 100):
        pieces = pieces[:-1]
    # Short pieces at corners do not count; a hook may follow one.
    long_pieces = [p for p in pieces if p.length >= min(60, 0.08 * total)] or [max(pieces, key=lambda p: p.length)]
    hook = None
    if (len(long_pieces) >= 2 and long_pieces[-1].length < 0.4 * total
            and abs(_turn(long_pieces[-2].angle, long_pieces[-1].angle)) >= HOOK):
        hook = long_pieces[-1].angle
        long_pieces = long_pieces[:-1]
    elif (len(long_pieces) >= 3 and long_pieces[-1].length < 0.4 * total and long_pieces[-2].length < 0.25 * total
          and abs(_turn(long_pieces[-3].angle, long_pieces[-1].angle)) >= HOOK):
        hook = long_pieces[-1].angle
        long_pieces = long_pieces[:-2]
    changes = [_turn(long_pieces[i].angle, long_pieces[i + 1].angle) for i in range(len(long_pieces) - 1)]
    soft = soft or any(SOFT_TURN <= abs(t) < TURN for t in changes)
    start, end = long_pieces[0].start, long_pieces[-1].end
    return {
        "turns": sum(1 for t in changes if abs(t) >= TURN),
        "hook": hook,
        "soft": soft,
        "direction": _angle(start, end),
        "length": math.dist(start, end),
        "last": long_pieces[-1].angle,
        "angles": [p.angle for p in long_pieces],
    }


def stroke_digits(median, short_conventions=True):
    """The digits (as a string, ascending) that a stroke of this median may
    stand for in the stroke table; without short_conventions, a short stroke
    is read by its direction alone, as a long one."""
    shape = stroke_shape(median)
    d, length = shape["direction"], shape["length"]
    if shape["turns"]:
        return "5"
    if shape["hook"] is not None:
        # 竖钩 (2) and 弯钩 (5) on a vertical; every other hook is a 折.
        return "25" if 60 <= d <= 120 and abs(shape["hook"]) > 90 else "5"
    digits = set()
    if -90 <= d <= 25:
        digits.add("1")                   # 横, 提 (rising)
    if 3 <= d <= 65:
        digits.add("4")                   # 点, 捺, 平捺 (nearly flat)
    if 65 <= d <= 112:
        digits.add("2")                   # 竖
    if 65 <= d <= 110 and shape["last"] >= 100:
        digits.add("3")                   # 竖撇
    if d >= 100 or d < -90:
        digits.add("3")                   # 撇
    if length < SHORT and short_conventions:
        if 55 <= d <= 135:
            digits |= {"2", "3", "4"}     # short 点, 撇, 竖
        if d > 135 or d < -90:
            digits.add("4")               # 点 written as a short 撇
    if shape["soft"] and 60 <= d <= 120:
        digits.add("5")                   # 竖弯 written softly
    return "".join(sorted(digits))


# Re-orderings that the digits cannot settle, decided by hand from the
# character's components: character -> (change, reason).
ORDER_DECISIONS = {
    "齑": ("15→6", "齐 413432 with its long right 丨 before 韭 211121111, as the row reads"),
    "夔": ("4-7→10-13", "丷 一, then 自 325111 before 止 2121, as the row reads; the top 一 stays third"),
    "犪": ("8-11→14-17", "牛 3121 + 夔, whose 止 goes after 自 as in 夔"),
}


def _agrees(code, allowed, order):
    return all(digit in allowed[j] for digit, j in zip(code, order))


def _moved_strokes_plain(code, plain, order):
    """Whether every stroke that a re-ordering moves fits its new place by its
    direction alone: a short stroke that may pass for 点, 撇 or 竖 where it
    stands gives no evidence of another order."""
    return all(digit in plain[j] for k, (digit, j) in enumerate(zip(code, order)) if j != k)


def _right_before_left(medians, allowed, order):
    """Whether a re-ordering draws, of two short strokes that it puts the
    other way round (八 against 丷: each may read as 点 or 撇), the right one
    first. Such a pair is a form of the font's, not an order: 兌 drawn as 八
    with its 点 first would teach neither form."""
    for a, b in zip(order, order[1:]):
        if a > b and all(set(allowed[k]) <= set("234") and set(allowed[k]) & set("34") for k in (a, b)) \
                and medians[a][0][0] > medians[b][0][0]:
            return True
    return False


_REARRANGEMENTS = {}


def rearrangements(n):
    """The orders of n strokes that differ from writing order by one swap of
    neighbours or by one block of strokes moved, as (size, order, description):
    order[k] is the outline stroke drawn k-th, size (strokes moved, places
    moved), a swap being (1, 1). Smaller changes first: by strokes moved,
    places moved, swaps before moves, position. A swap reads
    "3↔4"; a block moved reads "5-7→3-5" (outline strokes 5 to 7 drawn as
    the 3rd to 5th)."""
    if n not in _REARRANGEMENTS:
        found = []
        for i in range(n - 1):
            order = list(range(n))
            order[i], order[i + 1] = order[i + 1], order[i]
            found.append(((1, 1, 0, i), order, f"{i + 1}↔{i + 2}"))
        for length in range(1, n):
            for start in range(n - length + 1):
                rest = [k for k in range(n) if not start <= k < start + length]
                for at in range(len(rest) + 1):
                    if at == start or (length == 1 and abs(at - start) == 1):
                        continue  # no change, or a swap of neighbours
                    order = rest[:at] + list(range(start, start + length)) + rest[at:]
                    found.append(((length, abs(at - start), 1, start), order,
                                  f"{start + 1}-{start + length}→{at + 1}-{at + length}" if length > 1
                                  else f"{start + 1}→{at + 1}"))
        found.sort(key=lambda item: item[0])
        seen, result = set(), []
        for key, order, text in found:
            if tuple(order) not in seen:  # a block moved one way is another block moved back
                seen.add(tuple(order))
                result.append((key[:2], order, text))
        _REARRANGEMENTS[n] = result
    return _REARRANGEMENTS[n]


def arrangement(code, medians, char=None):
    """How the outline data's strokes are drawn for the table's code:
    (order, change, None), order[k] being the outline stroke drawn k-th and
    change the description of a re-ordering (None where the outline data's
    own order agrees); or (None, None, (kind, detail)) where no order does.

    The outline strokes in their own order must agree with the code by the
    rule (stroke_digits at each position). Where they do not but the same
    strokes with two neighbours swapped, or with one block of strokes moved,
    do, the picture is drawn in that order: the change that moves fewest
    strokes over fewest places. Where several such changes agree with the code (a stroke can go
    before or after a neighbour of its own class), the digits cannot tell the
    order: the character is withheld unless ORDER_DECISIONS names the change."""
    if len(code) != len(medians):
        return None, None, ("count", f"{len(medians)}/{len(code)}")
    allowed = [stroke_digits(m) for m in medians]
    if _agrees(code, allowed, range(len(code))):
        return list(range(len(code))), None, None
    plain = [stroke_digits(m, short_conventions=False) for m in medians]
    fits = [(size, order, change) for size, order, change in rearrangements(len(code))
            if _agrees(code, allowed, order) and _moved_strokes_plain(code, plain, order)
            and not _right_before_left(medians, allowed, order)]
    if fits:
        smallest = [(order, change) for size, order, change in fits if size == fits[0][0]]
        decided = ORDER_DECISIONS.get(char)
        if decided:
            for _, order, change in fits:
                if change == decided[0]:
                    return order, change, None
            raise InputError(f"{char}: the re-ordering decided by hand, {decided[0]}, does not agree with the row")
        if len(smallest) == 1:
            return smallest[0][0], smallest[0][1], None
        return None, None, ("order", " or ".join(change for _, change in smallest))
    wrong = [i for i, (digit, a) in enumerate(zip(code, allowed)) if digit not in a]
    return None, None, ("shape", ",".join(str(i + 1) for i in wrong))


def disagreement(code, medians):
    """None when the medians in the outline data's order agree with the
    table's code; otherwise (kind, detail): "count", "order" (a re-ordering
    mends it; detail as in rearrangements) or "shape"."""
    _, change, reason = arrangement(code, medians)
    return reason or (("order", change) if change else None)


# ---------------------------------------------------------------------------
# Outlines
# ---------------------------------------------------------------------------

TOKEN = re.compile(r"[A-Za-z]|-?\d+(?:\.\d+)?")


def parse_outline(path_text):
    """An SVG path of the outline data as [(kind, [(x, y), ...])], with
    integer coordinates, y down."""
    tokens = TOKEN.findall(path_text)
    if TOKEN.sub("", path_text).strip(" ,\t\n"):
        raise InputError(f"unexpected text in outline {path_text[:40]!r}")
    elements = []
    i = 0
    while i < len(tokens):
        letter = tokens[i]
        if letter not in KINDS:
            raise InputError(f"unsupported path command {letter!r}")
        kind, count = KINDS[letter]
        i += 1
        points = []
        for _ in range(count):
            try:
                x, y = float(tokens[i]), float(tokens[i + 1])
            except (IndexError, ValueError) as error:
                raise InputError(f"path command {letter} lacks its coordinates") from error
            points.append((round(x), BASELINE - round(y)))
            i += 2
        elements.append((kind, points))
    if not elements or elements[0][0] != 0:
        raise InputError("an outline does not begin with a move")
    return elements


def _varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def _delta(value):
    return _varint(value << 1 if value >= 0 else ((-value) << 1) - 1)


def parse_median(points):
    """A median of the outline data as [(x, y)] with integer coordinates, y down."""
    if not points:
        raise InputError("a stroke has an empty median")
    return [(round(x), BASELINE - round(y)) for x, y in points]


def _points(code_point, points, pen=(0, 0)):
    """(bytes, last point): the zigzag varint differences of points, the
    first counted from pen."""
    out = bytearray()
    x, y = pen
    for px, py in points:
        if not -1024 <= px <= 2047 or not -1024 <= py <= 2047:
            raise InputError(f"U+{code_point:04X}: coordinate {px}, {py} far outside the box")
        out += _delta(px - x) + _delta(py - y)
        x, y = px, py
    return bytes(out), (x, y)


def encode(pictures):
    """The picture file for {code point: [(outline, median), ...]}."""
    body = bytearray()
    for code_point in sorted(pictures):
        strokes = pictures[code_point]
        if not 1 <= len(strokes) <= 64:
            raise InputError(f"U+{code_point:04X}: {len(strokes)} strokes")
        body += struct.pack("<IB", code_point, len(strokes))
        for outline, median in strokes:
            if not 1 <= len(outline) <= 256 or not 1 <= len(median) <= 256:
                raise InputError(f"U+{code_point:04X}: a stroke of {len(outline)} elements, "
                                 f"its median of {len(median)} points")
            body += _varint(len(outline))
            pen = (0, 0)
            for kind, points in outline:
                chunk, pen = _points(code_point, points, pen)
                body += bytes([kind]) + chunk
            body += _varint(len(median)) + _points(code_point, median)[0]
    header = MAGIC + struct.pack("<III", FORMAT_VERSION, len(pictures), zlib.adler32(bytes(body)))
    return header + bytes(body)


# ---------------------------------------------------------------------------
# Inputs
# ---------------------------------------------------------------------------

def read_table(raw):
    """[(character, code, region)] of the entries of a BH.dat in GBK, the
    character as the program reads it (FE50-FEA0 as make_bh writes them)."""
    entries = []
    for line in raw.split(b"\r\n"):
        if not line or line.startswith(b"<"):
            continue
        code, _, char_bytes = line.partition(b" ")
        if len(char_bytes) != 2 or not code.isdigit():
            raise InputError(f"not an entry line of BH.dat: {line!r}")
        gbk = char_bytes[0] << 8 | char_bytes[1]
        if gbk in FE_ROW:
            if FE_ROW[gbk] > 0xFFFF:
                continue  # read as a private-use character; no outline has one
            char = chr(FE_ROW[gbk])
        else:
            char = char_bytes.decode("gbk")
        region = "GB2312" if 0xB0 <= char_bytes[0] <= 0xF7 and char_bytes[1] >= 0xA1 else "other"
        entries.append((char, code.decode("ascii"), region))
    return entries


def read_outlines(folder):
    """({character: data}, SHA-256) of the outline package in folder."""
    package = folder / "package.json"
    try:
        meta = json.loads(package.read_text(encoding="utf-8"))
    except OSError as error:
        raise InputError(f"cannot read {package}: {error.strerror}; "
                         f"install the input with: bash tools/install-inputs.sh") from error
    if meta.get("name") != OUTLINES_NAME or meta.get("version") != OUTLINES_VERSION:
        raise InputError(f"{folder} is not {OUTLINES_NAME} {OUTLINES_VERSION}")
    digest = hashlib.sha256()
    data = {}
    for file in sorted(folder.glob("*.json"), key=lambda p: p.name.encode("utf-8")):
        if file.name == "package.json":
            continue
        raw = file.read_bytes()
        digest.update(file.name.encode("utf-8") + b"\0" + raw + b"\0")
        char = file.stem
        if len(char) != 1:
            raise InputError(f"{file.name}: not one character")
        data[char] = json.loads(raw)
    sha = digest.hexdigest()
    if sha != OUTLINES_SHA256:
        raise InputError(f"{folder}: SHA-256 of the outlines {sha}, expected {OUTLINES_SHA256}")
    return data, sha


def build(table, outlines):
    """(pictures {code point: strokes}, withheld [(char, region, kind, detail)],
    reordered [(char, region, change)], counts) for the table's entries. A
    re-ordered picture takes its outlines (and medians) in the table's order."""
    pictures, withheld, reordered = {}, [], []
    counts = collections.Counter()
    for char, code, region in table:
        counts[("entries", region)] += 1
        data = outlines.get(char)
        if data is None:
            continue
        counts[("outlines", region)] += 1
        if len(data["strokes"]) != len(data["medians"]):
            raise InputError(f"{char}: {len(data['strokes'])} outlines but {len(data['medians'])} medians")
        order, change, reason = arrangement(code, data["medians"], char)
        if reason:
            withheld.append((char, region) + reason)
            counts[("withheld", region, reason[0])] += 1
            continue
        if change:
            reordered.append((char, region, change))
            counts[("reordered", region)] += 1
        pictures[ord(char)] = [(parse_outline(data["strokes"][k]), parse_median(data["medians"][k])) for k in order]
        counts[("pictures", region)] += 1
    return pictures, withheld, reordered, counts


# ---------------------------------------------------------------------------
# Report
# ---------------------------------------------------------------------------

REASONS = {
    "count": "stroke count differs (outline strokes/table strokes)",
    "order": "re-ordered, the strokes agree with the row in more than one order (the changes)",
    "shape": "stroke shape does not fit the table's digit (positions)",
}


def report(table, pictures, withheld, reordered, counts, unused, data, sha):
    lines = []
    add = lines.append
    add("Inputs:")
    add("")
    add(f"- {OUTLINES_NAME} {OUTLINES_VERSION} (its .json files), SHA-256 `{sha}`")
    add(f"- the stroke table data/BH.dat, {len(table)} entries")
    add("")
    add(f"Pictures: {len(pictures)} characters, {len(data)} bytes, SHA-256 `{hashlib.sha256(data).hexdigest()}`")
    add("")
    add("| | GB2312 | rest of the table | all |")
    add("|---|---:|---:|---:|")

    def row(label, key):
        g, o = counts[(key, "GB2312")], counts[(key, "other")]
        add(f"| {label} | {g} | {o} | {g + o} |")

    row("table entries", "entries")
    row("with outlines", "outlines")
    row("with a picture", "pictures")
    row("of them re-ordered", "reordered")
    for kind in REASONS:
        g, o = counts[("withheld", "GB2312", kind)], counts[("withheld", "other", kind)]
        add(f"| withheld: {kind} | {g} | {o} | {g + o} |")
    for label, region in (("GB2312", "GB2312"), ("the rest", "other")):
        have, total = counts[("pictures", region)], counts[("entries", region)]
        add("")
        add(f"Coverage of {label}: {have} of {total} entries have a picture "
            f"({100 * have / total:.2f}%); {have} of {counts[('outlines', region)]} with outlines "
            f"({100 * have / max(1, counts[('outlines', region)]):.2f}%).")
    add("")
    add(f"Outline characters that are not in the table: {len(unused)}: {' '.join(unused)}.")
    add("")
    add("Pictures drawn in the table's order, not the outline data's (a swap of neighbours i↔j, "
        "or outline strokes i-j drawn as k-l):")
    for region, label in (("GB2312", "GB2312"), ("other", "rest of the table")):
        items = [f"{c} {d}" for c, r, d in reordered if r == region]
        if items:
            add("")
            add(f"- {label}, {len(items)}: " + "; ".join(items))
    add("")
    add("Re-orderings decided by hand, where the digits allow more than one (character, change, reason):")
    add("")
    for char, (change, reason) in ORDER_DECISIONS.items():
        add(f"- {char} {change}: {reason}")
    add("")
    add("Withheld characters, by region and reason:")
    for region, label in (("GB2312", "GB2312"), ("other", "rest of the table")):
        for kind, text in REASONS.items():
            items = [f"{c} {d}" for c, r, k, d in withheld if r == region and k == kind]
            if items:
                add("")
                add(f"- {label}, {text}, {len(items)}: " + "; ".join(items))
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the stroke-order pictures strokes.dat.")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE)
    parser.add_argument("--outlines", type=Path, default=DEFAULT_OUTLINES)
    args = parser.parse_args(argv)
    try:
        try:
            table = read_table(args.table.read_bytes())
        except OSError as error:
            raise InputError(f"cannot read {args.table}: {error.strerror}") from error
        outlines, sha = read_outlines(args.outlines)
        pictures, withheld, reordered, counts = build(table, outlines)
        in_table = {char for char, _, _ in table}
        unused = sorted(c for c in outlines if c not in in_table)
        data = encode(pictures)
    except InputError as error:
        print(f"make_strokes: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(table, pictures, withheld, reordered, counts, unused, data, sha))
    return 0


if __name__ == "__main__":
    sys.exit(main())
