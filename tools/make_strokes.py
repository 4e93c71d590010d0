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
binary; header "VKSTROKE", version 3, character count, Adler-32 of the rest;
then per character, ascending by code point, its strokes, each as path
elements (move, line, quadratic, cubic, close) followed by its median, with
integer coordinates, y down, written as zigzag varint differences; then the
strokes that make up its radical (the outline data's "radStrokes").

Usage: python3 tools/make_strokes.py [--output FILE] [--table FILE]
                                     [--outlines DIR]
Prints the report (markdown) on standard output.
"""

import argparse
import bz2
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
import make_bh  # noqa: E402
from data_inputs import INPUT_SHA256, InputError, read_ext_table, read_table, read_tables  # noqa: E402,F401

DEFAULT_OUTLINES = ROOT / "tools/node_modules/hanzi-writer-data"
DEFAULT_TABLE = ROOT / "data/BH.dat"
DEFAULT_EXT_TABLE = ROOT / "data/BH-ext.dat"
DEFAULT_OUTPUT = ROOT / "data/strokes.dat"

OUTLINES_NAME = "hanzi-writer-data"
OUTLINES_VERSION = "2.0.1"
# SHA-256 over the sorted .json files of the package: for each, its name in
# UTF-8, a NUL, its bytes, a NUL.
OUTLINES_SHA256 = INPUT_SHA256["outlines"]

MAGIC = b"VKSTROKE"
FORMAT_VERSION = 4  # with the index; shapes.dat keeps version 3, without one (encode)
UNINDEXED_VERSION = 3
KINDS = {"M": (0, 1), "L": (1, 1), "Q": (2, 2), "C": (3, 3), "Z": (4, 0)}
# The outline data's baseline: its y runs upwards from 900 below the top.
BASELINE = 900

DIGIT_NAMES = {"1": "横", "2": "竖", "3": "撇", "4": "点", "5": "折"}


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
HOOK = 85              # a last piece turning back this much is a hook
ROUND = 85             # soft changes adding up to this much clockwise make a 横折 written round
ROUND_BACK = 135       # and this much the other way a 竖弯钩 (down, right, up)
CORNER = 0.12          # an inner zigzag shorter than this part of the stroke is jitter
TINY = 110             # a stroke shorter than this is read by its ends alone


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

    # A stroke this small is read by its ends alone: its median is too short
    # to show a shape (the inner 一 of a squeezed 月, the short 竖 of 臣 in 藏).
    if total < TINY:
        piece = Piece(points[0], points[-1])
        return {"turns": 0, "hook": None, "soft": False, "direction": piece.angle, "length": piece.length,
                "last": piece.angle, "angles": [piece.angle], "bend": 0, "sweep": 85 <= piece.angle <= 180}

    # The brush's entry: short and off the stroke's way (mostly down-right,
    # for a 撇 also up-left or leftwards, for a 提 also rightwards).
    if len(pieces) >= 2 and abs(_turn(pieces[0].angle, pieces[1].angle)) > 20:
        first, second = pieces[0], pieces[1]
        if ((15 <= first.angle <= 100 and first.length < min(100, 0.4 * total))
                or first.length < max(25, min(50, 0.2 * total))
                or ((first.angle <= -135 or first.angle >= 160) and first.length < min(60, 0.3 * total)
                    and (first.angle <= -135 or 100 <= second.angle <= 160))
                or (-10 <= first.angle < 15 and first.length < min(60, 0.3 * total)
                    and -80 <= second.angle <= -15)):
            pieces = pieces[1:]
    # A bend at the very end is a soft 折 (竖弯 of 酉) or nothing (a flick).
    soft = (len(pieces) >= 2 and SOFT_TURN <= abs(_turn(pieces[-2].angle, pieces[-1].angle)) < HOOK
            and pieces[-1].length >= 15)
    if (len(pieces) >= 2 and pieces[-1].length < min(60, max(30, 0.12 * total))
            and abs(_turn(pieces[-2].angle, pieces[-1].angle)) < 100):
        pieces = pieces[:-1]
    # Short pieces at corners do not count; a hook may follow one. Nor does a
    # short inner piece that zigzags (the jitter of a small 小 in 愿).
    def jitter(i):
        # A short inner piece that the stroke turns into and straight back out of.
        if not 0 < i < len(pieces) - 1 or pieces[i].length >= min(40, CORNER * total):
            return False
        into, out = _turn(pieces[i - 1].angle, pieces[i].angle), _turn(pieces[i].angle, pieces[i + 1].angle)
        return into * out < 0
    long_pieces = ([p for i, p in enumerate(pieces) if p.length >= min(60, 0.08 * total) and not jitter(i)]
                   or [max(pieces, key=lambda p: p.length)])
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
        # The direction turned through from the first long piece to the last:
        # a 折 written round turns as far as a sharp one, in small steps; a
        # 撇 that curves from steep to flat does too, but never leaves the
        # down-left quarter.
        "bend": 0 if all(60 <= p.angle <= 180 for p in long_pieces) else sum(changes),
        # Whether every long piece runs down-left or down (a 撇 that flattens
        # as it goes, as the 丿 of 贝 at the foot of 赘).
        "sweep": all(85 <= p.angle <= 180 for p in long_pieces) and all(0 < t < 75 for t in changes),
    }


def stroke_digits(median, short_conventions=True):
    """The digits (as a string, ascending) that a stroke of this median may
    stand for in the stroke table; without short_conventions, a short stroke
    is read by its direction alone, as a long one."""
    shape = stroke_shape(median)
    d, length = shape["direction"], shape["length"]
    if shape["turns"] and shape["sweep"]:
        return "35"                       # 撇 that flattens, or a 折 between two down-left pieces
    if shape["turns"]:
        return "5"
    if shape["hook"] is not None:
        # 竖钩 (2) and 弯钩 (5) on a vertical; every other hook is a 折.
        return "25" if 60 <= d <= 120 and abs(shape["hook"]) > 90 else "5"
    if shape["bend"] >= ROUND or shape["bend"] <= -ROUND_BACK:
        return "5"                        # 横折 or 竖弯钩 with a round corner (见 也)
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
            digits.add("2")               # short 点, 撇, 竖: one written as another,
            if d <= 125:                  # but a 点 never points far left, nor a
                digits.add("4")           # 撇 far right
            if d >= 70:
                digits.add("3")
        if d > 135 or d < -90:
            digits.add("4")               # 点 written as a short 撇
    if shape["soft"] and 60 <= d <= 120:
        digits.add("5")                   # 竖弯 written softly
    return "".join(sorted(digits))


# Re-orderings decided by hand from the character's components, where the
# digits allow more than one or no single change mends the outline data's
# order: character -> (change, or the order in full, reason).
ORDER_DECISIONS = {
    "齑": ("15→6", "齐 413432 with its long right 丨 before 韭 211121111, as the row reads"),
    "夔": ("4-7→10-13", "丷 一, then 自 325111 before 止 2121, as the row reads; the top 一 stays third"),
    "犪": ("8-11→14-17", "牛 3121 + 夔, whose 止 goes after 自 as in 夔"),
    # The outline data's own order fault: the right part of 翰 from its 9th
    # stroke on draws 习 习 before 人.
    "翰": ("1-8,12,15,11,9,10,14,16,13", "𠦝 12251112, then 人 34 (outline strokes 12 and 15), then each 习 541 "
                                         "(乛 丶 提: 11 9 10, then 14 16 13)"),
    "瀚": ("1-11,15,18,14,12,13,17,19,16", "氵 441 + 翰, drawn as 翰"),
}


# Repairs of the outline data, each checked by the rule afterwards:
# character -> (stroke number from 1, repair, reason). "reverse" draws the
# stroke from its other end (its median reversed; the outline stays).
STROKE_REPAIRS = {
    "雌": (5, "reverse", "此 squeezed on the left: the row writes 匕's first stroke as 横/提 (212115), drawn "
                        "rightwards; the outline data draws it leftwards as a flat 撇"),
    "麒": (10, "reverse", "鹿's 比 squeezed on the left: the row writes 匕's first stroke as 横 (…1515…), drawn "
                         "rightwards; the outline data draws it leftwards as a flat 撇"),
    "麟": (10, "reverse", "as 麒"),
}


# Pictures withheld where the picture draws a stroke otherwise than the
# standard names it (tools/make_facts.py checks every named stroke against
# its picture): character -> (stroke number from 1, reason).
NAME_WITHHELD = {
    "虒": (10, "the picture draws the foot as 儿 (竖弯钩), as the traditional 虎 has it; the mainland 虎 and the "
               "name write 几 (横折弯钩)"),
    "猇": (11, "as 虒"),
    "喨": (12, "the picture draws 亮's foot as 儿 (竖弯钩); the table's 亮 and the name write 几 (横折弯钩)"),
    "楣": (10, "the picture ends 目's 横折 with a hook to the left; the standard names it 横折"),
    "蓍": (11, "the picture ends 日's 横折 with a hook to the left; the standard names it 横折"),
    "雋": (12, "the picture starts the 竖折 of its foot rightwards, as a 横折"),
    "溦": (9, "the picture starts the 横折提 of 微's middle downwards"),
    "癃": (6, "the picture starts 阝's 横撇弯钩 leftwards: its strokes there do not follow the name"),
}


def repaired(char, data):
    """The outline data's (strokes, medians) of a character with its repair
    in STROKE_REPAIRS applied."""
    strokes, medians = list(data["strokes"]), [list(m) for m in data["medians"]]
    if char in STROKE_REPAIRS:
        number, repair, _ = STROKE_REPAIRS[char]
        if repair != "reverse" or not 1 <= number <= len(medians):
            raise InputError(f"{char}: no repair {repair} of stroke {number}")
        medians[number - 1].reverse()
    return strokes, medians


def _decided_order(text, n):
    """The order written out in full ("1-8,12,15,…": the outline strokes in
    the order drawn, numbered from 1), or None for a change as
    rearrangements describes it."""
    if "," not in text:
        return None
    order = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        order += range(int(first) - 1, int(last or first))
    if sorted(order) != list(range(n)):
        raise InputError(f"the order {text} does not name each of {n} strokes once")
    return order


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
    strokes over fewest places. Where several such changes agree with the
    code (a stroke can go before or after a neighbour of its own class), the
    digits cannot tell the
    order: the character is withheld unless ORDER_DECISIONS names the change.
    ORDER_DECISIONS may also give an order in full, for a fault of the
    outline data that no single change mends (翰); it must agree by the rule."""
    if len(code) != len(medians):
        return None, None, ("count", f"{len(medians)}/{len(code)}")
    allowed = [stroke_digits(m) for m in medians]
    if _agrees(code, allowed, range(len(code))):
        return list(range(len(code))), None, None
    plain = [stroke_digits(m, short_conventions=False) for m in medians]
    fits = [(size, order, change) for size, order, change in rearrangements(len(code))
            if _agrees(code, allowed, order) and _moved_strokes_plain(code, plain, order)
            and not _right_before_left(medians, allowed, order)]
    decided = ORDER_DECISIONS.get(char)
    if decided:
        order = _decided_order(decided[0], len(code))
        if order is None:
            order = next((order for _, order, change in fits if change == decided[0]), None)
        if order is None or not _agrees(code, allowed, order):
            raise InputError(f"{char}: the re-ordering decided by hand, {decided[0]}, does not agree with the row")
        return order, decided[0], None
    if fits:
        smallest = [(order, change) for size, order, change in fits if size == fits[0][0]]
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


def _records(pictures, radicals):
    """[(code point, record bytes without the code point, strokes, elements,
    median points)] ascending by code point."""
    radicals = radicals or {}
    records = []
    for code_point in sorted(pictures):
        strokes = pictures[code_point]
        if not 1 <= len(strokes) <= 64:
            raise InputError(f"U+{code_point:04X}: {len(strokes)} strokes")
        body = bytearray([len(strokes)])
        elements = points = 0
        for outline, median in strokes:
            if not 1 <= len(outline) <= 256 or not 1 <= len(median) <= 256:
                raise InputError(f"U+{code_point:04X}: a stroke of {len(outline)} elements, "
                                 f"its median of {len(median)} points")
            body += _varint(len(outline))
            pen = (0, 0)
            for kind, points_of in outline:
                chunk, pen = _points(code_point, points_of, pen)
                body += bytes([kind]) + chunk
            body += _varint(len(median)) + _points(code_point, median)[0]
            elements += len(outline)
            points += len(median)
        radical = radicals.get(code_point, [])
        if any(not 0 <= k < len(strokes) for k in radical) or radical != sorted(set(radical)):
            raise InputError(f"U+{code_point:04X}: radical strokes {radical} of {len(strokes)} strokes")
        body += bytes([len(radical)] + radical)
        records.append((code_point, bytes(body), len(strokes), elements, points))
    return records


def encode(pictures, radicals=None):
    """The picture file without an index (version 3, the form of shapes.dat)
    for {code point: [(outline, median), ...]}, with the radical's strokes
    {code point: [stroke index from 0, ...]} where known."""
    body = b"".join(struct.pack("<I", cp) + record for cp, record, _, _, _ in _records(pictures, radicals))
    header = MAGIC + struct.pack("<III", UNINDEXED_VERSION, len(pictures), zlib.adler32(body))
    return header + body


INDEX_ENTRY_BYTES = 22


def encode_indexed(pictures, radicals=None):
    """The picture file with its index (version 4, strokes.dat): after the
    header one entry a character (code point, offset and length of its
    record, the record's Adler-32, its strokes, path elements and median
    points), then the records one after the other in the same order."""
    records = _records(pictures, radicals)
    offset = len(MAGIC) + 12 + INDEX_ENTRY_BYTES * len(records)
    index = bytearray()
    for code_point, record, strokes, elements, points in records:
        index += struct.pack("<IIIIHHH", code_point, offset, len(record), zlib.adler32(record), strokes, elements, points)
        offset += len(record)
    header = MAGIC + struct.pack("<III", FORMAT_VERSION, len(records), zlib.adler32(bytes(index)))
    return header + bytes(index) + b"".join(record for _, record, _, _, _ in records)


# ---------------------------------------------------------------------------
# Inputs
# ---------------------------------------------------------------------------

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
    reordered [(char, region, change)], counts, radicals {code point: the
    radical's strokes}) for the table's entries. A re-ordered picture takes
    its outlines (and medians, and the radical's strokes) in the table's order."""
    pictures, withheld, reordered, radicals = {}, [], [], {}
    counts = collections.Counter()
    for char, code, region in table:
        counts[("entries", region)] += 1
        data = outlines.get(char)
        if data is None:
            continue
        counts[("outlines", region)] += 1
        if len(data["strokes"]) != len(data["medians"]):
            raise InputError(f"{char}: {len(data['strokes'])} outlines but {len(data['medians'])} medians")
        strokes, medians = repaired(char, data)
        order, change, reason = arrangement(code, medians, char)
        if reason is None and char in NAME_WITHHELD:
            number, why = NAME_WITHHELD[char]
            reason = ("name", f"{number}: {why}")
        if reason:
            withheld.append((char, region) + reason)
            counts[("withheld", region, reason[0])] += 1
            continue
        if change:
            reordered.append((char, region, change))
            counts[("reordered", region)] += 1
        pictures[ord(char)] = [(parse_outline(strokes[k]), parse_median(medians[k])) for k in order]
        radical = set(data.get("radStrokes") or [])
        if radical and radical != set(range(len(order))):
            radicals[ord(char)] = sorted(at for at, k in enumerate(order) if k in radical)
        counts[("pictures", region)] += 1
    return pictures, withheld, reordered, counts, radicals


# ---------------------------------------------------------------------------
# Report
# ---------------------------------------------------------------------------

REASONS = {
    "count": "stroke count differs (outline strokes/table strokes)",
    "order": "re-ordered, the strokes agree with the row in more than one order (the changes)",
    "shape": "stroke shape does not fit the table's digit (positions)",
    "name": "the picture draws a stroke otherwise than its name (stroke: how)",
}


def coverage(tgh, table, outlines, pictures, withheld):
    """Lines on the coverage of the 通用规范汉字表 (tgh: character -> number)."""
    in_table = {char for char, _, _ in table}
    reasons = {char for char, *_ in withheld}
    gb2312 = {char for char, _, region in table if region == "GB2312"}
    level1 = [c for c in tgh if tgh[c] <= 3500]
    shown = lambda chars: sum(1 for c in chars if ord(c) in pictures)  # noqa: E731
    with_outlines = [c for c in tgh if c in outlines]
    unexplained = [c for c in with_outlines if ord(c) not in pictures and c not in reasons and c in in_table]
    if unexplained:
        raise InputError(f"characters neither shown nor withheld: {''.join(unexplained)}")
    outside = [c for c in with_outlines if c not in in_table]
    return [
        "Coverage of the 通用规范汉字表 (Unihan's kTGH, 8,105 characters; level 1 is 1-3500):",
        "",
        f"- level 1: {shown(level1)} of {len(level1)} have a picture",
        f"- GB2312: {shown(gb2312)} of {len(gb2312)} have a picture",
        f"- all {len(tgh)}: the outline data has {len(with_outlines)}; {shown(with_outlines)} have a picture, "
        f"{sum(1 for c in with_outlines if c in reasons)} are withheld (listed below with the reason), "
        f"{len(outside)} are in neither table{(': ' + ''.join(outside)) if outside else ''}",
    ]


def report(table, pictures, withheld, reordered, counts, unused, data, sha, figures=()):
    lines = []
    add = lines.append
    add("Inputs:")
    add("")
    add(f"- {OUTLINES_NAME} {OUTLINES_VERSION} (its .json files), SHA-256 `{sha}`")
    add(f"- the stroke tables data/BH.dat and data/BH-ext.dat, {len(table)} entries (BH-ext.dat's "
        f"for the characters BH.dat lacks)")
    add("- Unihan's kTGH (unicode-data 15.0.0-1, Unihan_OtherMappings.txt.bz2), for the coverage figures")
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
    if figures:
        add("")
        lines.extend(figures)
    add("")
    add("Pictures drawn in the table's order, not the outline data's (a swap of neighbours i↔j, "
        "or outline strokes i-j drawn as k-l):")
    for region, label in (("GB2312", "GB2312"), ("other", "rest of the table")):
        items = [f"{c} {d}" for c, r, d in reordered if r == region]
        if items:
            add("")
            add(f"- {label}, {len(items)}: " + "; ".join(items))
    add("")
    add("Re-orderings decided by hand (character, change or order of the outline strokes, reason):")
    add("")
    for char, (change, reason) in ORDER_DECISIONS.items():
        add(f"- {char} {change}: {reason}")
    add("")
    add("Outline repairs (character, stroke, repair, reason):")
    add("")
    for char, (number, repair, reason) in STROKE_REPAIRS.items():
        add(f"- {char} {number}, {repair}: {reason}")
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
    parser.add_argument("--ext-table", type=Path, default=DEFAULT_EXT_TABLE)
    parser.add_argument("--outlines", type=Path, default=DEFAULT_OUTLINES)
    args = parser.parse_args(argv)
    try:
        table = read_tables(args.table, args.ext_table)
        outlines, sha = read_outlines(args.outlines)
        raw, _ = make_bh.read_input("mappings", make_bh.DEFAULT_MAPPINGS)
        tgh = make_bh.read_tgh(bz2.decompress(raw).decode("utf-8"))
        pictures, withheld, reordered, counts, radicals = build(table, outlines)
        in_table = {char for char, _, _ in table}
        unused = sorted(c for c in outlines if c not in in_table)
        figures = coverage(tgh, table, outlines, pictures, withheld)
        data = encode_indexed(pictures, radicals)
    except InputError as error:
        print(f"make_strokes: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(table, pictures, withheld, reordered, counts, unused, data, sha, figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
