"""Unit tests of the stroke-name rules of tools/make_facts.py that work on a
character's components by their place (hanzi's decomposition list) and that
check a name against the stroke's picture (its median)."""

import collections
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import make_facts  # noqa: E402
from data_inputs import InputError  # noqa: E402

# A few lines as the decomposition list writes them (lib/data/cjk-decomp.txt.js),
# one intermediate component (10001, 口 over 一) among them.
DECOMPOSITIONS = make_facts.read_decompositions("module.exports = `" + "\n".join([
    "好:a(女,子)", "杏:d(木,口)", "林:ra(木)", "品:r3tr(口)", "病:stl(疒,丙)",
    "这:sbl(辶,文)", "起:sbl(走,己)", "国:s(囗,玉)", "杜:a(木,土)", "材:a(木,才)",
    "李:d(木,子)", "查:d(木,旦)", "杆:a(木,干)", "呆:d(口,木)", "𠮷:a(10001,口)", "10001:d(口,一)",
    "如:a(女,口)", "茹:d(艹,如)", "妈:a(女,马)",
]) + "`;")
ROWS = {"女": "531", "子": "521", "木": "1234", "口": "251", "疒": "41341", "丙": "12534", "辶": "454",
        "文": "4134", "走": "2121134", "己": "515", "囗": "251", "玉": "11214", "土": "121", "才": "123",
        "旦": "25111", "干": "112", "一": "1", "艹": "122", "马": "551"}
CODES = {"好": "531521", "杏": "1234251", "林": "12341234", "品": "251251251", "病": "4134112534",
         "这": "4134454", "起": "2121134515", "国": "25111214", "杜": "1234121", "材": "1234123",
         "李": "1234521", "查": "123425111", "杆": "1234112", "呆": "2511234", "𠮷": "2511251",
         "如": "531251", "茹": "122531251", "妈": "531551"}


def components():
    return make_facts.Components(DECOMPOSITIONS, dict(ROWS, **CODES))


class DecompositionTest(unittest.TestCase):
    def test_reads_the_list_and_refuses_a_damaged_line(self):
        self.assertEqual(DECOMPOSITIONS["好"], ("a", ["女", "子"]))
        self.assertEqual(DECOMPOSITIONS["10001"], ("d", ["口", "一"]))
        # The list's two lines with a stray character after the parenthesis.
        stray = make_facts.read_decompositions("`42476:d(一,吅,25180)亅\n亅:me(亅)亅`")
        self.assertEqual(stray["42476"], ("d", ["一", "吅", "25180"]))
        with self.assertRaisesRegex(InputError, "line 2 is not a decomposition"):
            make_facts.read_decompositions("`好:a(女,子)\n好 a(女,子)`")
        with self.assertRaisesRegex(InputError, "no decomposition list"):
            make_facts.read_decompositions("module.exports = 1;")

    def test_cuts_a_row_into_its_components_in_writing_order(self):
        cases = [
            ("好", [("女", "L", "531"), ("子", "R", "521")]),
            ("杏", [("木", "T", "1234"), ("口", "B", "251")]),
            ("林", [("木", "L", "1234"), ("木", "R", "1234")]),
            ("品", [("口", "T", "251"), ("口", "BL", "251"), ("口", "BR", "251")]),
            ("病", [("疒", "stl-out", "41341"), ("丙", "stl-in", "12534")]),
            # 辶 is written last, 走 first: the cut whose pieces are the rows.
            ("这", [("文", "sbl-in", "4134"), ("辶", "sbl-out", "454")]),
            ("起", [("走", "sbl-out", "2121134"), ("己", "sbl-in", "515")]),
            # An intermediate component counts the strokes of its own.
            ("𠮷", [("10001", "L", "2511"), ("口", "R", "251")]),
            # 囗 closes after 玉: its strokes are not written together.
            ("国", None),
        ]
        cut = components()
        for char, expected in cases:
            with self.subTest(char=char):
                self.assertEqual(cut.cut(char, CODES[char]), expected)
        self.assertIsNone(cut.cut("好", "53152"), "a row of another length is not cut")
        self.assertIsNone(cut.cut("亻", "32"), "a component without a decomposition")


class NamesByPlaceTest(unittest.TestCase):
    # Characters cnchar names: 木 on the left ends in 点, on top in 捺.
    NAMED = [
        ("林", CODES["林"], "横 竖 撇 点 横 竖 撇 捺".split()),
        ("杜", CODES["杜"], "横 竖 撇 点 横 竖 横".split()),
        ("材", CODES["材"], "横 竖 撇 点 横 竖钩 撇".split()),
        ("杏", CODES["杏"], "横 竖 撇 捺 竖 横折 横".split()),
        ("李", CODES["李"], "横 竖 撇 捺 横撇 竖钩 横".split()),
        ("查", CODES["查"], "横 竖 撇 捺 竖 横折 横 横 横".split()),
    ]

    def test_a_component_is_named_as_in_its_place(self):
        cut = components()
        places = make_facts.learn_places(self.NAMED, cut, 2, 1.0)
        self.assertEqual(places[("木", "1234", ("L",))], "横 竖 撇 点".split())
        self.assertEqual(places[("木", "1234", ("T",))], "横 竖 撇 捺".split())
        self.assertNotIn(("木", "1234", ()), places, "木 anywhere is named two ways")
        # 干 is named by no character: 杆 is left unnamed, not half named.
        self.assertIsNone(make_facts.names_from_places("杆", CODES["杆"], places, cut))
        places[("干", "112", ("R",))] = "横 横 竖".split()
        self.assertEqual(make_facts.names_from_places("杆", CODES["杆"], places, cut),
                         "横 竖 撇 点 横 横 竖".split())
        # 木 at the bottom was never seen: no rule names 呆.
        self.assertIsNone(make_facts.names_from_places("呆", CODES["呆"], places, cut))

    def test_support_and_share(self):
        cut = components()
        one_top = [x for x in self.NAMED if x[0] != "李" and x[0] != "查"]
        self.assertNotIn(("木", "1234", ("T",)), make_facts.learn_places(one_top, cut, 2, 1.0),
                         "a place held by one character only is not sure")
        slip = self.NAMED + [("杏", CODES["杏"], "横 竖 撇 点 竖 横折 横".split())]
        self.assertNotIn(("木", "1234", ("T",)), make_facts.learn_places(slip, cut, 2, 1.0))
        self.assertIn(("木", "1234", ("T",)), make_facts.learn_places(slip, cut, 3, 0.75))

    def test_hand_places_name_and_mend(self):
        cut = components()
        # 女 on the left ends in 提 wherever it stands: 如 on its own and under 艹.
        horse = {("马", "551", ("R",)): ["横折", "竖折折钩", "横"]}
        self.assertEqual(make_facts.names_from_places("妈", CODES["妈"], horse, cut),
                         "撇点 撇 提 横折 竖折折钩 横".split())
        slip = "横 竖 竖 撇点 撇 横 竖 横折 横".split()
        self.assertEqual(make_facts.with_hand_places("茹", CODES["茹"], slip, cut),
                         "横 竖 竖 撇点 撇 提 竖 横折 横".split())
        self.assertEqual(make_facts.with_hand_places("杏", CODES["杏"], self.NAMED[3][2], cut), self.NAMED[3][2])

    def test_the_last_way(self):
        cut = components()
        named = self.NAMED + [("呆", CODES["呆"], "竖 横折 横 横 竖 撇 捺".split())]
        counts = make_facts.place_counts(named, cut)
        # One character alike is enough (木 at the bottom, from 呆 alone); a
        # 点 or 捺 that 3 of 4 write alike is taken, another difference is not.
        closing = make_facts.learn_closing_places(counts)
        self.assertEqual(closing[("木", "1234", ("B",))], "横 竖 撇 捺".split())
        self.assertNotIn(("木", "1234", ()), make_facts.learn_places(named, cut, 2, 1.0, counts))
        extra = collections.Counter({("横", "竖", "撇", "点"): 3, ("横", "竖", "撇", "捺"): 1})
        self.assertEqual(make_facts.learn_closing_places({("x", "1234", ()): extra})[("x", "1234", ())],
                         "横 竖 撇 点".split())
        extra[("横", "竖钩", "撇", "点")] = 1
        self.assertEqual(make_facts.learn_closing_places({("x", "1234", ()): extra}), {})
        # On a left side a 捺 is a 点: 木 known only on top names 杜's left 木 so.
        top = {("木", "1234", ("T",)): "横 竖 撇 捺".split(), ("木", "1234", ()): "横 竖 撇 捺".split(),
               ("土", "121", ("R",)): "横 竖 横".split()}
        self.assertEqual(make_facts.names_from_places("杜", CODES["杜"], top, cut, left_dots=True),
                         "横 竖 撇 点 横 竖 横".split())
        self.assertEqual(make_facts.names_from_places("杜", CODES["杜"], top, cut),
                         "横 竖 撇 捺 横 竖 横".split())
        # The character itself takes the names cnchar gives it as a part of others.
        self.assertEqual(make_facts.names_from_places("木", "1234", top, cut, left_dots=True),
                         "横 竖 撇 捺".split())
        self.assertIsNone(make_facts.names_from_places("木", "1234", top, cut))


class PictureTest(unittest.TestCase):
    # Medians of hanzi-writer-data 2.0.1 (y up): 虎's foot drawn as 几, with
    # its 横; 儿's 竖弯钩; 鳥's ㇆ from the foot of its 竖; 匹's 儿, hooked.
    TIGER_FOOT = [[477, 244], [520, 266], [592, 289], [612, 287], [621, 280], [625, 272], [604, 189], [599, 144],
                  [598, 109], [606, 66], [623, 38], [653, 14], [714, -11], [780, -16], [836, -2], [874, 23],
                  [886, 161]]
    ER = [[535, 738], [564, 719], [598, 671], [580, 233], [590, 142], [613, 93], [659, 65], [704, 53], [744, 51],
          [839, 55], [905, 80], [917, 89], [922, 130], [925, 264]]
    BIRD = [[366, 334], [364, 315], [376, 289], [571, 331], [706, 348], [811, 348], [844, 324], [850, 309],
            [824, 154], [808, 82], [784, 20], [754, -10], [706, 12], [641, 54]]
    PI = [[587, 691], [616, 670], [628, 645], [616, 583], [608, 442], [617, 373], [634, 348], [657, 335],
          [713, 323], [774, 321], [839, 334], [848, 341], [849, 356], [844, 483]]

    def test_name_against_picture(self):
        tiger, er, bird, pi = self.TIGER_FOOT, self.ER, self.BIRD, self.PI
        cases = [
            (tiger, "横折弯钩", None), (tiger, "竖弯钩", "starts"),
            (er, "竖弯钩", None), (er, "横折弯钩", "starts"),
            (bird, "横折钩", None), (bird, "竖折折钩", "starts"),
            # A 竖弯 ends rightwards; 匹's picture turns up into a hook.
            (pi, "竖弯钩", None), (pi, "竖弯", "ends"),
            # Plain strokes are the row's business, and 弯钩 斜钩 卧钩 are not read.
            (er, "竖", None), (bird, "斜钩", None),
        ]
        for median, name, expected in cases:
            with self.subTest(name=name, median=median[:1]):
                found = make_facts.picture_disagreement(name, median)
                if expected is None:
                    self.assertIsNone(found)
                else:
                    self.assertTrue(found and found.startswith(expected), found)


if __name__ == "__main__":
    unittest.main()
