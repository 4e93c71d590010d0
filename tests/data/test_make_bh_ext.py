"""Unit tests of tools/make_bh_ext.py, the second stroke table: the mainland
stroke count from a character's neighbours in the 通用规范汉字表, the codes it
prefers, and the shipped table against its neighbours."""

import bz2
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(ROOT / "tools"))
import data_inputs  # noqa: E402
import make_bh  # noqa: E402
import make_bh_ext  # noqa: E402
import make_facts  # noqa: E402


def inputs(unihan, mainland=None, taiwan=None):
    return make_bh.Inputs({}, {}, mainland or {}, taiwan or {}, unihan)


class NeighbourTest(unittest.TestCase):
    # Numbers 3499-3502 straddle the end of level 1: a level's neighbours only.
    TGH = {"甲": 3498, "乙": 3499, "丙": 3500, "丁": 3501, "戊": 3502, "己": 3503}
    TABLE = {"甲": "1234567", "丙": "12345678", "丁": "12", "己": "123"}

    def test_bounds_stay_within_a_level(self):
        bounds = make_bh_ext.neighbour_counts(self.TGH, self.TABLE)
        self.assertEqual(bounds["乙"], (7, 8))
        self.assertEqual(bounds["戊"], (2, 3))
        self.assertEqual(bounds["丙"], (7, None))      # the last of level 1
        self.assertEqual(bounds["丁"], (None, 3))      # the first of level 2

    def test_neighbours_of_one_count_overrule_unihan(self):
        # 䢺: 出 + 阝 between two 7s; Unihan counts 8 (阝 as three strokes).
        found = make_bh_ext.choose("䢺", inputs({"䢺": 8}, {"䢺": ["5225252"]}, {"䢺": ["25252552"]}),
                                   {}, {}, {}, (7, 7))
        self.assertEqual(found, ("5225252", "rime mainland", ""))

    def test_unihan_counts_between_differing_neighbours(self):
        taiwan = {"字": ["1234567", "12345678"]}
        self.assertEqual(make_bh_ext.choose("字", inputs({"字": 8}, taiwan=taiwan), {}, {}, {}, (7, 9))[0],
                         "12345678")
        code, _, reason = make_bh_ext.choose("字", inputs({"字": 10}, taiwan=taiwan), {}, {}, {}, (7, 9))
        self.assertIsNone(code)
        self.assertIn("outside its neighbours' 7-9", reason)

    def test_taiwan_grass_radical_rewritten(self):
        # 𦭜: the Taiwan block's 十 十 for 艹 makes one stroke too many.
        found = make_bh_ext.choose("𦭜", inputs({"𦭜": 9}, taiwan={"𦭜": ["121225134"]}), {}, {}, {}, (8, 8))
        self.assertEqual(found[0], "12225134")

    def test_hand_code_must_have_the_count(self):
        char, (code, _) = next(iter(make_bh_ext.HAND_CODES.items()))
        n = len(code)
        self.assertEqual(make_bh_ext.choose(char, inputs({}), {}, {}, {}, (n, n))[:2], (code, "hand decision"))
        with self.assertRaises(data_inputs.InputError):
            make_bh_ext.choose(char, inputs({}), {}, {}, {}, (n + 1, n + 1))


MAPPINGS = make_bh.DEFAULT_MAPPINGS


@unittest.skipUnless(MAPPINGS.is_file(), "Unihan is not installed")
class ShippedRowsTest(unittest.TestCase):
    def test_every_row_lies_between_its_neighbours(self):
        tgh = make_bh.read_tgh(bz2.decompress(MAPPINGS.read_bytes()).decode("utf-8"))
        table = {char: code for char, code, _ in data_inputs.read_tables(ROOT / "data/BH.dat")}
        ext = data_inputs.read_tables(ROOT / "data/BH.dat", ROOT / "data/BH-ext.dat")[len(table):]
        bounds = make_bh_ext.neighbour_counts(tgh, table)
        outside = [(char, code, bounds[char]) for char, code, _ in ext
                   if (bounds[char][0] or 0) > len(code) or len(code) > (bounds[char][1] or 99)]
        self.assertEqual(outside, [])
        self.assertEqual(dict((c, code) for c, code, _ in ext)["𫚖"][:6], "212135")

    # Components whose Taiwan form differs from the mainland form in its
    # strokes but not in their number: (component, Taiwan code, mainland code).
    TAIWAN_PARTS = [("羽", "544544", "541541"), ("户", "3513", "4513"), ("扁", "351325122", "451325122"),
                    ("翏", "54454434333", "54154134333")]

    @unittest.skipUnless(make_facts.DEFAULT_DECOMPOSITIONS.is_file(), "hanzi is not installed")
    def test_components_are_written_the_mainland_way(self):
        table = {char: code for char, code, _ in data_inputs.read_tables(ROOT / "data/BH.dat")}
        ext = data_inputs.read_tables(ROOT / "data/BH.dat", ROOT / "data/BH-ext.dat")[len(table):]
        for part, _, mainland in self.TAIWAN_PARTS:
            self.assertEqual(table[part], mainland, f"BH.dat's own {part}")
        decompositions = make_facts.read_decompositions(make_facts.DEFAULT_DECOMPOSITIONS.read_text("utf-8"))
        cut = make_facts.Components(decompositions, dict(table, **{c: code for c, code, _ in ext}))
        taiwan = {(part, code) for part, code, _ in self.TAIWAN_PARTS}
        found = []

        def walk(comp, digits, char, depth):
            for child, _, piece in (cut.cut(comp, digits) if depth < 8 else None) or []:
                if (child, piece) in taiwan:
                    found.append((char, child, piece))
                walk(child, piece, char, depth + 1)

        for char, code, _ in ext:
            walk(char, code, char, 0)
        self.assertEqual(found, [])
        rows = {c: code for c, code, _ in ext}
        self.assertEqual((rows["𪤗"], rows["𡎚"]), ("12154154134333", "121451325122"))


if __name__ == "__main__":
    unittest.main()
