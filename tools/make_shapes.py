#!/usr/bin/env python3
"""Builds data/shapes.dat, the composed shapes (stroke medians) of the
characters of the stroke tables that have no picture in data/strokes.dat, so
that handwriting can find them too.

A character's shape is put together from its components as the
decomposition list bundled with hanzi 3.2.0 (lib/data/cjk-decomp.txt.js)
gives them: side by side (a), one above the other (d), repeated (ra, rd, r3a,
r3d, r3tr, r4sq) or one around the other (s, st, stl, str, sl, sb, sbl, sbr).
Each component's strokes are taken, wherever the pictures allow it, from a
character that has the component at the same place (a donor: 氵 from the left
of a character whose decomposition starts with 氵, already narrow and in its
place), else from the component's own picture, the outline data's own
medians, or its own composed shape, and are scaled into the component's part
of the square. A picture withheld from strokes.dat only for its order, the
shape of a stroke or its name keeps the outline data's medians unchanged: the
recogniser matches strokes in any order.

Where the list's glyph is not the row's form, or the list has nothing, a
small table of decompositions written by hand (make_facts.HAND_DECOMPOSITIONS) stands in.
A composed shape is kept only when its number of strokes equals its row's.
The composition is measured on characters that do have a picture, composed
without their own picture and compared with it (the report's figures).

Output: the form of strokes.dat (data/README.md), each stroke's outline a
single move to the start of its median; only the medians matter.

Usage: python3 tools/make_shapes.py [--output FILE] [--table FILE]
                                    [--outlines DIR] [--decompositions FILE]
Prints the report (markdown) on standard output.
"""

import argparse
import bz2
import collections
import hashlib
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_bh  # noqa: E402
import make_facts  # noqa: E402
import make_strokes  # noqa: E402
from data_inputs import INPUT_NAMES, INPUT_SHA256, InputError, read_checked, read_tables  # noqa: E402

DEFAULT_OUTPUT = ROOT / "data/shapes.dat"

# The square the outline data's characters fill (y down), as the pictures'
# medians span it on average: where a component without a donor is placed.
FRAME = (120, 60, 900, 860)
# The room left between two components side by side or one above the other.
GAP = 20
# Where the inner part of an enclosure sits when no character with the same
# enclosure has a picture: (left, top, right, bottom) in the square.
INNER = {
    "s": (260, 230, 760, 700), "st": (300, 330, 720, 760), "stl": (360, 300, 880, 840),
    "str": (200, 340, 700, 780), "sl": (330, 240, 840, 700), "sb": (300, 160, 720, 640),
    "sbl": (340, 120, 900, 640), "sbr": (120, 120, 640, 640),
    # 嚚: 㗊 split by 臣 across its middle.
    "split": (230, 320, 790, 620),
}
# A form of one component (me: the same character written otherwise), and
# components laid over one another (w…): counted by their parts.
MODIFIED = ("me", "mt", "ml", "mtl", "mc", "mo")
OVERLAID = ("w", "lock")
REPEATS = {"ra": ("a", 2), "r3a": ("a", 3), "r4a": ("a", 4), "rd": ("d", 2), "r3d": ("d", 3)}
# Held-out characters measured: every STEP-th character with a picture that
# composes; their closest pictures are looked for among those of the same
# stroke count.
STEP = 12
SAMPLE_POINTS = 8
CLOSEST = 40


def _box(medians):
    xs = [x for m in medians for x, _ in m]
    ys = [y for m in medians for _, y in m]
    return min(xs), min(ys), max(xs), max(ys)


def _fit(medians, source, target):
    """medians moved from the box source into the box target; a side of the
    source too short to scale (一, 丨) is scaled as the other and centred."""
    (sx0, sy0, sx1, sy1), (tx0, ty0, tx1, ty1) = source, target
    sw, sh, tw, th = sx1 - sx0, sy1 - sy0, tx1 - tx0, ty1 - ty0
    kx = tw / sw if sw >= 60 else None
    ky = th / sh if sh >= 60 else None
    if kx is None and ky is None:
        kx = ky = 1.0
    kx = ky if kx is None else kx
    ky = kx if ky is None else ky
    cx, cy = (sx0 + sx1) / 2, (sy0 + sy1) / 2
    tcx, tcy = (tx0 + tx1) / 2, (ty0 + ty1) / 2
    return [[(round(tcx + (x - cx) * kx), round(tcy + (y - cy) * ky)) for x, y in m] for m in medians]


class Composer:
    """Composes shapes from the pictures, the outline data and the
    decomposition list."""

    def __init__(self, rows, pictures, outlines, decompositions, usable_outlines):
        self.rows, self.pictures, self.outlines = rows, pictures, outlines
        self.decompositions = decompositions
        # Outline medians that may stand for their character as they are.
        self.usable = usable_outlines
        # Counts from the parts alone first, then with what the pictures
        # leave to the parts that are not counted otherwise.
        self.counts, self.inferred = {}, {}
        self.inferred = self._infer_counts()
        self.counts = {}
        self.donors = {}
        for char in sorted(pictures):
            for key, indices, rest in self._places(char):
                self.donors.setdefault(key, []).append((char, indices, rest))

    # -- stroke counts ---------------------------------------------------

    def count(self, comp, depth=0):
        if comp in self.rows:
            return len(self.rows[comp])
        if comp in self.outlines:
            return len(self.outlines[comp])
        if comp not in self.counts:
            self.counts[comp] = None
            kind, parts = self.decompositions.get(comp, ("", []))
            shape = self.layout(comp)
            if shape:
                # 品 and 燚 name their one component once.
                parts = shape[1] * {"r3tr": 3, "r4sq": 4}.get(shape[0], 1)
            elif not (kind.split("/")[0] in MODIFIED and len(parts) == 1):
                parts = []
            counts = [self.count(p, depth + 1) for p in parts] if depth < 20 else []
            self.counts[comp] = (sum(counts) if counts and None not in counts
                                 else self.inferred.get(comp))
        return self.counts[comp]

    def _infer_counts(self):
        """The stroke counts of components known only as parts (the numbered
        intermediate forms of the decomposition list): a picture whose other
        parts are all counted leaves the rest of its strokes to the one that
        is not; the count most pictures agree on is taken."""
        votes = {}
        for char in sorted(self.pictures):
            shape = self.layout(char)
            if not shape or shape[0] == "w" or char not in self.rows:
                continue
            counts = [self.count(p) for p in shape[1]]
            unknown = {p for p, n in zip(shape[1], counts) if n is None}
            if len(unknown) == 1:
                part = unknown.pop()
                times = shape[1].count(part)
                rest = len(self.rows[char]) - sum(n for n in counts if n is not None)
                if rest > 0 and rest % times == 0:
                    votes.setdefault(part, collections.Counter())[rest // times] += 1
        return {part: min(c.items(), key=lambda item: (-item[1], item[0]))[0] for part, c in votes.items()}

    def layout(self, char):
        """(kind, components) with repeats written out, or None."""
        if char not in self.decompositions:
            return None
        kind, parts = self.decompositions[char]
        base = kind.split("/")[0]
        if base in MODIFIED and len(parts) == 1 and char in self.rows \
                and self.count(parts[0]) == len(self.rows[char]):
            return "me", parts
        if base in REPEATS and len(parts) == 1:
            along, times = REPEATS[base]
            return along, parts * times
        if base in ("a", "d") and len(parts) >= 2:
            return base, parts
        if base in ("r3tr", "r4sq") and len(parts) == 1:
            return base, parts
        if base in INNER and len(parts) == 2:
            return base, parts
        if base.startswith(OVERLAID) and len(parts) >= 2:
            return "w", parts
        return None

    # -- donors ------------------------------------------------------------

    def _places(self, char):
        """(key, stroke indices, other strokes) of each component of a
        character with a picture, where its strokes can be told apart: key
        (kind, place, component)."""
        shape = self.layout(char)
        row = self.rows.get(char)
        if not shape or row is None:
            return []
        kind, parts = shape
        counts = [self.count(p) for p in parts]
        if None in counts or sum(counts) != len(row):
            return []
        out = []
        if kind in ("a", "d"):
            at = 0
            for i, (part, n) in enumerate(zip(parts, counts)):
                indices = list(range(at, at + n))
                at += n
                if part in self.rows and "".join(row[k] for k in indices) != self.rows[part]:
                    return []
                place = "first" if i == 0 else "last" if i == len(parts) - 1 else "middle"
                out.append(((kind, place, part), indices, len(row) - n))
        elif kind in INNER:
            outer = self._outer_strokes(row, parts[0], counts[0], kind)
            if outer is not None:
                out.append(((kind, "out", parts[0]), outer, len(row) - counts[0]))
        return out

    def _outer_strokes(self, row, outer, n, kind=""):
        """The positions of an enclosure's strokes in a row: its first k and
        last n - k strokes, the first split that agrees with the enclosure's
        own row, the enclosure's usual split tried first (囗 closes last, 匚
        ends with 乚, 凵 and 辶 come last) lest the inner part's first strokes
        pass for the enclosure's by chance (国: 囗 251, 玉 starting 1)."""
        want = self.rows.get(outer)
        usual = {"s": n - 1, "sl": 1, "sb": 0, "sbl": 0}.get(kind, n)
        for k in [usual] + [k for k in range(n, -1, -1) if k != usual]:
            indices = list(range(k)) + list(range(len(row) - (n - k), len(row)))
            if want is None or "".join(row[i] for i in indices) == want:
                return indices
        return None

    def donor(self, key, rest, exclude):
        """(medians of the component in its donor, the donor's other
        strokes) from the donor whose other part is closest in strokes."""
        best = None
        for char, indices, other in self.donors.get(key, ()):
            if char in exclude:
                continue
            score = (abs(other - rest), ord(char))
            if best is None or score < best[0]:
                best = (score, char, indices)
        if best is None:
            return None
        medians = self.pictures[best[1]]
        chosen = set(best[2])
        return ([medians[k] for k in best[2]],
                [medians[k] for k in range(len(medians)) if k not in chosen])

    # -- shapes ------------------------------------------------------------

    def own(self, comp, exclude, depth=0):
        """A component's shape filling the square: its picture, its outline
        medians, or its composed shape."""
        if comp not in exclude:
            if comp in self.pictures:
                return self.pictures[comp]
            if comp in self.usable:
                return self.usable[comp]
        composed = self.compose(comp, exclude, depth + 1)
        if composed:
            return composed
        # A form known only as a part of others: as the first picture that
        # holds it draws it.
        for key in sorted(k for k in self.donors if k[2] == comp):
            found = self.donor(key, 0, exclude)
            if found:
                return found[0]
        return self.compose(comp, exclude, depth + 1, overlay=True)

    def compose(self, char, exclude, depth=0, overlay=False):
        """The character's shape composed from its components; components
        written through one another only with overlay (a last resort)."""
        shape = self.layout(char)
        if not shape or depth > 12:
            return None
        kind, parts = shape
        counts = [self.count(p) for p in parts]
        if None in counts:
            return None
        if kind in ("a", "d"):
            return self._along(kind, parts, counts, exclude, depth)
        if kind == "me":
            return self.own(parts[0], exclude, depth)
        if kind == "w":
            # Components written through one another (丨 through 臼): each
            # fills the square; a last resort, where no picture has the form.
            if not overlay:
                return None
            shapes = [self.own(p, exclude, depth) for p in parts]
            if not all(shapes):
                return None
            return [m for shape in shapes for m in _fit(shape, _box(shape), FRAME)]
        if kind == "r3tr":
            top = self._along("a", parts * 2, counts * 2, exclude, depth)
            one = self.own(parts[0], exclude, depth)
            if not one or not top:
                return None
            x0, y0, x1, y1 = FRAME
            middle = (y0 + y1) / 2
            half = (x1 - x0) / 4
            return (_fit(one, _box(one), ((x0 + x1) / 2 - half, y0, (x0 + x1) / 2 + half, middle - GAP / 2))
                    + _fit(top, _box(top), (x0, middle + GAP / 2, x1, y1)))
        if kind == "r4sq":
            row = self._along("a", parts * 2, counts * 2, exclude, depth)
            if not row:
                return None
            x0, y0, x1, y1 = FRAME
            middle = (y0 + y1) / 2
            return (_fit(row, _box(row), (x0, y0, x1, middle - GAP / 2))
                    + _fit(row, _box(row), (x0, middle + GAP / 2, x1, y1)))
        return self._around(kind, parts, counts, exclude, depth)

    def _along(self, kind, parts, counts, exclude, depth):
        """Components side by side (a) or one above the other (d), each in a
        band of the square as wide as it is in its donor."""
        axis = 0 if kind == "a" else 1
        total = sum(counts)
        pieces = []
        for i, (part, n) in enumerate(zip(parts, counts)):
            place = "first" if i == 0 else "last" if i == len(parts) - 1 else "middle"
            found = self.donor((kind, place, part), total - n, exclude)
            if found:
                medians = found[0]
                box = _box(medians)
                pieces.append((medians, box, box[axis + 2] - box[axis], True))
                continue
            medians = self.own(part, exclude, depth)
            if not medians:
                return None
            box = _box(medians)
            share = math.sqrt(n) / sum(math.sqrt(c) for c in counts)
            extent = max(60, box[axis + 2] - box[axis]) * share
            pieces.append((medians, box, extent, False))
        start, end = FRAME[axis], FRAME[axis + 2]
        scale = (end - start - GAP * (len(pieces) - 1)) / sum(max(1, p[2]) for p in pieces)
        out, at = [], start
        for medians, box, extent, kept in pieces:
            size = max(1, extent) * scale
            target = list(box if kept else FRAME)
            target[axis], target[axis + 2] = at, at + size
            out += _fit(medians, box, target)
            at += size + GAP
        return out

    def _around(self, kind, parts, counts, exclude, depth):
        """An enclosure and what it holds: the enclosure's strokes as a
        character with the same enclosure draws them, the inner part in the
        room they leave there."""
        outer, inner = parts
        found = self.donor((kind, "out", outer), counts[1], exclude)
        if found:
            outside, room = found[0], _box(found[1])
        else:
            outside = self.own(outer, exclude, depth)
            room = INNER[kind]
        inside = self.own(inner, exclude, depth)
        if not outside or not inside:
            return None
        return outside + _fit(inside, _box(inside), room)


# ---------------------------------------------------------------------------
# Measuring
# ---------------------------------------------------------------------------

def _resample(median, n=SAMPLE_POINTS):
    points = [median[0]] + [p for a, p in zip(median, median[1:]) if p != a]
    if len(points) == 1:
        return points * n
    lengths = [math.dist(a, b) for a, b in zip(points, points[1:])]
    total = sum(lengths)
    out, k, walked = [], 0, 0.0
    for i in range(n):
        want = total * i / (n - 1)
        while k < len(lengths) - 1 and walked + lengths[k] < want:
            walked += lengths[k]
            k += 1
        t = 0 if lengths[k] == 0 else min(1, (want - walked) / lengths[k])
        (ax, ay), (bx, by) = points[k], points[k + 1]
        out.append((ax + (bx - ax) * t, ay + (by - ay) * t))
    return out


def _stroke_distance(a, b):
    """Mean distance of the points of two resampled medians, in the better
    of the two directions."""
    forward = sum(math.dist(p, q) for p, q in zip(a, b))
    backward = sum(math.dist(p, q) for p, q in zip(a, reversed(b)))
    return min(forward, backward) / len(a)


def shape_distance(a, b):
    """Mean distance of the strokes of two shapes of as many strokes,
    matched greedily closest first, in any order."""
    pairs = sorted((_stroke_distance(p, q), i, j) for i, p in enumerate(a) for j, q in enumerate(b))
    used_a, used_b, total = set(), set(), 0.0
    for d, i, j in pairs:
        if i not in used_a and j not in used_b:
            used_a.add(i)
            used_b.add(j)
            total += d
    return total / len(a)


def _grid(resampled):
    """How a shape's median points fall into a 4 × 4 grid of the square:
    the coarse comparison that picks the pictures compared in full."""
    cells = [0] * 16
    for median in resampled:
        for x, y in median:
            cells[min(3, max(0, int(x) // 256)) * 4 + min(3, max(0, int(y) // 256))] += 1
    total = sum(cells)
    return [c / total for c in cells]


def measure(composer, pictures):
    """Figures of the composition on held-out characters with pictures: how
    far the composed strokes lie from the real ones, and how often the real
    picture is the closest to the composed shape among the pictures of as
    many strokes (the CLOSEST nearest by the grid compared in full)."""
    by_count, resampled, grids = {}, {}, {}
    for char, medians in pictures.items():
        resampled[char] = [_resample(m) for m in medians]
        grids[char] = _grid(resampled[char])
        by_count.setdefault(len(medians), []).append(char)
    composed = kept = first = tenth = 0
    distances = []
    for char in sorted(pictures)[::STEP]:
        if not composer.layout(char):
            continue
        composed += 1
        shape = composer.compose(char, {char}) or composer.compose(char, {char}, overlay=True)
        if not shape or len(shape) != len(pictures[char]):
            continue
        kept += 1
        mine = [_resample(m) for m in shape]
        own = shape_distance(mine, resampled[char])
        distances.append(own)
        grid = _grid(mine)
        coarse = sorted((sum(abs(a - b) for a, b in zip(grid, grids[other])), other)
                        for other in by_count[len(shape)] if other != char)[:CLOSEST]
        closer = sum(1 for _, other in coarse if shape_distance(mine, resampled[other]) < own)
        first += closer == 0
        tenth += closer < 10
    distances.sort()
    return {
        "tried": composed, "kept": kept, "first": first, "tenth": tenth,
        "mean": sum(distances) / max(1, len(distances)),
        "median": distances[len(distances) // 2] if distances else 0,
    }


# ---------------------------------------------------------------------------
# Building
# ---------------------------------------------------------------------------

def build(table, outlines, pictures_by_code, withheld, decompositions, wanted):
    """({code point: medians} of the characters of wanted that have a row
    but no picture, [(char, reason)] left out, composer, counts by source)."""
    rows = {char: code for char, code, _ in table}
    pictures = {chr(cp): [m for _, m in strokes] for cp, strokes in pictures_by_code.items()}
    reasons = {char: kind for char, _, kind, _ in withheld}
    parsed = {char: [make_strokes.parse_median(m) for m in data["medians"]] for char, data in outlines.items()}
    # The outline medians stand for their character where it has no row, or
    # where only the order, a stroke's shape or name kept it from the pictures.
    usable = {char: medians for char, medians in parsed.items()
              if char not in pictures and (char not in rows or reasons.get(char) != "count")}
    composer = Composer(rows, pictures, parsed, decompositions, usable)
    shapes, left_out, sources = {}, [], {"outline": 0, "composed": 0}
    for char, code, _ in table:
        if char in pictures or char not in wanted:
            continue
        if char in usable and len(usable[char]) == len(code):
            shapes[ord(char)] = usable[char]
            sources["outline"] += 1
            continue
        shape = composer.compose(char, set()) or composer.compose(char, set(), overlay=True)
        if shape is None:
            left_out.append((char, "no decomposition" if char not in decompositions
                             else "a component has no shape" if composer.layout(char) else "a layout not composed"))
        elif len(shape) != len(code):
            left_out.append((char, f"{len(shape)} strokes composed, the row has {len(code)}"))
        else:
            shapes[ord(char)] = shape
            sources["composed"] += 1
    return shapes, left_out, composer, sources


def encode(shapes):
    return make_strokes.encode({cp: [([(0, [m[0]])], m) for m in medians] for cp, medians in shapes.items()})


def report(tgh, table, pictures, shapes, left_out, sources, figures, data, sha):
    in_table = {char for char, _, _ in table}
    lines = []
    add = lines.append
    add("Inputs:")
    add("")
    add(f"- {make_strokes.OUTLINES_NAME} {make_strokes.OUTLINES_VERSION} (its .json files), SHA-256 `{sha}`")
    add(f"- {INPUT_NAMES['decompositions']}, SHA-256 `{INPUT_SHA256['decompositions']}`")
    add(f"- {INPUT_NAMES['variants']}, SHA-256 `{INPUT_SHA256['variants']}`: kTraditionalVariant, for the "
        f"characters the decomposition list lacks")
    add(f"- the stroke tables data/BH.dat and data/BH-ext.dat, {len(table)} entries, and the pictures "
        f"as tools/make_strokes.py makes them")
    add("")
    add(f"Shapes: {len(shapes)} characters ({sources['outline']} the outline data's withheld medians, "
        f"{sources['composed']} composed), {len(data)} bytes, SHA-256 `{hashlib.sha256(data).hexdigest()}`")
    add("")
    with_row = [c for c in tgh if c in in_table]
    have = lambda chars: sum(1 for c in chars if ord(c) in pictures or ord(c) in shapes)  # noqa: E731
    level1 = [c for c in with_row if tgh[c] <= 3500]
    add(f"- all 8105: {len(with_row)} have a row; {have(with_row)} have a picture or a shape "
        f"({sum(1 for c in with_row if ord(c) in pictures)} pictures, "
        f"{sum(1 for c in with_row if ord(c) in shapes)} shapes)")
    add(f"- level 1: {have(level1)} of {len(level1)} have a picture or a shape")
    add("")
    add(f"Measured on characters with a picture (every {STEP}th that has a layout), composed without "
        f"their own picture: {figures['kept']} of {figures['tried']} composed with the row's stroke count; "
        f"mean distance of matched strokes {figures['mean']:.1f} (median {figures['median']:.1f}) of 1024; "
        f"the real picture is the closest of all pictures with as many strokes for {figures['first']} "
        f"({100 * figures['first'] / max(1, figures['kept']):.1f}%), among the 10 closest for {figures['tenth']} "
        f"({100 * figures['tenth'] / max(1, figures['kept']):.1f}%).")
    add("")
    missing = [(c, why) for c, why in left_out if c in tgh]
    add(f"Characters of the 8105 with a row left without a shape, {len(missing)}:"
        + ("" if missing else " none"))
    groups = {}
    for char, why in missing:
        groups.setdefault(why, []).append(char)
    for why in sorted(groups):
        add("")
        add(f"- {why}, {len(groups[why])}: {''.join(groups[why])}")
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the composed shapes shapes.dat.")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--table", type=Path, default=make_strokes.DEFAULT_TABLE)
    parser.add_argument("--ext-table", type=Path, default=make_strokes.DEFAULT_EXT_TABLE)
    parser.add_argument("--outlines", type=Path, default=make_strokes.DEFAULT_OUTLINES)
    parser.add_argument("--decompositions", type=Path, default=make_facts.DEFAULT_DECOMPOSITIONS)
    args = parser.parse_args(argv)
    try:
        table = read_tables(args.table, args.ext_table)
        outlines, sha = make_strokes.read_outlines(args.outlines)
        raw, _ = make_bh.read_input("mappings", make_bh.DEFAULT_MAPPINGS)
        tgh = make_bh.read_tgh(bz2.decompress(raw).decode("utf-8"))
        decompositions = make_facts.load_decompositions(args.decompositions, tgh)
        pictures, withheld, _, _, _ = make_strokes.build(table, outlines)
        shapes, left_out, composer, sources = build(table, outlines, pictures, withheld, decompositions, set(tgh))
        figures = measure(composer, composer.pictures)
        data = encode(shapes)
    except InputError as error:
        print(f"make_shapes: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(tgh, table, pictures, shapes, left_out, sources, figures, data, sha))
    return 0


if __name__ == "__main__":
    sys.exit(main())
