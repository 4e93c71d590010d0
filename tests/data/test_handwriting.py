"""velkorin-rows --handwriting against the shipped pictures: its accuracy on
level 1 of the 通用规范汉字表 written with the faults of a real hand, a table
of cases that matter to a learner, and the files it refuses.

The recogniser was tuned on level 2 (seed 2); level 1 with its own seed is
held out for this test. The join charges were tuned on the first 1,000 of
level 1 written with joins; the joined sets held out from them are the rest
of level 1 and level 2. VELKORIN_ROWS names the program."""

import json
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import handwriting_samples as samples

ROWS = os.environ.get("VELKORIN_ROWS", "")
HELD_OUT_SEED = 1033


def run(*args, cwd=samples.ROOT / "data"):
    return subprocess.run([ROWS, *args], cwd=cwd, capture_output=True, text=True, encoding="utf-8", timeout=600)


@unittest.skipUnless(ROWS, "VELKORIN_ROWS does not name velkorin-rows")
class HandwritingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.medians = samples.read_medians(samples.STROKES)

    def test_held_out_level_1(self):
        characters = samples.level_characters(1, self.medians)
        self.assertGreaterEqual(len(characters), 3400)
        written = samples.samples(characters, self.medians, HELD_OUT_SEED)
        top1, top10, seconds, _ = samples.figures(ROWS, written)
        print(f"\nlevel 1 held out: {len(written)} characters, top 1 {top1:.2%}, top 10 {top10:.2%}, "
              f"{seconds * 1000:.1f} ms a character with loading")
        self.assertGreaterEqual(top1, 0.90)
        self.assertGreaterEqual(top10, 0.98)

    def test_joined_strokes_of_a_fast_hand(self):
        """A fast hand's joins (连笔): 2 to 13 strokes as one. The join charges
        were set on the first 1,000 of level 1 (the tuning set, also written
        stroke by stroke); the rest of level 1 and the first 1,000 of level 2
        are held out."""
        level_1 = samples.level_characters(1, self.medians)
        sets = (("level 1, first 1,000 (tuning)", level_1[:1000], 0.97, 0.99),
                ("level 1, the rest (held out)", level_1[1000:], 0.95, 0.985),
                ("level 2, first 1,000 (held out)", samples.level_characters(2, self.medians)[:1000], 0.95, 0.985))
        for name, characters, least1, least10 in sets:
            rng = samples.random.Random(41)
            clean, fast = [], []
            for c in characters:
                clean.append((c, samples.write(self.medians[c], rng, disorder=False)))
                fast.append((c, samples.joined(clean[-1][1], rng)))
            self.assertGreater(sum(len(s) for _, s in clean), sum(len(s) for _, s in fast) * 1.3)
            joined1, joined10, _, _ = samples.figures(ROWS, fast)
            print(f"\n{name}: joined top 1 {joined1:.2%}, top 10 {joined10:.2%}")
            with self.subTest(name=name):
                self.assertGreaterEqual(joined1, least1)
                self.assertGreaterEqual(joined10, least10)
            if characters is level_1[:1000]:
                top1, top10, _, _ = samples.figures(ROWS, clean)
                print(f"{name}: stroke by stroke top 1 {top1:.2%}, top 10 {top10:.2%}")
                self.assertGreaterEqual(top1, 0.98)

    def test_index_ranks_as_built(self):
        """The shipped index (data/recogniser.dat, read where the pictures lie)
        and the recogniser built from the pictures and shapes (a folder that
        has them without the index) give the same candidates, byte for byte:
        every level, as written, in order and joined."""
        rng = samples.random.Random(44)
        written = []
        for level in (1, 2, 3):
            characters = samples.level_characters(level, self.medians)
            for c in rng.sample(characters, min(150, len(characters))):
                written.append(samples.write(self.medians[c], rng))
                written.append(samples.joined(samples.write(self.medians[c], rng, disorder=False), rng))
        with tempfile.TemporaryDirectory() as folder:
            for name in ("strokes.dat", "shapes.dat"):
                os.symlink(samples.ROOT / "data" / name, Path(folder) / name)
            ink = Path(folder) / "ink.jsonl"
            ink.write_text("".join(json.dumps(s, separators=(",", ":")) + "\n" for s in written), encoding="utf-8")
            built = run("--handwriting", str(ink), cwd=folder)
            read = run("--handwriting", str(ink))
        self.assertEqual(built.returncode, 0, built.stderr)
        self.assertEqual(read.returncode, 0, read.stderr)
        self.assertEqual(len(read.stdout.splitlines()), len(written))
        self.assertEqual(read.stdout, built.stdout)

    def test_cases_that_matter(self):
        m = self.medians

        def reordered(character, order, reverse=()):
            strokes = m[character]
            return [strokes[i][::-1] if i in reverse else strokes[i] for i in order]

        def joined(character, first):
            """The strokes `first` and `first` + 1 written as one (连笔)."""
            strokes = [list(s) for s in m[character]]
            strokes[first:first + 2] = [strokes[first] + strokes[first + 1]]
            return strokes

        def runs(character, *cuts):
            """The strokes written as runs joined (连笔), cut before each stroke of `cuts`."""
            strokes, cuts = m[character], [0, *cuts, len(m[character])]
            return [[p for s in strokes[a:b] for p in s] for a, b in zip(cuts, cuts[1:])]

        def moved(character, scale, dx, dy):
            return [[[round(512 + (x - 512) * scale + dx), round(512 + (y - 512) * scale + dy)] for x, y in s]
                    for s in m[character]]

        # (what is written, the character, how far down the list it may come)
        cases = [
            (reordered("永", [4, 3, 2, 1, 0]), "永", 3),       # 永 backwards
            (reordered("永", [2, 0, 4, 1, 3], {0, 2}), "永", 3),  # any order, two strokes from their ends
            (joined("永", 3), "永", 3),                     # 永's last two strokes in one
            (joined("国", 1), "国", 3),
            (joined("十", 0), "十", 3),
            (runs("赢", 5, 11), "赢", 1),                   # 17 strokes as 3
            (runs("警", 7, 13), "警", 1),                   # 19 strokes as 3
            (runs("想", 4, 9), "想", 1),
            (runs("谢", 2, 7), "谢", 1),
            (moved("土", 0.7, -80, 40), "土", 1),
            (moved("士", 0.7, 60, -30), "士", 1),
            (reordered("一", [0], {0}), "一", 1),              # 一 from right to left
            ([[[900, 300], [880, 700]]], "丨", 3),            # a short slanted vertical
            (moved("日", 0.6, 0, 0), "日", 1),                 # tall and narrow
            (moved("曰", 0.6, 0, 0), "曰", 1),                 # low and wide
            (moved("未", 0.8, 30, 30), "未", 1),
            (moved("末", 0.8, 30, 30), "末", 1),
            (moved("人", 0.8, 0, 0), "人", 1),
            (moved("入", 0.8, 0, 0), "入", 1),
            (moved("大", 0.8, 0, 0), "大", 1),
            (moved("太", 0.8, 0, 0), "太", 1),
            (moved("犬", 0.8, 0, 0), "犬", 1),
            (moved("已", 0.8, 0, 0), "已", 1),
            (moved("己", 0.8, 0, 0), "己", 1),
            (moved("巳", 0.8, 0, 0), "巳", 1),
            (moved("川", 0.5, 200, 0), "川", 1),
            (moved("三", 0.5, 0, 200), "三", 1),
            # a square 口 as a hand writes it: the character before the frame 囗 and 彐
            ([[[250, 250], [250, 780]], [[250, 250], [770, 250], [770, 780]], [[250, 760], [770, 760]]], "口", 1),
            (moved("囗", 0.8, 0, 0), "囗", 1),                 # a form written as itself still comes first
            ([[[512, 150], [512, 400], [300, 850]], [[512, 400], [780, 850]]], "人", 1),  # before 亻 ⺈
        ]
        lines = samples.recognise(ROWS, [ink for ink, _, _ in cases])
        for (_, character, within), line in zip(cases, lines):
            with self.subTest(character=character):
                self.assertIn(character, line[:within])
                self.assertLessEqual(len(line), 10)

    def test_forms_of_the_file(self):
        one = [[[100, 500], [900, 500]]]
        with tempfile.TemporaryDirectory() as folder:
            file = Path(folder) / "ink.json"
            # Pretty-printed, JSON lines with blank lines between, no strokes, a byte order mark.
            for text, lines in ((json.dumps(one, indent=2), 1),
                                (json.dumps(one) + "\n\n" + json.dumps(one) + "\n", 2),
                                ("[]\n" + json.dumps(one), 2),
                                ("\ufeff" + json.dumps(one), 1)):
                with self.subTest(text=text):
                    file.write_text(text, encoding="utf-8")
                    done = run("--handwriting", str(file))
                    self.assertEqual(done.returncode, 0, done.stderr)
                    out = done.stdout.split("\n")[:-1]
                    self.assertEqual(len(out), lines)
                    self.assertEqual(out[-1][:1], "一")

    def test_refused_files(self):
        with tempfile.TemporaryDirectory() as folder:
            file = Path(folder) / "ink.json"
            many_strokes = json.dumps([[[1, 1]]] * 65)
            many_points = json.dumps([[[1, 1]] * 4097])
            cases = [
                ("[[[1, 2], [3, 4]]]\n[[[1, 2], [3, 4]],]", "expected '[' starting a stroke's list of points (line 2, byte 19)"),
                ("[[[1, 2], [3, 4]]", "the text ends where ',' or ']' after an item of a list of strokes should follow (line 1, byte 18)"),
                ("[[[1, 2, 3]]]", "expected ']' after a point's y (a point is [x, y]) (line 1, byte 8)"),
                ("[[[1, \"2\"]]]", "expected a number (line 1, byte 7)"),
                ("[[[1, 2048]]]", "a coordinate lies outside -1024 … 2047 (line 1, byte 7)"),
                ("\n  [[[-1025, 0]]]", "a coordinate lies outside -1024 … 2047 (line 2, byte 6)"),
                ("[[]]", "a stroke has no points (line 1, byte 2)"),
                ("{\"strokes\": []}", "expected '[' starting a character's list of strokes (line 1, byte 1)"),
                (many_strokes, "a character has more than 64 strokes (line 1, byte 1)"),
                (many_points, "a stroke has more than 4096 points (line 1, byte 2)"),
            ]
            for text, message in cases:
                with self.subTest(message=message):
                    file.write_text(text, encoding="utf-8")
                    done = run("--handwriting", str(file))
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stdout, "")
                    self.assertEqual(done.stderr,
                                     f'velkorin-rows: Handwriting file "{file}": {message}\n')

            missing = Path(folder) / "missing.json"
            done = run("--handwriting", str(missing))
            self.assertEqual(done.returncode, 2)
            self.assertIn(f'"{missing}"', done.stderr)
            for args in (["--handwriting"], ["--handwriting", str(file), "永"], ["-w", str(file), "--json"]):
                with self.subTest(args=args):
                    done = run(*args)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn("Try 'velkorin-rows --help'", done.stderr)
            done = run("--handwriting", folder)
            self.assertEqual(done.returncode, 2)
            self.assertIn(f'"{folder}"', done.stderr)

    def test_damaged_shapes(self):
        # A shapes.dat that cannot be read: said, status 2, nothing printed,
        # never candidates without the characters it gives.
        shapes = (samples.ROOT / "data" / "shapes.dat").read_bytes()
        changed = bytearray(shapes)
        changed[len(changed) // 2] ^= 0x55
        cases = [
            (b"", "is empty"),
            (b"shapes", "is not a picture file"),
            (shapes[:-7], "is damaged: its checksum does not match"),
            (bytes(changed), "is damaged: its checksum does not match"),
            (None, "Is a directory"),
        ]
        for data, reason in cases:
            with self.subTest(reason=reason), tempfile.TemporaryDirectory() as folder:
                os.symlink(samples.ROOT / "data" / "strokes.dat", Path(folder) / "strokes.dat")
                target = Path(folder) / "shapes.dat"
                if data is None:
                    target.mkdir()
                else:
                    target.write_bytes(data)
                ink = Path(folder) / "ink.json"
                ink.write_text("[[[100, 500], [900, 500]]]", encoding="utf-8")
                done = run("--handwriting", str(ink), cwd=folder)
                self.assertEqual(done.returncode, 2, done.stdout)
                self.assertEqual(done.stdout, "")
                self.assertTrue(done.stderr.startswith("velkorin-rows: "), done.stderr)
                self.assertIn(f'"{target}"', done.stderr)
                self.assertIn(reason, done.stderr)
                self.assertEqual(done.stderr.count("\n"), 1, done.stderr)

    def test_without_pictures(self):
        # No strokes.dat where the program looks: it says so, and prints nothing.
        with tempfile.TemporaryDirectory() as folder:
            file = Path(folder) / "ink.json"
            file.write_text("[[[1, 2]]]", encoding="utf-8")
            done = run("--handwriting", str(file), cwd=folder)
            if done.returncode == 0:
                self.skipTest("an installed strokes.dat is found")
            self.assertEqual(done.returncode, 2)
            self.assertIn("strokes.dat", done.stderr)
            self.assertEqual(done.stdout, "")


if __name__ == "__main__":
    unittest.main()
