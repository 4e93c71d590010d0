"""Unit tests of the picture generator tools/make_strokes.py: the agreement
rule on medians of the outline data (outline_medians.json, taken from
hanzi-writer-data 2.0.1), and the file it writes."""

import json
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools"))
import make_strokes  # noqa: E402
import stroke_medians  # noqa: E402

MEDIANS = json.loads((HERE / "outline_medians.json").read_text(encoding="utf-8"))


class AgreementTest(unittest.TestCase):
    def test_characters_that_keep_their_picture(self):
        # The stroke table's codes; each case leans on one convention pair.
        cases = {
            "中": "2512",      # a short 竖 that the font writes like a 点
            "国": "25112141",
            "小": "234",       # 竖钩, and the side 点 and 撇
            "火": "4334",      # 点 and short 撇 of 火
            "米": "431234",
            "心": "4544",      # 卧钩 is a 折
            "子": "521",       # 弯钩 as 竖钩 (2)
            "之": "454",       # 平捺 (4) nearly flat
            "月": "3511",      # 竖撇 is a 撇
            "酉": "1253511",   # 竖撇, and 竖弯 written softly
            "必": "45434",
            "出": "52252",
            "我": "3121534",   # 斜钩 is a 折
        }
        for char, code in cases.items():
            with self.subTest(char=char):
                self.assertIsNone(make_strokes.disagreement(code, MEDIANS[char]))

    def test_stroke_readings_in_their_context(self):
        # (character, stroke number, digits the stroke may stand for)
        cases = [
            ("池", 6, "5"),      # 竖弯钩 whose corner and hook are round: turns through 165°
            ("视", 6, "5"),      # 横折 of 见 with a round corner
            ("揆", 6, "23"),     # short 撇 entered leftwards (short: 竖 or 撇)
            ("瓷", 2, "1"),      # 提 of 冫 with a head
            ("愿", 8, "25"),     # 竖钩 of a small 小 with jitter at its foot
            ("骛", 4, "25"),     # 弯钩 of 矛 turning back by 90°
            ("赘", 13, "35"),    # 丿 of 贝 flattening as it goes
            # and what stays: a 撇 curving from steep to flat is no 折, nor
            # is the 点 of 穴 that ends flat
            ("文", 3, "3"),
            ("窣", 5, "4"),
        ]
        for char, number, digits in cases:
            with self.subTest(char=char, stroke=number):
                self.assertEqual(make_strokes.stroke_digits(MEDIANS[char][number - 1]), digits)

    def test_repairs_and_orders_decided_by_hand(self):
        # 雌: the flat stroke drawn rightwards reads as the row's 横.
        data = {"strokes": ["M 0 0 Z"] * len(MEDIANS["雌"]), "medians": MEDIANS["雌"]}
        _, medians = make_strokes.repaired("雌", data)
        self.assertEqual(medians[4], MEDIANS["雌"][4][::-1])
        self.assertEqual(make_strokes.stroke_digits(medians[4]), "1")
        self.assertIsNone(make_strokes.disagreement("21211532411121", medians))
        # 翰: the outline data draws 习 习 before 人; the decided order follows the row.
        order, change, reason = make_strokes.arrangement("1225111234541541", MEDIANS["翰"], "翰")
        self.assertEqual([k + 1 for k in order], [1, 2, 3, 4, 5, 6, 7, 8, 12, 15, 11, 9, 10, 14, 16, 13])
        self.assertIsNone(reason)
        with self.assertRaises(make_strokes.InputError):
            make_strokes._decided_order("1-3,3", 4)

    def test_characters_that_are_withheld(self):
        cases = [
            # The outline data writes 冉 with the inner 一 before the second 丨.
            ("冉", "25211", ("order", "3↔4")),
            ("苒", "12225211", ("order", "6↔7")),
            # Order faults reported in the outline data's issue trackers.
            ("盖", "43112125221", ("order", "5↔6")),
            ("肠", "3511533", ("order", "5↔6")),
            ("翰", "1225111234541541", ("shape", "9,10,12,16")),
            # Its traditional form: 艹 in four strokes.
            ("華", "1221122112", ("count", "11/10")),
            # Changes of order in the table's code are caught.
            ("中", "2152", ("order", "2↔3")),
            ("我", "3121354", ("order", "5↔6")),
            ("必", "45443", ("shape", "4,5")),     # its 点 and 撇 swapped: short strokes, no re-ordering
            ("国", "25111241", ("order", "5↔6")),
            # A 横 where the outline has a 折, and where it has a 竖撇.
            ("子", "121", ("shape", "1")),
            ("月", "1511", ("shape", "1")),
        ]
        for char, code, reason in cases:
            with self.subTest(char=char, code=code):
                self.assertEqual(make_strokes.disagreement(code, MEDIANS[char]), reason)

    def test_pictures_drawn_in_the_rows_order(self):
        # (character, code, the outline strokes in the order drawn, or the reason withheld)
        cases = [
            ("冉", "25211", [0, 1, 3, 2, 4]),                 # the inner 一 after the second 丨
            ("盖", "43112125221", [0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10]),
            ("衮", "4134543534", [0, 1, 3, 2] + list(range(4, 10))),   # 八's 撇 before its 点
            # The digits allow the long right 丨 of 齐 before or after the first
            # 丨 of 韭; decided by hand: 齐 first.
            ("齑", "413432211121111", [0, 1, 2, 3, 4, 14] + list(range(5, 14))),
            # The font's 丷 where the row has 八: putting its right stroke first
            # would teach neither form, and a short stroke moved on the
            # strength of the short-stroke convention alone is no evidence.
            ("兌", "3425135", ("shape", "1,2")),
            ("冉", "52211", ("shape", "1,2,3,4")),           # no single change mends it
        ]
        for char, code, expected in cases:
            with self.subTest(char=char, code=code):
                order, _, reason = make_strokes.arrangement(code, MEDIANS[char], char)
                self.assertEqual(order if order is not None else reason, expected)

    def test_rearrangements_are_listed_smallest_first(self):
        changes = [change for _, _, change in make_strokes.rearrangements(4)]
        self.assertEqual(changes[:3], ["1↔2", "2↔3", "3↔4"])
        self.assertEqual(len(changes), len(set(changes)))
        orders = [tuple(order) for _, order, _ in make_strokes.rearrangements(4)]
        self.assertEqual(len(orders), len(set(orders)))
        self.assertIn(((2, 2), [2, 3, 0, 1], "1-2→3-4"), make_strokes.rearrangements(4))

    def test_stroke_classes_of_plain_strokes(self):
        # Medians in the outline data's coordinates (y up).
        cases = [
            ([[100, 500], [900, 500]], "1"),                     # 横
            ([[100, 200], [400, 400]], "1"),                     # 提
            ([[500, 800], [500, 100]], "2"),                     # 竖
            ([[700, 800], [200, 200]], "3"),                     # 撇
            ([[300, 800], [800, 200]], "4"),                     # 捺
            ([[200, 700], [800, 700], [800, 100]], "5"),         # 横折
            ([[500, 800], [500, 100], [380, 160]], "25"),        # 竖钩
        ]
        for median, digits in cases:
            with self.subTest(median=median):
                self.assertEqual(make_strokes.stroke_digits(median), digits)


class FileTest(unittest.TestCase):
    def test_outline_becomes_elements_with_y_down(self):
        elements = make_strokes.parse_outline("M 10 900 L 20.6 800 Q 30 700 40 -100 C 1 2 3 4 5 6 Z")
        self.assertEqual(elements, [(0, [(10, 0)]), (1, [(21, 100)]), (2, [(30, 200), (40, 1000)]),
                                    (3, [(1, 898), (3, 896), (5, 894)]), (4, [])])

    def test_bad_outlines_are_errors(self):
        for text in ("L 1 2 Z", "M 1 2 A 3 4 Z", "M 1", "M 1 2 x Z"):
            with self.subTest(text=text), self.assertRaises(make_strokes.InputError):
                make_strokes.parse_outline(text)

    def test_encoding(self):
        outline = [(0, [(100, 500)]), (1, [(90, 501)]), (4, [])]
        median = [(95, 480), (94, 520)]
        data = make_strokes.encode({0x4E00: [(outline, median)], 0x4E01: [(outline, median)] * 2},
                                   {0x4E01: [1]})
        stroke = bytes([3, 0, 200, 1, 0xE8, 7, 1, 19, 2, 4]) + bytes([2, 190, 1, 0xC0, 7, 1, 80])
        # After its strokes, each record counts its radical's strokes (none known for 一) and lists them.
        body = (struct.pack("<IB", 0x4E00, 1) + stroke + bytes([0])
                + struct.pack("<IB", 0x4E01, 2) + stroke * 2 + bytes([1, 1]))
        self.assertEqual(data, b"VKSTROKE" + struct.pack("<III", 3, 2, zlib.adler32(body)) + body)
        for radical in ([2], [1, 0], [0, 0]):
            with self.subTest(radical=radical), self.assertRaises(make_strokes.InputError):
                make_strokes.encode({0x4E01: [(outline, median)] * 2}, {0x4E01: radical})

    def test_indexed_encoding(self):
        outline = [(0, [(100, 500)]), (1, [(90, 501)]), (4, [])]
        median = [(95, 480), (94, 520)]
        pictures = {0x4E00: [(outline, median)], 0x4E01: [(outline, median)] * 2}
        data = make_strokes.encode_indexed(pictures, {0x4E01: [1]})
        stroke = bytes([3, 0, 200, 1, 0xE8, 7, 1, 19, 2, 4]) + bytes([2, 190, 1, 0xC0, 7, 1, 80])
        # The records without their code points, after an index of 22 bytes an entry.
        one, two = bytes([1]) + stroke + bytes([0]), bytes([2]) + stroke * 2 + bytes([1, 1])
        index = (struct.pack("<IIIIHHH", 0x4E00, 64, len(one), zlib.adler32(one), 1, 3, 2)
                 + struct.pack("<IIIIHHH", 0x4E01, 64 + len(one), len(two), zlib.adler32(two), 2, 6, 4))
        self.assertEqual(data, b"VKSTROKE" + struct.pack("<III", 4, 2, zlib.adler32(index)) + index + one + two)
        # The medians read back the same from either form.
        with tempfile.TemporaryDirectory() as folder:
            paths = [Path(folder) / "v4.dat", Path(folder) / "v3.dat"]
            paths[0].write_bytes(data)
            paths[1].write_bytes(make_strokes.encode(pictures, {0x4E01: [1]}))
            v4, v3 = (stroke_medians.read_medians(path) for path in paths)
            self.assertEqual(v4, v3)
            self.assertEqual(v4["丁"], [median, median])
            damaged = bytearray(data)
            damaged[70] ^= 1
            paths[0].write_bytes(bytes(damaged))
            with self.assertRaisesRegex(stroke_medians.MediansError, "record of U\\+4E00 does not match"):
                stroke_medians.read_medians(paths[0])

    def test_median_becomes_points_with_y_down(self):
        self.assertEqual(make_strokes.parse_median([[10, 900], [20.6, 800]]), [(10, 0), (21, 100)])
        with self.assertRaises(make_strokes.InputError):
            make_strokes.parse_median([])

    def test_second_table_adds_only_what_the_first_lacks(self):
        first = [("一", "1", "GB2312")]
        raw = "\ufeff<--1-->\r\n1 一\r\n11 𬣙\r\n<--/1-->".encode("utf-8")
        self.assertEqual(make_strokes.read_ext_table(raw, first), [("𬣙", "11", "other")])
        for bad in (raw[3:], "\ufeff11 ab".encode("utf-8")):
            with self.subTest(bad=bad), self.assertRaises(make_strokes.InputError):
                make_strokes.read_ext_table(bad, first)

    def test_table_characters_and_regions(self):
        raw = "<--1-->\r\n1 一\r\n<--/1-->\r\n<--2-->\r\n2 丂\r\n21 丄\r\n<--/2-->".encode("gbk")
        raw += b"\r\n5 \xfe\x59\r\n5 \xfe\x51\r\n4334433445 \xfe\x91"  # 龴, and two read as private-use characters
        self.assertEqual(make_strokes.read_table(raw),
                         [("一", "1", "GB2312"), ("丂", "2", "other"), ("丄", "21", "other"), ("龴", "5", "other"),
                          ("\ue816", "5", "other"), ("\ue855", "4334433445", "other")])


if __name__ == "__main__":
    unittest.main()
