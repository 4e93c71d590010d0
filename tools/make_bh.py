#!/usr/bin/env python3
"""Builds data/BH.dat, the stroke table, from three public inputs.

Inputs (fixed versions, checked by SHA-256):
  rime-stroke dictionary   Debian rime-data-stroke 0.0~git20230204.c8bc405-1
                           /usr/share/rime-data/stroke.dict.yaml
  cnchar-order 3.2.6       npm, unpacked by tools/install-inputs.sh into
                           tools/node_modules/cnchar-order/cnchar.order.min.js
  Unihan 15.0.0            Debian unicode-data 15.0.0-1
                           /usr/share/unicode/Unihan_IRGSources.txt.bz2

Output: code page 936 (GBK) text without byte-order mark, CR LF between lines
and none after the last; five sections "<--N-->" ... "<--/N-->"; one entry
"<stroke digits> <character>" for each of the 21,003 Chinese characters of GBK
and for 〇. Digits: 1 横/提, 2 竖/竖钩, 3 撇, 4 点/捺, 5 every stroke with a turn.

Which code: cnchar-order, else rime's mainland block, else rime's Taiwan block
(that block holds the mainland code wherever the mainland block has none).
When the preferred code's length disagrees with Unihan's mainland
kTotalStrokes and a later candidate's length agrees, the later one is taken
(not for UNIHAN_COUNT_EXCEPTIONS). Before that, two systematic faults of the
mainland block are repaired (RIME_MAINLAND_REPAIRS). Hand-written codes come
first: DECISIONS where cnchar and rime disagree, CORRECTIONS where every input
is wrong, RADICAL_CODES for the radical forms that no input covers.

Usage: python3 tools/make_bh.py [--output FILE] [--rime FILE] [--cnchar FILE]
                                [--unihan FILE]
Prints the report (markdown) on standard output.
"""

import argparse
import bz2
import collections
import hashlib
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

DEFAULT_RIME = Path("/usr/share/rime-data/stroke.dict.yaml")
DEFAULT_CNCHAR = ROOT / "tools/node_modules/cnchar-order/cnchar.order.min.js"
DEFAULT_UNIHAN = Path("/usr/share/unicode/Unihan_IRGSources.txt.bz2")
DEFAULT_OUTPUT = ROOT / "data/BH.dat"

INPUT_SHA256 = {
    "rime": "c0c3f446ee50b3b0bdefd95cc58260aa91736f6d60eb0f60d381f13643abffe1",
    "cnchar": "3dbe473a9496d43c1ed8d782bc8673c500bac32d29cb3d72be72b25e82cdea38",
    "unihan": "52e6e55d22dd124d61dfbb845033fe354caf9a62ab84ac89aa0c374b0f8b99c5",
}
INPUT_NAMES = {
    "rime": "rime-data-stroke 0.0~git20230204.c8bc405-1 (stroke.dict.yaml)",
    "cnchar": "cnchar-order 3.2.6 (cnchar.order.min.js)",
    "unihan": "unicode-data 15.0.0-1 (Unihan_IRGSources.txt.bz2)",
}

# The rime file's comment line that ends the Taiwan block and opens the
# mainland block.
RIME_MAINLAND_MARK = "#The above entries derived from CNS11643"
# The Taiwan block gives this one code to 6,720 characters it has no stroke
# order for (it is the code of none of them); such lines are no data.
RIME_FILLER = "szhhhshspnhszs"
RIME_LETTERS = str.maketrans("hspnz", "12345")
# Systematic faults of the mainland block, repaired before the codes are
# chosen: (wrong, right, what).
RIME_MAINLAND_REPAIRS = (
    # 龍 as a component, in 40 characters of GBK (龐 龔 籠 聾 ... 龘) and 9
    # others, has a stray 竖 after 月 (17 strokes); the block's own 龍 and 70
    # other characters built on it have these 16 strokes. Without the repair
    # the stroke-count rule would fall back to the Taiwan block's 月 (3544).
    ("41431251121515111", "4143125111515111", "龍 with 17 strokes"),
    # 豐 (in 豐 酆 豔 灧 ... 23 characters) puts 山's middle 竖 between the two
    # 丰; it comes first, then 丰 丰, then 凵, as in 幽 and 豳 in every input
    # and as cnchar writes 酆.
    ("111221112521251431", "211121112521251431", "豐 with the middle 竖 after the first 丰"),
)

SECTION_TARGETS = {"1": 6241, "2": 3306, "3": 4976, "4": 4522, "5": 1959}

# GBK FE50-FEA0 (FE7F unused). Python's gbk codec rejects these 80 byte pairs,
# so they are listed here: the character each one stands for, as ICU 72's
# gb18030 decodes it, with the 14 that GB 18030-2005 left in private use
# replaced by their standard characters (the codes are looked up under those).
FE_ROW = {
    0xFE50: 0x2E81, 0xFE51: 0x20087, 0xFE52: 0x20089, 0xFE53: 0x200CC,
    0xFE54: 0x2E84, 0xFE55: 0x3473, 0xFE56: 0x3447, 0xFE57: 0x2E88,
    0xFE58: 0x2E8B, 0xFE59: 0x9FB4, 0xFE5A: 0x359E, 0xFE5B: 0x361A,
    0xFE5C: 0x360E, 0xFE5D: 0x2E8C, 0xFE5E: 0x2E97, 0xFE5F: 0x396E,
    0xFE60: 0x3918, 0xFE61: 0x9FB5, 0xFE62: 0x39CF, 0xFE63: 0x39DF,
    0xFE64: 0x3A73, 0xFE65: 0x39D0, 0xFE66: 0x9FB6, 0xFE67: 0x9FB7,
    0xFE68: 0x3B4E, 0xFE69: 0x3C6E, 0xFE6A: 0x3CE0, 0xFE6B: 0x2EA7,
    0xFE6C: 0x215D7, 0xFE6D: 0x9FB8, 0xFE6E: 0x2EAA, 0xFE6F: 0x4056,
    0xFE70: 0x415F, 0xFE71: 0x2EAE, 0xFE72: 0x4337, 0xFE73: 0x2EB3,
    0xFE74: 0x2EB6, 0xFE75: 0x2EB7, 0xFE76: 0x2298F, 0xFE77: 0x43B1,
    0xFE78: 0x43AC, 0xFE79: 0x2EBB, 0xFE7A: 0x43DD, 0xFE7B: 0x44D6,
    0xFE7C: 0x4661, 0xFE7D: 0x464C, 0xFE7E: 0x9FB9, 0xFE80: 0x4723,
    0xFE81: 0x4729, 0xFE82: 0x477C, 0xFE83: 0x478D, 0xFE84: 0x2ECA,
    0xFE85: 0x4947, 0xFE86: 0x497A, 0xFE87: 0x497D, 0xFE88: 0x4982,
    0xFE89: 0x4983, 0xFE8A: 0x4985, 0xFE8B: 0x4986, 0xFE8C: 0x499F,
    0xFE8D: 0x499B, 0xFE8E: 0x49B7, 0xFE8F: 0x49B6, 0xFE90: 0x9FBA,
    0xFE91: 0x241FE, 0xFE92: 0x4CA3, 0xFE93: 0x4C9F, 0xFE94: 0x4CA0,
    0xFE95: 0x4CA1, 0xFE96: 0x4C77, 0xFE97: 0x4CA2, 0xFE98: 0x4D13,
    0xFE99: 0x4D14, 0xFE9A: 0x4D15, 0xFE9B: 0x4D16, 0xFE9C: 0x4D17,
    0xFE9D: 0x4D18, 0xFE9E: 0x4D19, 0xFE9F: 0x4DAE, 0xFEA0: 0x9FBB,
}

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

# Every character on which cnchar and rime (its mainland block, or the Taiwan
# block where the mainland one has no entry) disagree, settled by hand from
# the components. The generator stops when the inputs show a disagreement
# missing here, or when an entry here is no longer one.
DECISIONS = {
    "字": ("445521", "宀 445 + 子 521 (横撇 竖钩 横); rime has 点 for the 横撇"),
    "邶": ("2113552", "北 21135 + 阝 52; cnchar writes 北's 撇 as 横 (its Taiwan form)"),
    "龟": ("3525115", "⺈ 35 + 丨 𠃍 一 一 乚 (25115); rime writes 横 for the 竖"),
    "耍": ("132522531", "而 132522 + 女 531; rime swaps 女's last two strokes"),
    "舢": ("335414252", "舟 335414 + 山 252; rime ends 山 with 横"),
    "谀": ("4532151134", "讠 45 + 臾 32151134 (臼 321511 + 人), as in 腴/萸/庾"),
    "钸": ("3111513252", "钅 31115 + 布 13252; rime ends 布 with 横"),
    "铆": ("3111535352", "钅 31115 + 卯 35352, as in 柳/聊; rime ends with 横"),
    "萏": ("12235321511", "艹 122 + 臽 35321511 (⺈ + 臼), as in 陷/焰"),
    "彘": ("551153113435",
           "彑 551, then 比's left half 一 𠄌, 矢 31134 between, 匕 35 right (left, middle, right)"),
    "剿": ("5552511123422", "巢 55525111234 + 刂 22; rime writes 横 for 果's first 竖"),
    "塍": ("3511431134121", "月 3511 + 丷 一 一 丿 ㇏ + 土 121, as in 滕/腾; rime starts with 竖"),
    "媾": ("5311122125211", "女 531 + 冓 1122125211, as in 篝/遘/觏 in both inputs; cnchar has the Taiwan 冓"),
    "蓐": ("1221311534124", "艹 122 + 辰 1311534 + 寸 124, as in 辱/褥; rime swaps 辰's 竖提 and 撇"),
    "搿": ("31133412513112", "手 as on the left of 拜 (3113) + 合 341251 + 手 3112"),
    "锺": ("31115312511211", "钅 31115 + 重 312511211; cnchar has 重 with a third 横 before the 竖"),
    "雌": ("21213532411121", "此 212135 + 隹 32411121, as in 鴜; cnchar writes 此's 撇 as 横"),
    "撅": ("121134315233534", "扌 121 + 厂 13 + 屰 431523 + 欠 3534, as in 厥/蕨/逆"),
    "膝": ("351112343424134", "月 3511 + 桼 12343424134 (木 人 氺), as in 漆; cnchar ends 144"),
    "霈": ("145244444411252", "⻗ 14524444 + 氵 441 + 巿 1252, as in 沛; rime ends 巿 with 横"),
    "齑": ("413432211121111", "齐 413432 above 韭 211121111; rime puts 齐's 丿 丨 after 韭"),
    "凝": ("4135311345452134", "冫 41 + 疑 35311345452134; rime has 竖 竖 in 矢"),
    "廨": ("4133535112533112", "广 413 + 解 3535112533112 (角 3535112), as in 解/懈"),
    "鲺": ("3525121153251214", "鱼 35251211 + 虱 53251214, as 虱 stands in both inputs"),
    "嚏": ("25112452512152134", "口 251 + 疐 ending in 疋 52134; rime ends 52124"),
    "豳": ("21353334135333452", "山's middle 竖 first, 豕 豕, then 凵 52, as in 幽 255455452"),
    "镧": ("31115425125431234", "钅 31115 + 门 425 + 柬 125431234 (点 before 撇), as in 阑/澜"),
    "黏": ("31234342413421251", "黍 312343424134 + 占 21251; cnchar has 黍 ending 4144"),
    "麒": ("4135221153512211134", "鹿 41352211535 + 其 12211134, as 鹿 stands in 麝/麋/麇"),
    "囊": ("1251245251251112213534", "bottom 𧘇 is 竖提 撇 捺 (534), as in 攮/衣; rime ends 524"),
    "麟": ("41352211535431234354152", "鹿 41352211535 + 粦 431234354152, as 鹿 stands in 麝/麋/麇"),
    "鼷": ("32151154454453443554134", "鼠 3215115445445 + 奚 3443554134, as in 溪; rime has 爫 3223"),
    "纛": ("1121554142511112343554234", "毒 112155414 + 縣 2511112343554234; rime's code has 24 strokes"),
    "齉": ("325111251211321251245251251112213534", "鼻 32511125121132 + 囊 1251245251251112213534"),
    "炽": ("433425134", "火 4334 + 只 25134; cnchar ends 144"),
    "弢": ("51552254", "弓 515 + 屮 522 (凵, then the middle 竖, as in 出) + 又 54"),
    "皙": ("1234331232511", "析 12343312 + 白 32511; cnchar drops 白's 撇 (12 strokes)"),
    "德": ("332122522114544", "彳 332 + 十 12 + 罒 25221 + 一 1 + 心 4544; cnchar has 撇 for 十's 竖"),
}

# Characters whose every input code is wrong for the mainland form, with the
# code written by hand.
CORRECTIONS = {
    "蠪": ("4143125111515111251214",
           "龍 4143125111515111 + 虫 251214; rime's mainland code has 23 strokes, its Taiwan one the Taiwan 月 3544"),
    "惸": ("442352511521",
           "忄 442 + 旬 352511 + 子 521; rime's mainland code drops a 横 of 日, its Taiwan one has the Taiwan 忄 and 子"),
    "輤": ("125111211212511",
           "車 1251112 + 青 11212511; rime's mainland code has an extra 横, its Taiwan one the Taiwan 青"),
}

# Characters whose Unihan count follows the traditional form of a component
# (瓦 as 5 strokes, 衤 as 6, 辶 as 4), so that the stroke-count rule would
# trade the mainland code for the Taiwan block's form: the preferred code
# stands.
UNIHAN_COUNT_EXCEPTIONS = {
    "瓧": "瓦 1554 + 十 12; Unihan counts 瓦 as 5",
    "瓱": "瓦 1554 + 毛 3115; Unihan counts 瓦 as 5",
    "膸": "月 3511 + 遀 with 辶 454; Unihan counts 辶 as 4",
    "裇": "衤 45234 + 血 325221; Unihan counts 衤 as 6",
    "襨": "衤 45234 + 對; Unihan counts 衤 as 6",
    "䙡": "衤 45234 + the rest; Unihan counts 衤 as 6",
    "䙌": "衤 45234 + the rest; Unihan counts 衤 as 6",
}

# GB2312 characters that only rime's Taiwan block covers (neither cnchar nor
# the mainland block has them). Each code was checked by hand against the
# mainland form; a GB2312 character from that block missing here stops the
# generator.
TAIWAN_BLOCK_CHECKED = {
    "丨": "竖", "丿": "撇", "丶": "点", "匚": "横, 竖折", "冖": "点, 横钩",
    "讠": "点, 横折提", "卩": "横折钩, 竖", "彳": "撇 撇 竖", "彡": "撇 撇 撇",
    "犭": "撇, 弯钩, 撇", "夂": "撇, 横撇, 捺", "饣": "撇, 横钩, 竖提",
    "宀": "点, 点, 横钩", "彐": "横折, 横, 横",
    "屮": "竖折, 竖, then the middle 竖 (as in 出 52252)",
    "纟": "撇折, 撇折, 提", "灬": "点 点 点 点",
}

ZERO = "〇"
ZERO_GBK = 0xA996


class InputError(Exception):
    pass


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


def repair_rime_mainland(mainland):
    """Applies RIME_MAINLAND_REPAIRS; returns the number of codes changed by
    each repair."""
    changed = collections.Counter()
    for codes in mainland.values():
        for i, code in enumerate(codes):
            for wrong, right, what in RIME_MAINLAND_REPAIRS:
                if wrong in code:
                    codes[i] = code = code.replace(wrong, right)
                    changed[what] += 1
    return changed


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


def candidates(char, cnchar, mainland, taiwan):
    found = []
    if char in cnchar:
        found.append(("cnchar", cnchar[char]))
    found += [("rime mainland", code) for code in mainland.get(char, [])]
    found += [("rime Taiwan", code) for code in taiwan.get(char, [])]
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


def rime_mainland_code(char, mainland, taiwan):
    """rime's mainland code: the mainland block's, else the Taiwan block's."""
    codes = mainland.get(char) or taiwan.get(char)
    return codes[0] if codes else None


def code_for(char, region, cnchar, mainland, taiwan, unihan):
    """(code, source, moved) of one character; moved tells whether the
    stroke-count rule passed over the preferred candidate."""
    if char in RADICAL_CODES:
        return RADICAL_CODES[char][0], "hand-written radical form", False
    if char in DECISIONS:
        return DECISIONS[char][0], "hand-settled disagreement", False
    if char in CORRECTIONS:
        return CORRECTIONS[char][0], "hand correction", False
    found = candidates(char, cnchar, mainland, taiwan)
    if not found:
        raise InputError(f"no input has a code for {char}")
    strokes = None if char in UNIHAN_COUNT_EXCEPTIONS else unihan.get(char)
    source, code, moved = choose(found, strokes)
    if source == "rime Taiwan" and region == "GB2312" and char not in TAIWAN_BLOCK_CHECKED:
        raise InputError(f"GB2312 character {char} would take rime's Taiwan-block code {code}")
    return code, source, moved


def build(cnchar, mainland, taiwan, unihan):
    """[(GBK code, region, character, code, source)], and the characters
    for which the stroke-count rule passed over the preferred candidate."""
    entries = []
    moved = []
    for gbk, region, char in gbk_characters():
        code, source, was_moved = code_for(char, region, cnchar, mainland, taiwan, unihan)
        if was_moved:
            moved.append(char)
        entries.append((gbk, region, char, code, source))
    return entries, moved


def check_decisions(cnchar, mainland, taiwan):
    """The disagreements between cnchar and rime must be exactly DECISIONS."""
    disagreements = set()
    for char, code in cnchar.items():
        rime = rime_mainland_code(char, mainland, taiwan)
        if rime is not None and rime != code:
            disagreements.add(char)
    missing = sorted(disagreements - set(DECISIONS))
    stale = sorted(set(DECISIONS) - disagreements)
    if missing or stale:
        raise InputError(f"cnchar/rime disagreements without a decision: {''.join(missing) or '-'}; "
                         f"decisions that are no disagreement: {''.join(stale) or '-'}")
    return len(disagreements)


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


def report(entries, moved, skipped, repaired, disagreement_count, unihan, data, sha):
    out = []
    add = out.append
    sections = collections.Counter(e[3][0] for e in entries)
    add("Inputs:")
    add("")
    for key in ("rime", "cnchar", "unihan"):
        add(f"- {INPUT_NAMES[key]}, SHA-256 `{sha[key]}`")
    add("")
    add(f"Table: {len(entries)} entries, {len(entries) + 10} lines, {len(data)} bytes, "
        f"SHA-256 `{hashlib.sha256(data).hexdigest()}`")
    add("")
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
    sources = ["cnchar", "rime mainland", "rime Taiwan", "hand-settled disagreement",
               "hand correction", "hand-written radical form"]
    regions = ["GB2312", "GBK/3", "GBK/4", "A996"]
    add("| source | " + " | ".join(regions) + " | all |")
    add("|---|" + "---:|" * (len(regions) + 1))
    for src in sources:
        add(f"| {src} | " + " | ".join(str(by_region[r][src]) for r in regions)
            + f" | {by_source[src]} |")
    add("")
    moved_from = collections.Counter(e[4] for e in entries if e[2] in set(moved))
    add(f"Codes taken from a later candidate because only its length agrees with Unihan: {len(moved)} "
        f"({', '.join(f'{n} from {src}' for src, n in sorted(moved_from.items()))}): {' '.join(moved)}.")
    add("")
    rime_skips = "; ".join(f"{n} {what}" for what, n in sorted(skipped.items()))
    repairs = "; ".join(f"{repaired[what]} with {what}" for _, _, what in RIME_MAINLAND_REPAIRS)
    add(f"rime lines left out: {rime_skips}. Mainland-block codes repaired: {repairs}.")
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
    add(f"cnchar and rime disagree on {disagreement_count} characters; each is settled by hand "
        "(code, reason):")
    add("")
    for char, (code, reason) in DECISIONS.items():
        add(f"- {char} {code}: {reason}")
    add("")
    add("Hand corrections (every input wrong for the mainland form):")
    add("")
    for char, (code, reason) in CORRECTIONS.items():
        add(f"- {char} {code}: {reason}")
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
    add("")
    add("GB2312 characters that only rime's Taiwan block covers, each checked by hand: "
        + " ".join(f"{c} {next(e[3] for e in entries if e[2] == c)}" for c in TAIWAN_BLOCK_CHECKED) + ".")
    return "\n".join(out) + "\n"


def read_input(key, path):
    try:
        raw = Path(path).read_bytes()
    except OSError as error:
        raise InputError(f"cannot read {INPUT_NAMES[key]} at {path}: {error.strerror}") from error
    digest = hashlib.sha256(raw).hexdigest()
    if digest != INPUT_SHA256[key]:
        raise InputError(f"{path} is not {INPUT_NAMES[key]}: SHA-256 {digest}, "
                         f"expected {INPUT_SHA256[key]}")
    return raw, digest


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the stroke table BH.dat.")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--rime", type=Path, default=DEFAULT_RIME)
    parser.add_argument("--cnchar", type=Path, default=DEFAULT_CNCHAR)
    parser.add_argument("--unihan", type=Path, default=DEFAULT_UNIHAN)
    args = parser.parse_args(argv)
    try:
        sha = {}
        raw, sha["rime"] = read_input("rime", args.rime)
        mainland, taiwan, skipped = read_rime(raw.decode("utf-8"))
        repaired = repair_rime_mainland(mainland)
        raw, sha["cnchar"] = read_input("cnchar", args.cnchar)
        cnchar = read_cnchar(raw.decode("utf-8"))
        raw, sha["unihan"] = read_input("unihan", args.unihan)
        unihan = read_unihan(bz2.decompress(raw).decode("utf-8"))
        disagreement_count = check_decisions(cnchar, mainland, taiwan)
        entries, moved = build(cnchar, mainland, taiwan, unihan)
        validate(entries)
        data = table_bytes(entries)
    except InputError as error:
        print(f"make_bh: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(entries, moved, skipped, repaired, disagreement_count, unihan, data, sha))
    return 0


if __name__ == "__main__":
    sys.exit(main())
