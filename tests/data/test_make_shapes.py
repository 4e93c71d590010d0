"""Unit tests of the shapes generator tools/make_shapes.py on small made-up
pictures: where a component's strokes are taken from, where they are put,
how an enclosure's strokes are told apart, and which shapes are left out;
and the decompositions written by hand against the shipped stroke tables."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import make_facts  # noqa: E402
import make_shapes  # noqa: E402


def line(x0, y0, x1, y1):
    return [(x0, y0), (x1, y1)]


# 氵 narrow on the left of 河, 可 beside it; 女 a character of its own; 囗
# closing last around 玉 in 国; 辶 written last under 文 in 这.
PICTURES = {
    "河": [line(150, 200, 200, 250), line(140, 400, 190, 450), line(130, 700, 250, 600),
           line(350, 200, 880, 200), line(450, 350, 600, 350), line(450, 350, 450, 550),
           line(450, 550, 600, 550), line(750, 200, 750, 850)],
    "女": [line(500, 100, 300, 800), line(300, 300, 800, 800), line(150, 450, 850, 450)],
    "国": [line(150, 150, 150, 850), line(150, 150, 850, 850), line(300, 300, 700, 300),
           line(300, 500, 700, 500), line(500, 300, 500, 700), line(300, 700, 700, 700),
           line(600, 600, 650, 650), line(150, 850, 850, 850)],
}
ROWS = {"河": "44112512", "女": "531", "国": "25112141", "氵": "441", "可": "12512", "囗": "251",
        "玉": "11214", "汝": "441531", "图": "25354441", "冬": "35444"}
DECOMPOSITIONS = {"河": ("a", ["氵", "可"]), "汝": ("a", ["氵", "女"]), "国": ("s", ["囗", "玉"]),
                  "图": ("s", ["囗", "冬"]), "冬": ("d", ["夂", "⺀"])}


def composer(**outlines):
    return make_shapes.Composer(ROWS, PICTURES, outlines, DECOMPOSITIONS, outlines)


def box(medians):
    return make_shapes._box(medians)


class CompositionTest(unittest.TestCase):
    def test_side_form_keeps_its_place_and_the_other_part_takes_the_rest(self):
        shape = composer().compose("汝", set())
        self.assertEqual(len(shape), len(ROWS["汝"]))
        water, woman = shape[:3], shape[3:]
        # 氵 as 河 draws it, at its height there, narrow, and 女 in the band beside it.
        self.assertEqual([[y for _, y in m] for m in water], [[y for _, y in m] for m in PICTURES["河"][:3]])
        self.assertLess(box(water)[2], box(woman)[0])
        self.assertGreater(box(woman)[2] - box(woman)[0], 2 * (box(water)[2] - box(water)[0]))

    def test_a_held_out_character_is_no_donor_of_its_own_parts(self):
        c = composer()
        self.assertIsNotNone(c.compose("汝", set()))
        self.assertIsNone(c.compose("汝", {"河"}), "氵 has no other picture to come from")

    def test_enclosure_closing_last_leaves_its_room_to_the_inner_part(self):
        # 冬's strokes come from the outline data (夂 ⺀ have none of their own).
        winter = [line(400, 100, 200, 500), line(300, 250, 700, 250), line(400, 250, 800, 600),
                  line(450, 650, 500, 700), line(450, 800, 500, 850)]
        shape = composer(冬=winter).compose("图", set())
        self.assertEqual(len(shape), 8)
        # The enclosure is 国's first two and last stroke, the inner part fits
        # within the room 玉 takes there.
        self.assertEqual([shape[0], shape[1], shape[2]],
                         [PICTURES["国"][0], PICTURES["国"][1], PICTURES["国"][7]])
        x0, y0, x1, y1 = box(shape[3:])
        self.assertEqual((x0, y0, x1, y1), box(PICTURES["国"][2:7]))

    def test_outer_strokes_found_by_the_enclosure_row(self):
        c = composer()
        # 囗 closes last, though 国's first three digits are 囗's too.
        self.assertEqual(c._outer_strokes("25112141", "囗", 3, "s"), [0, 1, 7])
        self.assertEqual(c._outer_strokes("25112141", "囗", 3, "st"), [0, 1, 2])
        c.rows = dict(ROWS, 辶="454", 走="1212134", 匚="15")
        self.assertEqual(c._outer_strokes("4134454", "辶", 3, "sbl"), [4, 5, 6])       # 这: 辶 last
        self.assertEqual(c._outer_strokes("1212134515", "走", 7, "sbl"), list(range(7)))  # 起: 走 first
        self.assertEqual(c._outer_strokes("1345", "匚", 2, "sl"), [0, 3])              # 区: 一 乂 乚
        self.assertEqual(c._outer_strokes("4134454", "夂", 3), [0, 1, 2])              # no row: the first strokes
        self.assertIsNone(c._outer_strokes("1111", "囗", 3, "s"))

    def test_count_of_an_intermediate_form_inferred_from_the_pictures(self):
        decompositions = dict(DECOMPOSITIONS, 河=("a", ["氵", "99999"]))
        c = make_shapes.Composer(ROWS, PICTURES, {}, decompositions, {})
        self.assertEqual(c.count("99999"), 5)


class BuildTest(unittest.TestCase):
    def test_only_shapes_with_the_rows_stroke_count_are_kept(self):
        table = [("汝", "441531", "other"), ("汢", "4412", "other")] + [
            (c, ROWS[c], "GB2312") for c in ("河", "女", "氵", "可")]
        decompositions = dict(DECOMPOSITIONS, 汢=("a", ["氵", "女"]))
        pictures = {ord(c): [([(0, m[0])], m) for m in ms] for c, ms in PICTURES.items()}
        shapes, left_out, _, sources = make_shapes.build(table, {}, pictures, [], decompositions, {"汝", "汢", "河"})
        self.assertEqual(sorted(shapes), [ord("汝")])
        self.assertEqual(left_out, [("汢", "6 strokes composed, the row has 4")])
        self.assertEqual(sources, {"outline": 0, "composed": 1})

    def test_traditional_decomposition_with_simplified_side_forms(self):
        variants = make_facts.traditional_variants(
            "# comment\nU+2C613\tkTraditionalVariant\tU+7D03\nU+7D03\tkSimplifiedVariant\tU+2C613\n")
        self.assertEqual(variants, {"\U0002C613": ["紃"]})
        borrowed = make_facts.borrowed_decompositions({"紃": ("a", ["糹", "川"])}, variants,
                                                       ["\U0002C613", "川"])
        self.assertEqual(borrowed, {"\U0002C613": ("a", ["纟", "川"])})

    def test_written_file_reads_back_as_the_pictures_form(self):
        data = make_shapes.encode({ord("汝"): PICTURES["河"][:3]})
        self.assertEqual(data[:8], b"VKSTROKE")
        # One record: code point, 3 strokes, each a single move and a 2-point median, no radical.
        self.assertEqual(data[20:25], ord("汝").to_bytes(4, "little") + bytes([3]))
        self.assertEqual(data[-1], 0)


class HandDecompositionTest(unittest.TestCase):
    """The table written by hand, checked against the shipped stroke tables:
    each entry's parts add up to the row of the character (or, for a form of
    the list, to what the rows of characters holding it leave for it)."""

    @classmethod
    def setUpClass(cls):
        table = make_shapes.read_tables(make_shapes.make_strokes.DEFAULT_TABLE,
                                        make_shapes.make_strokes.DEFAULT_EXT_TABLE)
        cls.rows = {char: code for char, code, _ in table}

    def count(self, part, rows):
        hand = make_facts.HAND_DECOMPOSITIONS
        if part in rows:
            return len(rows[part])
        self.assertIn(part, hand, f"{part} has neither a row nor a hand decomposition")
        return sum(self.count(p, rows) for p in hand[part][1])

    def test_parts_add_up_to_the_rows(self):
        n = lambda char: len(self.rows[char])  # noqa: E731
        # The list's forms, by the characters that hold them: 熯 (𦰩),
        # 璺 (its top over 冖 and 玉), 骞 (its top over 马).
        forms = {"37060": n("熯") - n("火"), "99846": n("璺") - n("冖") - n("玉"), "37199": n("骞") - n("马")}
        rows = dict(self.rows, **{form: "x" * count for form, count in forms.items()})
        for char, (_, parts) in make_facts.HAND_DECOMPOSITIONS.items():
            if char in rows:
                with self.subTest(char=char):
                    self.assertEqual(sum(self.count(p, rows) for p in parts), len(rows[char]), parts)
        # 暵 and 亹 keep the list's layout (日 beside 𦰩; 亠 over 舋, 舋 the
        # top over 冖 and 且) with the forms as counted from other characters.
        self.assertEqual(forms["37060"], n("暵") - n("日"))
        self.assertEqual(forms["99846"], n("亹") - n("亠") - n("冖") - n("且"))
        self.assertLessEqual(set("慭𪨶鿎䗛㘎𫄸𬸣㰀鿍"), set(make_facts.HAND_DECOMPOSITIONS))

    def test_every_entry_has_a_layout_the_composer_draws(self):
        c = make_shapes.Composer(self.rows, {}, {}, make_facts.HAND_DECOMPOSITIONS, {})
        for char in make_facts.HAND_DECOMPOSITIONS:
            with self.subTest(char=char):
                self.assertIsNotNone(c.layout(char))


if __name__ == "__main__":
    unittest.main()
