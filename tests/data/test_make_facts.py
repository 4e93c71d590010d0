"""Unit tests of the facts generator tools/make_facts.py: readings and their
order, radicals, the naming of strokes from cnchar-order's letters and from
medians (outline_medians.json, from hanzi-writer-data 2.0.1), and the file."""

import json
import struct
import sys
import unittest
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools"))
import make_facts  # noqa: E402

MEDIANS = json.loads((HERE / "outline_medians.json").read_text(encoding="utf-8"))


def fields(**values):
    out = {f: {} for f in ("kTGHZ2013", "kXHC1983", "kHanyuPinyin", "kMandarin", "kHanyuPinlu")}
    for field, value in values.items():
        out[field]["字"] = value
    return out


class ReadingTest(unittest.TestCase):
    def test_sources_and_order(self):
        cases = [
            # Unihan's lines for 中 行 了 长: the dictionary of 2013 first, most common first.
            (fields(kTGHZ2013="480.020:zhōng 481.040:zhòng", kHanyuPinlu="zhōng(4875) zhòng(66)",
                    kMandarin="zhōng", kXHC1983="1494.100:zhōng"), (["zhōng", "zhòng"], "kTGHZ2013")),
            (fields(kTGHZ2013="131.140:háng 136.100:héng 408.120:xíng", kHanyuPinlu="xíng(2943) háng(218)",
                    kMandarin="xíng"), (["xíng", "háng", "héng"], "kTGHZ2013")),
            (fields(kTGHZ2013="212.080:le 223.010,223.020:liǎo", kHanyuPinlu="le(30101) liǎo(654) liào(19)",
                    kMandarin="le"), (["le", "liǎo"], "kTGHZ2013")),
            (fields(kTGHZ2013="038.110:cháng 466.110:zhǎng", kHanyuPinlu="zhǎng(1879) cháng(1179)",
                    kMandarin="zhǎng"), (["zhǎng", "cháng"], "kTGHZ2013")),
            # Without counts the customary reading leads; later sources fill in.
            (fields(kXHC1983="0442.080:háng 1290.030:xíng", kMandarin="xíng"), (["xíng", "háng"], "kXHC1983")),
            (fields(kHanyuPinyin="10019.020:tiàn 10020.010:qiū,qiù"), (["tiàn", "qiū", "qiù"], "kHanyuPinyin")),
            (fields(kMandarin="ā"), (["ā"], "kMandarin")),
            (fields(), ([], None)),
        ]
        for unihan, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(make_facts.pinyin("字", unihan), expected)
        self.assertEqual(make_facts.pinyin("〇", fields()), (["líng"], "hand"))

    def test_common_order_second_source_and_hand_decisions(self):
        # 长: pinyin-pro's order wins over kHanyuPinlu's counts.
        unihan = fields(kTGHZ2013="038.110:cháng 466.110:zhǎng", kHanyuPinlu="zhǎng(1879) cháng(1179)")
        self.assertEqual(make_facts.pinyin("字", unihan, {"字": ["cháng", "zhǎng"]})[0], ["cháng", "zhǎng"])
        # 王: kXHC1983's wàng joins kTGHZ2013's wáng, after it, even where
        # pinyin-pro would rank it first (the 2013 list drops some readings on purpose).
        unihan = fields(kTGHZ2013="380.080:wáng", kXHC1983="1187.040:wáng 1190.010:wàng")
        self.assertEqual(make_facts.pinyin("字", unihan, {"字": ["wàng", "wáng"]})[0], ["wáng", "wàng"])
        # Nor where pinyin-pro lacks the reading (了 liào, which the 2013 list gives to 瞭).
        self.assertEqual(make_facts.pinyin("字", unihan, {"字": ["wáng"]})[0], ["wáng"])
        # kXHC1983 adds nothing to a character that kTGHZ2013 does not read.
        unihan = fields(kXHC1983="1187.040:wáng 1190.010:wàng")
        self.assertEqual(make_facts.pinyin("字", unihan, {})[0], ["wáng", "wàng"])
        # A hand decision puts its reading first whatever the sources say.
        char, (reading, _) = next(iter(make_facts.FIRST_READINGS.items()))
        unihan = {f: {} for f in fields()}
        unihan["kTGHZ2013"][char] = "1.1:zzz 2.2:" + reading
        self.assertEqual(make_facts.pinyin(char, unihan, {char: ["zzz", reading]})[0], [reading, "zzz"])

    def test_pinyin_pro_table(self):
        text = ('var a={"sì shì":["似"],"wáng wàng":["王","𬀩"],"bù":["不","布"],"不":["的"],'
                '"le liǎo":["了"],"x":["ab"]};')
        self.assertEqual(make_facts.read_pinyin_pro(text),
                         {"似": ["sì", "shì"], "王": ["wáng", "wàng"], "𬀩": ["wáng", "wàng"], "不": ["bù"],
                          "布": ["bù"], "了": ["le", "liǎo"]})
        with self.assertRaises(make_facts.InputError):
            make_facts.read_pinyin_pro("var a={};")

    def test_radicals_in_their_simplified_form(self):
        radicals = make_facts.read_radicals("# comment\n2; 2F01; 4E28\n149; 2F94; 8A00\n149'; 2EC8; 8BA0\n")
        rs = {"中": "2.3", "说": "149'.7", "說": "149.7"}
        self.assertEqual([make_facts.radical(c, rs, radicals) for c in "中说說𠀀"], ["丨", "讠", "言", ""])
        with self.assertRaises(make_facts.InputError):
            make_facts.radical("字", {"字": "39.3"}, radicals)


    def test_radical_decisions_and_mainland_forms(self):
        radicals = make_facts.read_radicals("180; 2FB3; 97F3\n117; 2F74; 7ACB\n63; 2F7E; 6236\n")
        rs = {"章": "180.2", "房": "63.4", "戽": "63.4"}
        self.assertEqual(make_facts.mainland_radical("章", rs, radicals, "41431251112"), "立")
        self.assertEqual(make_facts.mainland_radical("房", rs, radicals, "45134153"), "户")
        # A row that does not write the mainland form keeps the radical as it is.
        self.assertEqual(make_facts.mainland_radical("戽", rs, radicals, "335112"), "戶")

    def test_radical_strokes_as_a_run_of_the_row(self):
        codes = {"水": "2534", "囗": "251", "心": "4544", "刀": "53", "肉": "253434", "车": "1512"}
        cases = [
            ("441525", "氵", True),        # 池: the side form leads
            ("25112141", "囗", True),      # 国: an enclosure, split between start and end
            ("21213511", "肉", True),      # 肯: 月 written at the bottom
            ("15213435", "车", True),      # 轮: 车 on the left
            ("123452444", "心", True),     # 恭: ⺗
            ("45434", "心", False),        # 必: 心's strokes are interleaved
            ("51", "刀", False),           # 刁
            ("4544", "土", False),         # no code for the radical at all
        ]
        for code, shown, expected in cases:
            with self.subTest(code=code, shown=shown):
                self.assertEqual(make_facts.radical_is_run(code, shown, codes), expected)

    def test_radical_shown_in_the_form_the_row_shows(self):
        cases = [
            ("池", "水", "441525", "氵"), ("泉", "水", "325112534", "水"),
            ("到", "刀", "15412122", "刂"), ("分", "刀", "3453", "刀"),
            ("热", "火", "1213544444", "灬"), ("燃", "火", "4334354413444444", "火"),  # 火 on the left
            ("整", "攴", "1251234313412121", "攵"), ("挚", "手", "1213543112", "手"),
            ("玉", "玉", "11214", "玉"), ("王", "玉", "1121", "王"),
            ("池", "水", None, "水"), ("中", "丨", "2512", "丨"),
        ]
        for char, kangxi, code, expected in cases:
            with self.subTest(char=char, code=code):
                self.assertEqual(make_facts.shown_radical(char, kangxi, code), expected)


class StrokeNameTest(unittest.TestCase):
    def test_names_from_cnchar_agree_with_the_row(self):
        cases = [
            ("中", ["竖", "横折", "横", "竖"], "2512", ["竖", "横折", "横", "竖"]),
            # 斜钩 and 提 of 我, told from 卧钩 by the median.
            ("我", ["撇", "横", "竖钩", "提", "斜钩|卧钩", "撇", "点"], "3121534",
             ["撇", "横", "竖钩", "提", "斜钩", "撇", "点"]),
            ("心", ["点2", "斜钩|卧钩", "点", "点"], "4544", ["点", "卧钩", "点", "点"]),
            ("子", ["横撇|横钩", "竖钩", "横"], "521", ["横撇", "竖钩", "横"]),
            # Without a median the neighbours decide.
            ("风", ["撇", "横斜钩", "撇", "点"], "3534", ["撇", "横斜钩", "撇", "点"]),
            ("九", ["撇", "横斜钩"], "35", ["撇", "横折弯钩"]),
            ("凹", ["竖", "横折折|横折弯", "竖", "横折", "横"], "25251", ["竖", "横折折", "竖", "横折", "横"]),
            # cnchar writes 北's 撇 of 邶 as a 横: a name's class differs from the row.
            ("邶", ["竖", "横", "提", "横", "竖提", "横折折折钩|横撇弯钩", "竖"], "2113552", None),
            ("皙", ["横"] * 12, "1234331232511", None),  # another stroke count
        ]
        for char, names, code, expected in cases:
            with self.subTest(char=char):
                self.assertEqual(make_facts.cnchar_names(char, names, code, MEDIANS.get(char)), expected)

    def test_shapes_learnt_only_when_sure(self):
        horizontal, rising = [[100, 500], [900, 500]], [[100, 200], [400, 400]]
        named = [("1", horizontal, "横")] * 8 + [("1", rising, "提")] * 7
        shapes = make_facts.learn_shapes(named)
        self.assertEqual(shapes.get(make_facts.shape_key("1", horizontal)), "横")
        self.assertNotIn(make_facts.shape_key("1", rising), shapes)  # seen too rarely
        mixed = make_facts.learn_shapes([("1", horizontal, "横")] * 30 + [("1", horizontal, "提")])
        self.assertEqual(mixed, {})  # 30 of 31 is under the share


class ComponentTest(unittest.TestCase):
    # Characters that cnchar names: five with 氵 (441, 点 点 提) and a 可 (12512,
    # 横 竖 横折 横 竖钩) after it, two with 头's 点 点 横 at their start, and
    # ten with 口 (251) and 十 (12) or 一 (1) after it.
    NAMED = ([("44112512", ["点", "点", "提", "横", "竖", "横折", "横", "竖钩"], "水")] * 5
             + [("44134", ["点", "点", "横", "撇", "点"], "大")] * 2
             + [("25112", ["竖", "横折", "横", "横", "竖"], "口")] * 5
             + [("2511", ["竖", "横折", "横", "横"], "口")] * 3
             + [("2511", ["竖", "横折", "横", "提"], "口")] * 2)

    def test_names_only_where_every_run_is_sure(self):
        runs = make_facts.learn_runs(self.NAMED)
        cases = [
            # 氵 + 撇 撇: 441 is sure only among the characters of 氵's radical.
            ("44133", "水", ["点", "点", "提", "撇", "撇"]),
            ("44133", "大", None),
            # 口 + 撇 撇 (one form): cut at 251|33 and at 2511... alike.
            ("25133", "口", ["竖", "横折", "横", "撇", "撇"]),
            # 口 + 一: cnchar names 2511's last stroke 横 in three and 提 in two.
            ("2511", "口", None),
            # 口 + 点: 4 is 点 or 捺, and no run tells.
            ("2514", "口", None),
        ]
        for code, rad, expected in cases:
            with self.subTest(code=code, radical=rad):
                self.assertEqual(make_facts.names_from_components(code, rad, runs), expected)

    def test_medians_yield_to_sure_runs(self):
        # 出 (52252): the medians read its shapes, and a sure run naming its
        # start 52 as 竖折 竖 overrules whatever the medians say there.
        code, medians = "52252", MEDIANS["出"]
        shapes = {make_facts.shape_key(d, m): "竖弯" if d == "5" else "竖" for d, m in zip(code, medians)}
        runs = {("山", "lead", "52"): ["竖折", "竖"]}
        self.assertEqual(make_facts.names_from_medians(code, medians, shapes, "山", runs),
                         ["竖折", "竖", "竖", "竖弯", "竖"])
        # A stroke whose shape is not sure takes the run's name; one with
        # neither leaves the character to the class names.
        both = {**runs, ("山", "trail", "252"): ["竖", "竖折", "竖"]}
        self.assertEqual(make_facts.names_from_medians(code, medians, {}, "山", both),
                         ["竖折", "竖", "竖", "竖折", "竖"])
        self.assertIsNone(make_facts.names_from_medians(code, medians, {}, "山", runs))

    def test_runs_need_support(self):
        # 氵 + 可 in four characters only: too few for the short run 441.
        runs = make_facts.learn_runs(self.NAMED[:4])
        self.assertEqual(make_facts.names_from_components("44133", "水", runs), None)
        # A long run needs fewer characters: 可 (12512) ending three, but not
        # its short end 2512, which 中 ends in as well with a 竖, not a 竖钩.
        runs = make_facts.learn_runs([("44112512", ["点", "点", "提", "横", "竖", "横折", "横", "竖钩"], "水")] * 3)
        self.assertEqual(runs[("水", "trail", "12512")], ["横", "竖", "横折", "横", "竖钩"])
        self.assertNotIn(("水", "trail", "2512"), runs)

    def test_rising_horizontal_is_ti(self):
        flat, rising, steep = [[100, 500], [900, 540]], [[100, 400], [400, 520]], [[100, 300], [400, 600]]
        cases = [
            (["横", "横", "横"], [flat, rising, steep], (["横", "横", "提"], 1)),  # 22° rises, 45° is 提
            (["竖", "横"], [[[500, 800], [500, 100]], steep], (["竖", "提"], 1)),
            (["撇", "横"], None, (["撇", "横"], 0)),  # no picture: cnchar's name stays
        ]
        for names, medians, expected in cases:
            with self.subTest(names=names):
                self.assertEqual(make_facts.rising_to_ti(names, medians), expected)


class FileTest(unittest.TestCase):
    def test_encoding(self):
        facts = {0x4E2D: {"flags": 0, "names_from": "cnchar", "pinyin": ["zhōng"], "radical": "丨",
                          "names": ["竖", "横折"], "gloss": "middle", "rank": 14}}
        data = make_facts.encode(facts)
        names = b"".join(bytes([len(n.encode())]) + n.encode() + bytes([len(g.encode())]) + g.encode() + d.encode()
                         for n, g, d in make_facts.NAMES)
        record = (struct.pack("<IHBBB", 0x4E2D, 14, 0, 1, 1) + b"\x06zh\xc5\x8dng" + b"\x03\xe4\xb8\xa8"
                  + bytes([2, make_facts.NAME_ID["竖"], make_facts.NAME_ID["横折"]]) + b"\x06\x00middle")
        body = names + record
        self.assertEqual(data, b"VKFACTS1" + struct.pack("<IIII", 2, len(make_facts.NAMES), 1, zlib.adler32(body))
                         + body)

    def test_frequency_ranks(self):
        # Occurrences in every word, weighted by the word's count: 吃 (in 吃 and
        # 好吃) before 持 (in 支持), though 持 stands in more words.
        text = "module.exports = `吃,50\n好吃,30\n支持,40\n坚持,30\n一,10\n" + "".join(
            f"{chr(0x4E00 + 0x100 + i)},1\n" for i in range(3000)) + "`"
        ranks = make_facts.frequency_ranks(text, ["吃", "持", "好", "中"])
        self.assertEqual(ranks, {"吃": 1, "持": 2, "好": 3})  # 中: never met, no rank
        with self.assertRaises(make_facts.InputError):
            make_facts.frequency_ranks("module.exports = `吃,1\n`", ["吃"])

    def test_every_name_has_a_stroke_glyph(self):
        for name, glyph, digit in make_facts.NAMES:
            with self.subTest(name=name):
                self.assertEqual(len(glyph), 1)
                self.assertIn(digit, "12345")
                self.assertEqual(make_facts.NAME_CLASS[name], digit)


if __name__ == "__main__":
    unittest.main()
