"""Characters written by hand, made from the medians of data/strokes.dat with
the faults of a real hand: each stroke wobbles, sits a little off its place
and has its own size; the whole character is smaller or larger, moved,
stretched, turned and slanted; its points are spaced otherwise than the
medians'; neighbouring strokes come in the wrong order, sometimes all of
them, and some strokes are drawn from their other end.

Run as a program, it writes a set as JSON lines for velkorin-rows
--handwriting and reports the recogniser's figures on it:
    handwriting_samples.py VELKORIN_ROWS --level 2 --seed 2
"""

import argparse
import bz2
import json
import math
import random
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from make_bh import DEFAULT_MAPPINGS, read_tgh  # noqa: E402
from stroke_medians import read_medians  # noqa: E402

STROKES = ROOT / "data" / "strokes.dat"
# 通用规范汉字表: level 1 is numbers 1 to 3500, level 2 3501 to 6500, level 3 the rest.
LEVELS = {1: (1, 3500), 2: (3501, 6500), 3: (6501, 8105)}


def level_characters(level, medians):
    """The characters of a level of the 通用规范汉字表 that have medians, in
    the table's order."""
    numbers = read_tgh(bz2.decompress(DEFAULT_MAPPINGS.read_bytes()).decode("utf-8"))
    low, high = LEVELS[level]
    return [c for c, n in sorted(numbers.items(), key=lambda item: item[1]) if low <= n <= high and c in medians]


def _resample(points, spacing):
    """Points spaced `spacing` apart along the line, its ends kept."""
    if len(points) == 1:
        return [points[0]]
    out, carried = [points[0]], 0.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = math.hypot(bx - ax, by - ay)
        t = spacing - carried
        while t <= length:
            out.append((ax + (bx - ax) * t / length, ay + (by - ay) * t / length))
            t += spacing
        carried = length - (t - spacing)
    if out[-1] != points[-1]:
        out.append(points[-1])
    return out


def _wobble(points, rng, size):
    """Each point moved by noise smoothed along the stroke (a hand trembles
    slowly, not point by point)."""
    raw = [(rng.gauss(0, size), rng.gauss(0, size)) for _ in range(len(points) + 4)]
    out = []
    for i, (x, y) in enumerate(points):
        window = raw[i:i + 5]
        out.append((x + sum(w[0] for w in window) / 5, y + sum(w[1] for w in window) / 5))
    return out


def write(medians, rng, disorder=True):
    """One written character: its strokes, each a list of [x, y] (ints).
    Without disorder, the strokes keep their order and direction (the same
    random choices are drawn, so the shapes are the same)."""
    spacing = rng.uniform(10, 40)
    strokes = []
    for median in medians:
        line = _wobble(_resample(median, spacing), rng, rng.uniform(8, 20))
        cx = sum(p[0] for p in line) / len(line)
        cy = sum(p[1] for p in line) / len(line)
        scale = rng.uniform(0.85, 1.15)
        angle, shift = rng.uniform(0, 2 * math.pi), rng.uniform(0, 0.05 * 1024)
        dx, dy = shift * math.cos(angle), shift * math.sin(angle)
        strokes.append([(cx + (x - cx) * scale + dx, cy + (y - cy) * scale + dy) for x, y in line])

    size, aspect = rng.uniform(0.6, 1.0), rng.uniform(0.85, 1.15)
    turn, slant = math.radians(rng.uniform(-6, 6)), rng.uniform(-0.12, 0.12)
    cos, sin = math.cos(turn), math.sin(turn)

    def place(x, y):
        x, y = (x - 512) * size * aspect, (y - 512) * size / aspect
        x += slant * y
        return x * cos - y * sin, x * sin + y * cos

    strokes = [[place(x, y) for x, y in line] for line in strokes]
    xs = [p[0] for line in strokes for p in line]
    ys = [p[1] for line in strokes for p in line]
    # Anywhere in the square where the whole character fits (or centred).
    ox = rng.uniform(-min(xs), 1023 - max(xs)) if max(xs) - min(xs) < 1023 else 512 - (min(xs) + max(xs)) / 2
    oy = rng.uniform(-min(ys), 1023 - max(ys)) if max(ys) - min(ys) < 1023 else 512 - (min(ys) + max(ys)) / 2
    strokes = [[[round(x + ox), round(y + oy)] for x, y in line] for line in strokes]

    reversed_ = [rng.random() < 0.2 for _ in strokes]
    order = list(range(len(strokes)))
    kind = rng.random()
    if kind < 0.1:
        rng.shuffle(order)  # all strokes in any order
    elif kind < 0.45 and len(strokes) > 1:
        i = rng.randrange(len(strokes) - 1)  # two neighbours swapped
        order[i], order[i + 1] = order[i + 1], order[i]
    if not disorder:
        return strokes
    return [strokes[i][::-1] if reversed_[i] else strokes[i] for i in order]


def joined(strokes, rng, chance=0.7, reach=0.25 * 1024):
    """The strokes of a fast hand: each stroke whose start lies within `reach`
    of the last one's end is joined to it (the pen dragged between them) with
    probability `chance`, so that two, three or more strokes become one."""
    out = [list(strokes[0])]
    for line in strokes[1:]:
        a, b = out[-1][-1], line[0]
        if math.hypot(a[0] - b[0], a[1] - b[1]) < reach and rng.random() < chance:
            out[-1] = out[-1] + [list(p) for p in line]
        else:
            out.append(list(line))
    return out


def samples(characters, medians, seed, disorder=True):
    rng = random.Random(seed)
    return [(c, write(medians[c], rng, disorder)) for c in characters]


def recognise(rows, sets):
    """velkorin-rows --handwriting on the sets of strokes (run in data/, so
    that it reads the shipped files): one string of candidates a set."""
    with tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / "ink.jsonl"
        file.write_text("".join(json.dumps(s, separators=(",", ":")) + "\n" for s in sets), encoding="utf-8")
        done = subprocess.run([str(Path(rows).resolve()), "--handwriting", str(file)], cwd=ROOT / "data", capture_output=True,
                              text=True, encoding="utf-8", check=True)
    return done.stdout.split("\n")[:-1]


def figures(rows, written):
    """(top 1, top 10, seconds a character) over [(character, strokes)]."""
    start = time.monotonic()
    lines = recognise(rows, [s for _, s in written])
    seconds = (time.monotonic() - start) / max(1, len(written))
    assert len(lines) == len(written), (len(lines), len(written))
    top1 = sum(line[:1] == c for (c, _), line in zip(written, lines)) / len(written)
    top10 = sum(c in line[:10] for (c, _), line in zip(written, lines)) / len(written)
    return top1, top10, seconds, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rows")
    parser.add_argument("--level", type=int, default=2)
    parser.add_argument("--seed", type=int, default=2)
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--misses", action="store_true")
    parser.add_argument("--variants", action="store_true",
                        help="the level written in order, its strokes shuffled, reversed, and joined by a fast hand")
    args = parser.parse_args()
    medians = read_medians(STROKES)
    characters = level_characters(args.level, medians)
    if args.limit:
        characters = random.Random(args.seed).sample(characters, args.limit)
    if args.variants:
        rng = random.Random(args.seed)
        clean, fast = [], []
        for c in characters:
            clean.append((c, write(medians[c], rng, disorder=False)))
            fast.append((c, joined(clean[-1][1], rng)))
        shuffled = [(c, rng.sample(s, len(s))) for c, s in clean]
        backwards = [(c, [line[::-1] for line in s[::-1]]) for c, s in clean]
        for name, written in (("one by one in order", clean), ("shuffled", shuffled),
                              ("reversed (last stroke first, each from its other end)", backwards),
                              ("joined by a fast hand", fast)):
            top1, top10, _, _ = figures(args.rows, written)
            print(f"level {args.level}, seed {args.seed}, {name}: top 1 {top1:.2%}, top 10 {top10:.2%}")
        return
    written = samples(characters, medians, args.seed)
    top1, top10, seconds, lines = figures(args.rows, written)
    print(f"level {args.level}, seed {args.seed}: {len(written)} characters, top 1 {top1:.2%}, "
          f"top 10 {top10:.2%}, {seconds * 1000:.1f} ms a character (with loading)")
    if args.misses:
        for (c, _), line in zip(written, lines):
            if line[:1] != c:
                print(c, line)


if __name__ == "__main__":
    main()
