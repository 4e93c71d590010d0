"""Unit tests of the stroke table generator tools/make_bh.py, on small made-up
inputs (the real inputs are only needed by regenerate_bh.py)."""

import json
import re
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import make_bh  # noqa: E402


def cnchar_text(orders, letters):
    return ("!function(){return [function(j){j.exports=JSON.parse('" + json.dumps(orders, ensure_ascii=False)
            + "')},function(j){j.exports=JSON.parse('" + json.dumps(letters, ensure_ascii=False) + "')}]}();")


LETTERS = {
    "j": {"name": "横", "type": "平笔"}, "i": {"name": "提", "type": "平笔"},
    "f": {"name": "竖", "type": "平笔"}, "g": {"name": "竖钩", "type": "折笔"},
    "s": {"name": "撇", "type": "平笔"}, "k": {"name": "点", "type": "平笔"},
    "d": {"name": "点2", "type": "平笔"}, "l": {"name": "捺", "type": "平笔"},
    "e": {"name": "横撇|横钩", "type": "折笔"}, "c": {"name": "横折", "type": "折笔"},
    "u": {"name": "竖弯钩", "type": "折笔"}, "m": {"name": "撇点", "type": "折笔"},
}

RIME = """# Rime dictionary: stroke
---
name: stroke
...

中\tszhs
子\tzzh
㐆\tszhhhshspnhszs
𠭟\tpznnn6zznzn
乙\tz

#The above entries derived from CNS11643-CNS_stroke_sequence, which include ...
#The following entries inherited from the original table ...

〇\tz
子\tzsh
龍\thnhph
"""


class CncharTest(unittest.TestCase):
    def test_letters_map_to_the_five_classes_by_name(self):
        orders = {"字": "kdeegj", "必": "dyksk", "女": "msi"}
        codes = make_bh.read_cnchar(cnchar_text(orders, LETTERS | {"y": {"name": "斜钩|卧钩", "type": "折笔"}}))
        self.assertEqual(codes, {"字": "445521", "必": "45434", "女": "531"})

    def test_unknown_flat_stroke_is_an_error(self):
        letters = LETTERS | {"x": {"name": "长点", "type": "平笔"}}
        with self.assertRaisesRegex(make_bh.InputError, "unknown class"):
            make_bh.read_cnchar(cnchar_text({"一": "j"}, letters))

    def test_letter_missing_from_the_table_is_an_error(self):
        with self.assertRaisesRegex(make_bh.InputError, "unknown stroke letters"):
            make_bh.read_cnchar(cnchar_text({"一": "jz"}, LETTERS))

    def test_other_than_two_objects_is_an_error(self):
        with self.assertRaisesRegex(make_bh.InputError, "2 JSON.parse"):
            make_bh.read_cnchar("JSON.parse('{}')")


class RimeTest(unittest.TestCase):
    def test_blocks_filler_and_bad_lines(self):
        mainland, taiwan, skipped = make_bh.read_rime(RIME)
        self.assertEqual(dict(taiwan), {"中": ["2512"], "子": ["551"], "乙": ["5"]})
        self.assertEqual(dict(mainland), {"〇": ["5"], "子": ["521"], "龍": ["14131"]})
        self.assertEqual(skipped["Taiwan block filler code"], 1)
        self.assertEqual(skipped["code with letters other than h s p n z"], 1)

    def test_missing_mainland_block_is_an_error(self):
        with self.assertRaisesRegex(make_bh.InputError, "mainland block"):
            make_bh.read_rime(RIME.split("#The above")[0])


class UnihanTest(unittest.TestCase):
    def test_first_value_is_the_mainland_count(self):
        text = ("# comment\nU+4E00\tkTotalStrokes\t1\nU+4E00\tkRSUnicode\t1.0\n"
                "U+9F9C\tkTotalStrokes\t16 17\nU+20087\tkTotalStrokes\t2\n")
        self.assertEqual(make_bh.read_unihan(text), {"一": 1, "龜": 16, "\U00020087": 2})


def inputs(standard=None, cnchar=None, mainland=None, taiwan=None, unihan=None):
    return make_bh.Inputs(standard or {}, cnchar or {}, mainland or {}, taiwan or {}, unihan or {})


STANDARD = """// source comment
const 字表 = Object.freeze({\r
"一":"1",\r
"丁":"12",\r
"𠂇":"13",\r
"鿯":"3121353334431234",\r
})\r
\r
exports.字表 = 字表"""


class StandardTest(unittest.TestCase):
    def test_pairs_inside_the_frozen_object(self):
        self.assertEqual(make_bh.read_standard(STANDARD),
                         {"一": "1", "丁": "12", "\U00020087": "13", "鿯": "3121353334431234"})

    def test_faults_of_the_file_are_errors(self):
        cases = [
            (STANDARD.replace('"丁":"12"', '"丁":"120"'), "unknown form"),
            (STANDARD.replace('"丁":"12"', '"丁丁":"12"'), "unknown form"),
            (STANDARD.replace('"丁":"12"', '"一":"12"'), "一 stands twice"),
            (STANDARD.replace("Object.freeze", "Object.seal"), "table was not found"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(make_bh.InputError, message):
                    make_bh.read_standard(text)


class ChoiceTest(unittest.TestCase):
    def test_length_rule(self):
        cases = [
            # candidates, Unihan, expected (source, code, moved)
            ([("cnchar", "2512"), ("rime mainland", "25121")], 4, ("cnchar", "2512", False)),
            ([("cnchar", "251"), ("rime mainland", "25121"), ("rime Taiwan", "2512")], 4,
             ("rime Taiwan", "2512", True)),
            ([("rime mainland", "251"), ("rime Taiwan", "25112")], 4, ("rime mainland", "251", False)),
            ([("rime mainland", "251"), ("rime Taiwan", "2512")], None, ("rime mainland", "251", False)),
        ]
        for found, strokes, expected in cases:
            with self.subTest(found=found, strokes=strokes):
                self.assertEqual(make_bh.choose(found, strokes), expected)

    def test_candidates_in_order_of_preference(self):
        found = make_bh.candidates("子", inputs(cnchar={"子": "521"}, mainland={"子": ["5211"]},
                                               taiwan={"子": ["551", "55"]}))
        self.assertEqual(found, [("cnchar", "521"), ("rime mainland", "5211"),
                                 ("rime Taiwan", "551"), ("rime Taiwan", "55")])

    def test_the_standard_comes_first_whatever_the_stroke_count(self):
        both = inputs(standard={"㐀": "1215"}, cnchar={"㐀": "1234"}, mainland={"㐀": ["12345"]},
                      unihan={"㐀": 5})
        self.assertEqual(make_bh.code_for("㐀", "GBK/4", both), ("1215", "standard", False))
        self.assertEqual(make_bh.code_for("㐀", "GBK/4", both._replace(standard={})),
                         ("12345", "rime mainland", True))

    def test_compatibility_ideograph_as_its_canonical_equivalent(self):
        cool, compat = "凉", "\uF979"  # U+51C9 and its compatibility form
        base = inputs(standard={cool: "4141251234"}, mainland={compat: ["414125234"]},
                      unihan={cool: 10, compat: 10})
        cases = [
            (base, ("4141251234", "standard, canonical equivalent", False)),
            # Unihan counts the compatibility form otherwise: another glyph.
            (base._replace(unihan={cool: 10, compat: 9}), ("414125234", "rime mainland", False)),
            (base._replace(unihan={cool: 10}), ("414125234", "rime mainland", False)),
            # The standard's code must have the strokes Unihan counts.
            (base._replace(standard={cool: "414125123"}), ("414125234", "rime mainland", False)),
        ]
        for given, expected in cases:
            with self.subTest(unihan=given.unihan, standard=given.standard):
                self.assertEqual(make_bh.code_for(compat, "GBK/4", given), expected)

    def test_decisions_must_match_the_disagreements(self):
        standard = {char: "1" for char in make_bh.DECISIONS} | {c: "1" for c in make_bh.DOUBTS} | {"一": "1"}
        cnchar = {char: "2" for char in make_bh.DECISIONS} | {"一": "1"}
        self.assertEqual(make_bh.check_hand_codes(standard, cnchar), len(make_bh.DECISIONS))
        with self.assertRaisesRegex(make_bh.InputError, "without a decision: 一"):
            make_bh.check_hand_codes(standard, cnchar | {"一": "2"})
        decided = next(iter(make_bh.DECISIONS))
        with self.assertRaisesRegex(make_bh.InputError, "no disagreement: " + decided):
            make_bh.check_hand_codes(standard, cnchar | {decided: "1"})
        # A character that only one of the two covers is no disagreement.
        with self.assertRaisesRegex(make_bh.InputError, "no disagreement: " + decided):
            make_bh.check_hand_codes({c: v for c, v in standard.items() if c != decided}, cnchar)

    def test_doubts_and_exceptions_must_fit_the_standard(self):
        standard = {char: "1" for char in make_bh.DECISIONS} | {c: "1" for c in make_bh.DOUBTS}
        cnchar = {char: "2" for char in make_bh.DECISIONS}
        doubted = next(iter(make_bh.DOUBTS))
        with self.assertRaisesRegex(make_bh.InputError, "doubts about characters the standard lacks: " + doubted):
            make_bh.check_hand_codes({c: v for c, v in standard.items() if c != doubted}, cnchar)
        excepted = next(iter(make_bh.UNIHAN_COUNT_EXCEPTIONS))
        with self.assertRaisesRegex(make_bh.InputError, "exceptions for characters of the standard: " + excepted):
            make_bh.check_hand_codes(standard | {excepted: "1"}, cnchar)

    def test_gb2312_character_must_be_in_the_standard(self):
        rime_only = inputs(mainland={"啊": ["2515212"]})
        with self.assertRaisesRegex(make_bh.InputError, "GB2312 character 啊 is not in the standard"):
            make_bh.code_for("啊", "GB2312", rime_only)
        self.assertEqual(make_bh.code_for("啊", "GBK/3", rime_only), ("2515212", "rime mainland", False))

    def test_hand_codes_come_before_the_inputs(self):
        for table, source in ((make_bh.DECISIONS, make_bh.HAND), (make_bh.DOUBTS, make_bh.HAND),
                              (make_bh.RADICAL_CODES, "hand-written radical form")):
            for char, (code, _) in table.items():
                with self.subTest(char=char):
                    given = inputs(standard={char: "1"}, cnchar={char: "1"}, mainland={char: ["2"]},
                                   unihan={char: 1})
                    self.assertEqual(make_bh.code_for(char, "GBK/4", given), (code, source, False))

    def test_stroke_count_exceptions_keep_the_preferred_code(self):
        char = next(iter(make_bh.UNIHAN_COUNT_EXCEPTIONS))
        given = inputs(mainland={char: ["155412"]}, taiwan={char: ["1215412"]}, unihan={char: 7})
        self.assertEqual(make_bh.code_for(char, "GBK/4", given), ("155412", "rime mainland", False))
        given = inputs(mainland={"㐀": ["155412"]}, taiwan={"㐀": ["1215412"]}, unihan={"㐀": 7})
        self.assertEqual(make_bh.code_for("㐀", "GBK/4", given), ("1215412", "rime Taiwan", True))

    def test_no_input_is_an_error(self):
        with self.assertRaisesRegex(make_bh.InputError, "no input has a code for 㐀"):
            make_bh.code_for("㐀", "GBK/4", inputs())


class HandCodesTest(unittest.TestCase):
    def test_hand_codes_are_stroke_codes_with_a_reason(self):
        tables = {"DECISIONS": make_bh.DECISIONS, "DOUBTS": make_bh.DOUBTS,
                  "RADICAL_CODES": make_bh.RADICAL_CODES}
        for name, table in tables.items():
            for char, (code, reason) in table.items():
                with self.subTest(table=name, char=char):
                    self.assertRegex(code, r"^[1-5]{1,48}$")
                    self.assertTrue(reason.strip())

    def test_radical_forms_are_exactly_the_uncovered_fe_row_characters(self):
        fe_chars = {chr(c) for c in make_bh.FE_ROW.values()}
        self.assertEqual(set(make_bh.RADICAL_CODES), {c for c in fe_chars if 0x2E80 <= ord(c) <= 0x2EFF})
        self.assertEqual(len(make_bh.RADICAL_CODES), 14)


class GbkTest(unittest.TestCase):
    def test_every_chinese_character_of_gbk_and_zero(self):
        chars = make_bh.gbk_characters()
        regions = {}
        for _, region, _ in chars:
            regions[region] = regions.get(region, 0) + 1
        self.assertEqual(regions, {"GB2312": 6763, "GBK/3": 6080, "GBK/4": 8160, "A996": 1})
        self.assertEqual(len({code for code, _, _ in chars}), 21004)
        self.assertEqual(len({char for _, _, char in chars}), 21004)
        self.assertNotIn("€", {char for _, _, char in chars})

    def test_fe_row_has_eighty_characters_looked_up_under_standard_ones(self):
        fe = {code: char for code, _, char in make_bh.gbk_characters() if 0xFE50 <= code <= 0xFEA0}
        self.assertEqual(len(fe), 80)
        self.assertNotIn(0xFE7F, fe)
        self.assertFalse([c for c in fe.values() if 0xE000 <= ord(c) <= 0xF8FF])
        self.assertEqual(fe[0xFE51], "\U00020087")
        self.assertEqual(fe[0xFE59], "龴")


class TableBytesTest(unittest.TestCase):
    def test_sections_order_zero_last_and_line_breaks(self):
        entries = [
            (0xD6D0, "GB2312", "中", "2512", "cnchar"),
            (0xA996, "A996", "〇", "5", "rime mainland"),
            (0xD2BB, "GB2312", "一", "1", "cnchar"),
            (0xB6FE, "GB2312", "二", "11", "cnchar"),
            (0xCAAE, "GB2312", "十", "12", "cnchar"),
            (0xB2BB, "GB2312", "不", "1324", "cnchar"),
            (0x8140, "GBK/3", "丂", "15", "cnchar"),
            (0xD2D2, "GB2312", "乙", "5", "cnchar"),
            (0xFE50, "GBK/4", "⺁", "13", "hand-written radical form"),
            (0xD8BC, "GB2312", "丿", "3", "rime Taiwan"),
            (0xB2C5, "GB2312", "才", "123", "cnchar"),
        ]
        data = make_bh.table_bytes(entries)
        self.assertFalse(data.endswith(b"\r\n"))
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        self.assertEqual(data.split(b"\r\n"), [
            b"<--1-->", b"1 \xd2\xbb", b"11 \xb6\xfe", b"12 \xca\xae", b"13 \xfe\x50", b"15 \x81\x40",
            b"123 \xb2\xc5", b"1324 \xb2\xbb", b"<--/1-->",
            b"<--2-->", b"2512 \xd6\xd0", b"<--/2-->",
            b"<--3-->", b"3 \xd8\xbc", b"<--/3-->",
            b"<--4-->", b"<--/4-->",
            b"<--5-->", b"5 \xd2\xd2", b"5 \xa9\x96", b"<--/5-->",
        ])

    def test_same_code_orders_by_gbk(self):
        entries = [(0xB0A2, "GB2312", "阿", "52", "cnchar"), (0x8141, "GBK/3", "丄", "52", "cnchar"),
                   (0xA996, "A996", "〇", "5", "rime mainland")]
        lines = make_bh.table_bytes(entries).split(b"\r\n")
        self.assertEqual(lines[-4:-1], [b"52 \x81\x41", b"52 \xb0\xa2", b"5 \xa9\x96"])

    def test_validate_rejects_bad_codes(self):
        for code in ("", "0", "126", "1" * 49, "12 "):
            with self.subTest(code=code):
                with self.assertRaisesRegex(make_bh.InputError, "bad code"):
                    make_bh.validate([(0xD2BB, "GB2312", "一", code, "cnchar")])


if __name__ == "__main__":
    unittest.main()
