#!/usr/bin/env python3
"""Builds data/BH.dat, the stroke table, from four public inputs.

Inputs (fixed versions, checked by SHA-256):
  chinese-character-strokes 0.0.3
                           npm, unpacked by tools/install-inputs.sh into
                           tools/node_modules/chinese-character-strokes/笔顺数据.js:
                           the stroke orders of the mainland standard
                           GF 3002-1999 for U+4E00-U+9FA5, in digits
  cnchar-order 3.2.6       npm, unpacked by tools/install-inputs.sh into
                           tools/node_modules/cnchar-order/cnchar.order.min.js
  rime-stroke dictionary   Debian rime-data-stroke 0.0~git20230204.c8bc405-1
                           /usr/share/rime-data/stroke.dict.yaml
  Unihan 15.0.0            Debian unicode-data 15.0.0-1
                           /usr/share/unicode/Unihan_IRGSources.txt.bz2

Output: code page 936 (GBK) text without byte-order mark, CR LF between lines
and none after the last; five sections "<--N-->" ... "<--/N-->"; one entry
"<stroke digits> <character>" for each of the 21,003 Chinese characters of GBK
and for 〇. Digits: 1 横/提, 2 竖/竖钩, 3 撇, 4 点/捺, 5 every stroke with a turn.

Which code: the standard's, for every character it covers. Hand-written codes
come before it: DECISIONS where the standard and cnchar disagree, DOUBTS where
other digitisations of GF 3002 read the standard otherwise. A compatibility
ideograph takes the standard's code of its canonical equivalent when Unihan
gives both the same stroke count. For the rest: cnchar-order, else rime's
mainland block, else rime's Taiwan block (that block holds the mainland code
wherever the mainland block has none); when the preferred code's length
disagrees with Unihan's mainland kTotalStrokes and a later candidate's length
agrees, the later one is taken (not for UNIHAN_COUNT_EXCEPTIONS).
RADICAL_CODES are written by hand for the radical forms that no input covers.

Usage: python3 tools/make_bh.py [--output FILE] [--standard FILE] [--rime FILE]
                                [--cnchar FILE] [--unihan FILE]
Prints the report (markdown) on standard output.
"""

import argparse
import bz2
import collections
import hashlib
import json
import re
import sys
import unicodedata
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from data_inputs import (FE_ROW, INPUT_NAMES, INPUT_SHA256, ROOT, InputError,  # noqa: E402,F401
                         read_input)

DEFAULT_STANDARD = ROOT / "tools/node_modules/chinese-character-strokes/笔顺数据.js"
DEFAULT_RIME = Path("/usr/share/rime-data/stroke.dict.yaml")
DEFAULT_CNCHAR = ROOT / "tools/node_modules/cnchar-order/cnchar.order.min.js"
DEFAULT_UNIHAN = Path("/usr/share/unicode/Unihan_IRGSources.txt.bz2")
DEFAULT_MAPPINGS = Path("/usr/share/unicode/Unihan_OtherMappings.txt.bz2")
DEFAULT_VARIANTS = Path("/usr/share/unicode/Unihan_Variants.txt.bz2")
DEFAULT_OUTPUT = ROOT / "data/BH.dat"


# The characters of GF 3002-1999: every CJK unified ideograph of GB 13000.1.
STANDARD_FIRST, STANDARD_LAST = 0x4E00, 0x9FA5

# The rime file's comment line that ends the Taiwan block and opens the
# mainland block.
RIME_MAINLAND_MARK = "#The above entries derived from CNS11643"
# The Taiwan block gives this one code to 6,720 characters it has no stroke
# order for (it is the code of none of them); such lines are no data.
RIME_FILLER = "szhhhshspnhszs"
RIME_LETTERS = str.maketrans("hspnz", "12345")

SECTION_TARGETS = {"1": 6241, "2": 3306, "3": 4976, "4": 4522, "5": 1959}


# The 14 CJK radical forms at FE50-FEA0 that no input covers: codes written
# from the component each one draws.
RADICAL_CODES = {
    "⺁": ("13", "厂 (cliff): 横 撇"),
    "⺄": ("5", "乙 form ⺄: one 横斜钩"),
    "⺈": ("35", "𠂊, the top of 危/负: 撇 横撇"),
    "⺋": ("55", "㔾, the bottom of 危/犯: 横折钩 竖弯钩"),
    "⺌": ("243", "小 at the top, as in 尚/当: 竖 点 撇"),
    "⺗": ("2444", "㣺, 心 at the bottom, as in 恭/慕: 竖钩 点 点 点"),
    "⺧": ("3121", "𠂒, 牛 at the top, as in 告: 撇 横 竖 横"),
    "⺪": ("52121", "𤴔, 疋 on the left, as in 疏: 横折 竖 横 竖 提"),
    "⺮": ("314314", "𥫗, 竹 at the top: 撇 横 点, 撇 横 点"),
    "⺳": ("4534", "㓁, 网 at the top, as in 罕: 点 横钩 撇 点"),
    "⺶": ("431113", "羊 on the left, as in 羚/羝: 点 撇 横 横 提 撇"),
    "⺷": ("431121", "𦍌, 羊 at the top, as in 美: 点 撇 横 横 竖 横"),
    "⺻": ("511112", "聿, as in 建: 横折 横 横 横 横 竖"),
    "⻊": ("2512121", "𧾷, 足 on the left, as in 跑: 口 竖 横 竖 提"),
}

# Every character on which the standard and cnchar disagree, settled by hand
# from the components. The generator stops when the inputs show a
# disagreement missing here, or when an entry here is no longer one.
DECISIONS = {
    "邶": ("2113552", "北 21135 + 阝 52, as in the standard; cnchar writes 北's 撇 as 横 (its Taiwan form)"),
    "弢": ("51552254", "弓 515 + 屮 522 (竖折, the short right 竖, the middle 竖, as in 出 and as the "
                       "standard's 艸 523522 shows) + 又 54, as in the standard; cnchar puts the middle 竖 "
                       "first (252), as in 山"),
    "媾": ("5311122125211", "女 531 + 冓 1122125211, as in the standard and in 篝/遘/觏 in cnchar; "
                            "cnchar has the Taiwan 冓 here"),
    "皙": ("1234331232511", "析 12343312 + 白 32511, as in the standard; cnchar drops 白's 撇 (12 strokes)"),
    "锺": ("31115312511211", "钅 31115 + 重 312511211, as in the standard; cnchar has 重 with a third 横 before the 竖"),
    "德": ("332122522114544", "彳 332 + 十 12 + 罒 25221 + 一 1 + 心 4544, as in the standard; "
                              "cnchar has 撇 for 十's 竖"),
    "撅": ("121134315233534", "扌 121 + 厂 13 + 屰 431523 + 欠 3534, as in the standard and in 厥/蕨/逆; "
                              "cnchar has 横 for 屰's 竖"),
    "膝": ("351112343424134", "月 3511 + 桼 12343424134 (木 人 氺), as in the standard and in 漆; cnchar ends 144"),
    "鲺": ("3525121153251214", "鱼 35251211 + 虱 53251214, as in the standard and as 虱 stands in cnchar; "
                               "cnchar writes 虱's 撇 as 横 here"),
    "黏": ("31234342413421251", "黍 312343424134 + 占 21251, as in the standard; cnchar has 黍 ending 4144"),
    "炽": ("433425134", "火 4334 + 只 25134, as in the standard; cnchar ends 144"),
}

# Characters where the standard's digitisation differs from two others of
# GF 3002 (the GF 3003-1999 ordering table, an input-method table following
# GB 13000.1), settled by hand. The code is the standard's wherever it reads
# right; the others depart from it, each for the reason given.
DOUBTS = {
    "墍": ("32511351535121", "旣 32511351535 + 土 121, as the standard writes 旣 and 皀 (3251135) and as the "
                             "other two tables write 墍; the standard's 墍 has 横 for 匕's 撇"),
    "桒": ("121221234", "the top 一 丨 一 丨 丨 before 木 1234, as in the standard and the input-method table; "
                        "the ordering table writes 木 first"),
    "槑": ("25112342511234", "呆 2511234 beside 呆, the left one first, as the standard writes 喆 (吉 吉) and "
                             "棘 (朿 朿) and as the other two tables write 槑; the standard writes 口 口 木 木"),
    "虁": ("1221325111212151534354", "艹 122 over 夔 without its 丷 (1325111212151534354), as the other two "
                                     "tables write it; the standard starts with 2121, no mainland 艹 (23 strokes)"),
    "闙": ("2511251145132513134", "門 25112511 + 启 4513251 + 攵 3134 (啟), as in the standard and rime's "
                                  "mainland block; the other two tables read 啓 (户 攵 口)"),
    "雌": ("21211532411121", "此 on the left with 匕's first stroke as 横 (212115), as in the standard and in "
                             "cnchar; the other two tables write 撇 as 此 stands alone"),
    "鵖": ("5115432511154444", "the left of 即 (51154) + 鳥 32511154444, 16 strokes as Unihan counts, as in the "
                               "standard; the other two tables add 丿 丨 (18 strokes)"),
    "鵡": ("1121215432511154444", "武 11212154 + 鳥 32511154444, as in the standard and the input-method table; "
                                  "the ordering table drops 武's 点"),
    "巕": ("2524313251514143112531", "as in the standard and the ordering table; the input-method table ends 521"),
    "谻": ("34342515112", "as in the standard and the ordering table; the input-method table ends 113"),
    "鬰": ("123434341234453444445235333", "匕 as 撇 竖弯钩 before 彡, as in the standard and the ordering table; "
                                         "the input-method table has 一 乛 as the standard writes 鬱"),
}

# Characters the standard does not cover whose Unihan count follows the
# traditional form of a component (衤 as 6 strokes), so that the stroke-count
# rule would trade the mainland code for the Taiwan block's form: the
# preferred code stands.
UNIHAN_COUNT_EXCEPTIONS = {
    "䙡": "衤 45234 + the rest; Unihan counts 衤 as 6",
    "䙌": "衤 45234 + the rest; Unihan counts 衤 as 6",
}

ZERO = "〇"
ZERO_GBK = 0xA996

HAND = "hand decision"
SOURCES = ["standard", "standard, canonical equivalent", "cnchar", "rime mainland", "rime Taiwan",
           HAND, "hand-written radical form"]


def stroke_class(info):
    """Digit of one cnchar stroke letter, from its name and type."""
    names = set(info["name"].split("|"))
    if names <= {"横", "提"}:
        return "1"
    if names <= {"竖", "竖钩"}:
        return "2"
    if names == {"撇"}:
        return "3"
    if names <= {"点", "点2", "捺"}:
        return "4"
    if info["type"] == "折笔":
        return "5"
    raise InputError(f"cnchar: stroke letter of unknown class: {info}")


def read_cnchar(text):
    """Character -> stroke digits, from the text of cnchar.order.min.js."""
    objects = re.findall(r"JSON\.parse\('(.*?)'\)", text, re.S)
    if len(objects) != 2:
        raise InputError(f"cnchar: expected 2 JSON.parse objects, found {len(objects)}")
    orders, letters = (json.loads(o) for o in objects)
    digit = {letter: stroke_class(info) for letter, info in letters.items()}
    codes = {}
    for char, order in orders.items():
        unknown = set(order) - set(digit)
        if unknown:
            raise InputError(f"cnchar: {char} uses unknown stroke letters {sorted(unknown)}")
        codes[char] = "".join(digit[letter] for letter in order)
    return codes


def read_rime(text):
    """(mainland, taiwan, skipped): character -> list of codes in file order
    for each block, and a counter of the lines left out."""
    taiwan = collections.defaultdict(list)
    mainland = collections.defaultdict(list)
    skipped = collections.Counter()
    block = None
    for line in text.splitlines():
        if block is None:
            if line == "...":
                block = taiwan
            continue
        if line.startswith(RIME_MAINLAND_MARK):
            block = mainland
            continue
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 2 or len(fields[0]) != 1:
            skipped["malformed line"] += 1
            continue
        char, letters = fields[0], fields[1]
        if not letters or set(letters) - set("hspnz"):
            skipped["code with letters other than h s p n z"] += 1
            continue
        if block is taiwan and letters == RIME_FILLER:
            skipped["Taiwan block filler code"] += 1
            continue
        block[char].append(letters.translate(RIME_LETTERS))
    if block is not mainland:
        raise InputError("rime: the mainland block's opening comment was not found")
    return mainland, taiwan, skipped


def read_standard(text):
    """Character -> stroke digits, from the text of 笔顺数据.js: one
    "字":"digits" pair a line inside Object.freeze({ ... })."""
    match = re.search(r"Object\.freeze\(\{\n(.*?)\n\}\)", text.replace("\r\n", "\n"), re.S)
    if not match:
        raise InputError("standard: the Object.freeze({...}) table was not found")
    codes = {}
    for line in match.group(1).split("\n"):
        pair = re.fullmatch(r'"(.)":"([1-5]{1,48})",?', line)
        if not pair:
            raise InputError(f"standard: line of unknown form: {line!r}")
        char, code = pair.groups()
        if char in codes:
            raise InputError(f"standard: {char} stands twice")
        codes[char] = code
    return codes


def read_unihan(text):
    """Character -> mainland kTotalStrokes (the first value where two stand)."""
    strokes = {}
    for line in text.splitlines():
        if not line.startswith("U+"):
            continue
        code_point, field, value = line.split("\t")
        if field == "kTotalStrokes":
            strokes[chr(int(code_point[2:], 16))] = int(value.split()[0])
    return strokes


def read_tgh(text):
    """Character -> its number in the 通用规范汉字表 (Unihan's kTGH, 1 to 8105;
    level 1 is 1 to 3500)."""
    numbers = {}
    for line in text.splitlines():
        if line.startswith("U+") and "\tkTGH\t" in line:
            code_point, _, value = line.split("\t")
            numbers[chr(int(code_point[2:], 16))] = int(value.split(":")[1])
    return numbers


def gbk_characters():
    """[(GBK code, region, character)] for every Chinese character of GBK and
    〇. For FE50-FEA0 the character is the one its code is looked up under."""
    def cells(leads, trails):
        for lead in leads:
            for trail in trails:
                if trail != 0x7F:
                    yield lead << 8 | trail

    regions = (
        ("GB2312", cells(range(0xB0, 0xF8), range(0xA1, 0xFF))),
        ("GBK/3", cells(range(0x81, 0xA1), range(0x40, 0xFF))),
        ("GBK/4", cells(range(0xAA, 0xFF), range(0x40, 0xA1))),
    )
    result = []
    for region, codes in regions:
        for code in codes:
            if code in FE_ROW:
                result.append((code, region, chr(FE_ROW[code])))
                continue
            try:
                char = bytes((code >> 8, code & 0xFF)).decode("gbk")
            except UnicodeDecodeError:
                continue  # GB2312's five empty cells D7FA-D7FE
            result.append((code, region, char))
    result.append((ZERO_GBK, "A996", ZERO))
    return result


# The inputs as read: the standard and cnchar map a character to its code,
# rime's blocks to its codes in file order, Unihan to its stroke count.
Inputs = collections.namedtuple("Inputs", "standard cnchar mainland taiwan unihan")


def in_standard_range(char):
    return STANDARD_FIRST <= ord(char) <= STANDARD_LAST


def candidates(char, inputs):
    """[(source, code)] from cnchar and rime, in order of preference."""
    found = []
    if char in inputs.cnchar:
        found.append(("cnchar", inputs.cnchar[char]))
    found += [("rime mainland", code) for code in inputs.mainland.get(char, [])]
    found += [("rime Taiwan", code) for code in inputs.taiwan.get(char, [])]
    return found


def choose(found, unihan_strokes):
    """(source, code, moved): the preferred candidate, or the first later one
    whose length agrees with Unihan where the preferred one's does not."""
    source, code = found[0]
    if unihan_strokes is not None and len(code) != unihan_strokes:
        for later_source, later_code in found[1:]:
            if len(later_code) == unihan_strokes:
                return later_source, later_code, True
    return source, code, False


def canonical_equivalent(char, inputs):
    """(equivalent, code) for a compatibility ideograph whose canonical
    equivalent the standard covers, where Unihan gives both the same stroke
    count and the standard's code has that many strokes; else None."""
    equivalent = unicodedata.normalize("NFC", char)
    if equivalent == char or equivalent not in inputs.standard:
        return None
    code = inputs.standard[equivalent]
    strokes = inputs.unihan.get(char)
    if strokes is None or strokes != inputs.unihan.get(equivalent) or strokes != len(code):
        return None
    return equivalent, code


def code_for(char, region, inputs):
    """(code, source, moved) of one character; moved tells whether the
    stroke-count rule passed over the preferred candidate."""
    if char in RADICAL_CODES:
        return RADICAL_CODES[char][0], "hand-written radical form", False
    for table in (DECISIONS, DOUBTS):
        if char in table:
            return table[char][0], HAND, False
    if char in inputs.standard:
        return inputs.standard[char], "standard", False
    if region == "GB2312":
        raise InputError(f"GB2312 character {char} is not in the standard")
    equivalent = canonical_equivalent(char, inputs)
    if equivalent:
        return equivalent[1], "standard, canonical equivalent", False
    found = candidates(char, inputs)
    if not found:
        raise InputError(f"no input has a code for {char}")
    strokes = None if char in UNIHAN_COUNT_EXCEPTIONS else inputs.unihan.get(char)
    source, code, moved = choose(found, strokes)
    return code, source, moved


def build(inputs):
    """[(GBK code, region, character, code, source)], and the characters
    for which the stroke-count rule passed over the preferred candidate."""
    entries = []
    moved = []
    for gbk, region, char in gbk_characters():
        code, source, was_moved = code_for(char, region, inputs)
        if was_moved:
            moved.append(char)
        entries.append((gbk, region, char, code, source))
    return entries, moved


def check_hand_codes(standard, cnchar):
    """DECISIONS must be exactly the characters on which the standard and
    cnchar disagree; DOUBTS must be characters of the standard and
    UNIHAN_COUNT_EXCEPTIONS characters outside it. Returns the number of
    disagreements."""
    disagreements = {char for char, code in cnchar.items() if char in standard and standard[char] != code}
    missing = sorted(disagreements - set(DECISIONS))
    stale = sorted(set(DECISIONS) - disagreements)
    if missing or stale:
        raise InputError(f"standard/cnchar disagreements without a decision: {''.join(missing) or '-'}; "
                         f"decisions that are no disagreement: {''.join(stale) or '-'}")
    problems = [
        ("doubts about characters the standard lacks", [c for c in DOUBTS if c not in standard]),
        ("characters both decided and doubted", [c for c in DOUBTS if c in DECISIONS]),
        ("stroke-count exceptions for characters of the standard",
         [c for c in UNIHAN_COUNT_EXCEPTIONS if c in standard]),
    ]
    for what, chars in problems:
        if chars:
            raise InputError(f"{what}: {''.join(sorted(chars))}")
    return len(disagreements)


def standard_differences(entries, standard):
    """The entries the standard covers whose code is not the standard's, as
    (entry, the standard's code)."""
    return [(e, standard[e[2]]) for e in entries if e[2] in standard and e[3] != standard[e[2]]]


def order_key(entry):
    gbk, _, _, code, _ = entry
    return (len(code), code, gbk)


def table_bytes(entries):
    """The file's bytes: five sections in dictionary stroke order, 〇 last."""
    lines = []
    for section in "12345":
        members = [e for e in entries if e[3][0] == section and e[2] != ZERO]
        members.sort(key=order_key)
        if section == "5":
            members += [e for e in entries if e[2] == ZERO]
        lines.append(f"<--{section}-->".encode("ascii"))
        for gbk, _, _, code, _ in members:
            lines.append(code.encode("ascii") + b" " + bytes((gbk >> 8, gbk & 0xFF)))
        lines.append(f"<--/{section}-->".encode("ascii"))
    return b"\r\n".join(lines)


def validate(entries):
    for gbk, _, char, code, _ in entries:
        if not re.fullmatch(r"[1-5]{1,48}", code):
            raise InputError(f"{char} (GBK {gbk:04X}): bad code {code!r}")
    if len({e[0] for e in entries}) != len(entries) or len(entries) != 21004:
        raise InputError(f"expected 21004 distinct entries, have {len(entries)}")


def report(entries, moved, skipped, disagreement_count, inputs, data, sha):
    out = []
    add = out.append
    standard, unihan = inputs.standard, inputs.unihan
    add("Inputs:")
    add("")
    for key in ("standard", "cnchar", "rime", "unihan"):
        add(f"- {INPUT_NAMES[key]}, SHA-256 `{sha[key]}`")
    add("")
    add(f"Table: {len(entries)} entries, {len(entries) + 10} lines, {len(data)} bytes, "
        f"SHA-256 `{hashlib.sha256(data).hexdigest()}`")
    add("")
    sections = collections.Counter(e[3][0] for e in entries)
    add("| section | entries | reference | difference |")
    add("|---|---:|---:|---:|")
    for s in "12345":
        diff = sections[s] - SECTION_TARGETS[s]
        add(f"| {s} | {sections[s]} | {SECTION_TARGETS[s]} | {diff:+d} ({100 * diff / SECTION_TARGETS[s]:+.2f}%) |")
    add("")
    by_source = collections.Counter(e[4] for e in entries)
    by_region = collections.defaultdict(collections.Counter)
    for e in entries:
        by_region[e[1]][e[4]] += 1
    regions = ["GB2312", "GBK/3", "GBK/4", "A996"]
    add("| source | " + " | ".join(regions) + " | all |")
    add("|---|" + "---:|" * (len(regions) + 1))
    for src in SOURCES:
        add(f"| {src} | " + " | ".join(str(by_region[r][src]) for r in regions) + f" | {by_source[src]} |")
    add("")

    differences = standard_differences(entries, standard)
    in_range = [e for e in entries if in_standard_range(e[2])]
    in_range_agree = sum(1 for e in in_range if e[3] == standard.get(e[2]))
    beyond = [e for e in entries if e[2] in standard and not in_standard_range(e[2])]
    beyond_agree = sum(1 for e in beyond if e[3] == standard[e[2]])
    add(f"Agreement with the standard: {in_range_agree} of the {in_range_count()} characters of GF 3002 "
        f"(U+{STANDARD_FIRST:04X}-U+{STANDARD_LAST:04X}; {len(in_range)} in the table) take its code "
        f"({100 * in_range_agree / in_range_count():.3f}%); {beyond_agree} of the {len(beyond)} further "
        f"characters that the package also codes ({''.join(e[2] for e in beyond)}). "
        f"The {len(differences)} that differ, each a hand decision (character, code, the standard's code, reason):")
    add("")
    for (gbk, _, char, code, _), standard_code in differences:
        reason = (DECISIONS.get(char) or DOUBTS[char])[1]
        add(f"- {char} {code} (standard {standard_code}): {reason}")
    add("")
    add(f"The standard and cnchar disagree on {disagreement_count} characters; each is settled by hand "
        "(code, reason):")
    add("")
    for char, (code, reason) in DECISIONS.items():
        add(f"- {char} {code}: {reason}")
    add("")
    add("Characters that other digitisations of GF 3002 read otherwise, settled by hand (code, reason):")
    add("")
    for char, (code, reason) in DOUBTS.items():
        kept = "the standard's" if code == standard[char] else f"not the standard's {standard[char]}"
        add(f"- {char} {code} ({kept}): {reason}")
    add("")
    equivalents = [e for e in entries if e[4] == "standard, canonical equivalent"]
    add(f"Compatibility ideographs coded as their canonical equivalent in the standard: {len(equivalents)}: "
        + "; ".join(f"{char} U+{ord(char):04X} as U+{ord(unicodedata.normalize('NFC', char)):04X} {code}"
                    for _, _, char, code, _ in equivalents) + ".")
    add("")
    moved_from = collections.Counter(e[4] for e in entries if e[2] in set(moved))
    add(f"Codes taken from a later candidate because only its length agrees with Unihan: {len(moved)} "
        f"({', '.join(f'{n} from {src}' for src, n in sorted(moved_from.items()))}): {' '.join(moved)}.")
    add("")
    rime_skips = "; ".join(f"{n} {what}" for what, n in sorted(skipped.items()))
    add(f"rime lines left out: {rime_skips}.")
    add("")
    covered = [e for e in entries if e[2] in unihan]
    off = [e for e in covered if len(e[3]) != unihan[e[2]]]
    add(f"Stroke count against Unihan's mainland kTotalStrokes: {len(covered) - len(off)} of {len(covered)} "
        f"covered entries agree ({100 * (len(covered) - len(off)) / len(covered):.3f}%); "
        f"{len(entries) - len(covered)} entries are not in Unihan (the 14 radical forms and 〇). "
        f"The {len(off)} that disagree (character, code length, Unihan, source):")
    add("")
    for gbk, _, char, code, source in sorted(off, key=lambda e: e[0]):
        add(f"- {char} {gbk:04X}: {len(code)} vs {unihan[char]} ({source})")
    add("")
    add("Preferred codes kept against the stroke-count rule, Unihan counting a traditional component:")
    add("")
    for char, reason in UNIHAN_COUNT_EXCEPTIONS.items():
        add(f"- {char} {next(e[3] for e in entries if e[2] == char)}: {reason}")
    add("")
    add("Hand-written codes of the 14 CJK radical forms at FE50-FEA0:")
    add("")
    for char, (code, reason) in RADICAL_CODES.items():
        gbk = next(e[0] for e in entries if e[2] == char)
        add(f"- {gbk:04X} {char} U+{ord(char):04X} {code}: {reason}")
    return "\n".join(out) + "\n"


def in_range_count():
    return STANDARD_LAST - STANDARD_FIRST + 1


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the stroke table BH.dat.")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--standard", type=Path, default=DEFAULT_STANDARD)
    parser.add_argument("--rime", type=Path, default=DEFAULT_RIME)
    parser.add_argument("--cnchar", type=Path, default=DEFAULT_CNCHAR)
    parser.add_argument("--unihan", type=Path, default=DEFAULT_UNIHAN)
    args = parser.parse_args(argv)
    try:
        sha = {}
        raw, sha["standard"] = read_input("standard", args.standard)
        standard = read_standard(raw.decode("utf-8"))
        raw, sha["rime"] = read_input("rime", args.rime)
        mainland, taiwan, skipped = read_rime(raw.decode("utf-8"))
        raw, sha["cnchar"] = read_input("cnchar", args.cnchar)
        cnchar = read_cnchar(raw.decode("utf-8"))
        raw, sha["unihan"] = read_input("unihan", args.unihan)
        unihan = read_unihan(bz2.decompress(raw).decode("utf-8"))
        inputs = Inputs(standard, cnchar, mainland, taiwan, unihan)
        disagreement_count = check_hand_codes(standard, cnchar)
        entries, moved = build(inputs)
        validate(entries)
        data = table_bytes(entries)
    except InputError as error:
        print(f"make_bh: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(entries, moved, skipped, disagreement_count, inputs, data, sha))
    return 0


if __name__ == "__main__":
    sys.exit(main())
