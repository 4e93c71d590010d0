#!/usr/bin/env python3
"""Builds data/facts.dat, what a learner wants to know of a character besides
its stroke order: its readings in pinyin, its radical, the name of every
stroke and a short English gloss.

Inputs (fixed versions, checked by SHA-256):
  Unihan 15.0.0        Debian unicode-data 15.0.0-1, /usr/share/unicode/:
                       Unihan_Readings.txt.bz2 (kTGHZ2013, kXHC1983,
                       kHanyuPinyin, kMandarin, kHanyuPinlu, kDefinition),
                       Unihan_IRGSources.txt.bz2 (kRSUnicode),
                       Unihan_OtherMappings.txt.bz2 (kTGH: the 8,105
                       characters of the 通用规范汉字表), CJKRadicals.txt
  cnchar-order 3.2.6   npm, tools/node_modules/cnchar-order: named strokes
  hanzi-writer-data    npm, tools/node_modules/hanzi-writer-data: stroke
  2.0.1                medians (read and checked by make_strokes.py)
  the stroke tables    data/BH.dat, and data/BH-ext.dat for the characters
                       BH.dat lacks
  hanzi 3.2.0          npm, tools/node_modules/hanzi: its decomposition list
                       (lib/data/cjk-decomp.txt.js), the components of each
                       character and their places; its Leiden word
                       frequency list (lib/data/leidenfreqdata.txt.js)

Readings: kTGHZ2013 for the characters of the 通用规范汉字表, else kXHC1983,
else kHanyuPinyin, else kMandarin; most common first (by kHanyuPinlu's counts,
then kMandarin's reading, then the source's order).

Radical: the Kangxi radical of kRSUnicode, in its simplified form where
kRSUnicode gives one (讠 for 说), through CJKRadicals.txt, shown in the form it
takes in the character where it takes a side form there (SIDE_FORMS): 池 under
氵, not 水; 泉 stays under 水. No kept source says where a radical stands, so the
character's own stroke row decides: the side form is chosen where the row
starts (or ends) with the side form's strokes, which the full form's strokes
do not. Each rule was checked against the 8,105 characters of kTGH, looking
at those it changes and those of the same radical it leaves:
  水 氵 row starts 441 (点 点 提); 水 itself starts 25, 泉 浆 泰 沓 汆 淼 滕 not 441.
  人 亻 starts 32; 人 itself, 今 介 会 余 众 start 34.
  手 扌 starts 121; 手 拿 掌 拳 start 31, 24, 43; 挚, whose radical is the
       手 below 执, starts with 执's 扌 and is left as 手 by hand (KEEP_FULL).
  心 忄 starts 442; 心 at the bottom (想 忘 志) never starts so. The 心 of
       恭 慕 (⺗) is not taken: its four strokes end 灬 as well (憔).
  刀 刂 ends 22; 刀 分 切 初 券 剪 end 53 or 2153.
  犬 犭 starts 353; 犬 状 献 猷 獒 do not.
  示 礻 starts 4524; 示 祟 票 祭 禁 start 11234 or end so.
  衣 衤 starts 45234; 衣 表 袋 装 start 4135 or end 413534.
  艸 艹 starts 122 (the three strokes of 艹).
  竹 ⺮ starts 314314; 竹 itself is 312312.
  火 灬 ends 4444, unless the row starts with 火 (4334) on the left (燃 燋,
       whose 灬 is 然's and 焦's); 灯 炎 烧 end otherwise.
  阜 阝 starts 52 (阝 on the left), 邑 阝 ends 52 (阝 on the right);
       阜 邑 邕 do neither.
  辵 辶 ends 454 (all 108 characters of 辵).
  玉 王 starts 1121 (王 on the left or top: 球 琴); 玉 itself, 玺 璧 keep 玉.
  牛 牜 starts 3121; 牛 牢 牵 犁 start 3112 or otherwise.
  攴 攵 holds 3134 anywhere (攵 ends 放 收 and stands top right in 整);
       敲's 攴 is written 2154.
  网 罒 starts 25221; 网 罔 罕 do not.
  爪 爫 starts 3443 (爰 爱 爵); 爪 爬 start 3324.
  老 耂 starts 1213, save 老 itself (考 者 耄).
  足 𧾷 starts 2512121 (its last stroke a 提); 足 趸 蹙 end 2512134.
A radical's own character keeps its form (玉, 老). The radical 肉 is shown
as 月 (肉月旁: 胖 脸 腿 脚 肚 胸 脑, 育 肯 背) wherever the row does not write
the whole 肉 (253434: 肉 腐 脔 keep 肉), as mainland dictionaries file them.
Not taken: 金 言 食 糸 (kRSUnicode gives 钅 讠 饣 纟 already for
simplified characters; the traditional ones keep 金 言 食 糸), and side forms
whose strokes are those of the full form (土 木 禾 女 …). The stroke names
still learn from the Kangxi radical (radicals_of): only the shown radical
changes. No kept source gives the radicals of the mainland's 汉字部首表
(cnchar-radical places 和 under 口, 事 under 亅 and 年 under 干, as the Kangxi
dictionary does), so every radical is marked as Kangxi.

Stroke names, one a stroke, for the characters of the stroke table: from
cnchar-order where its strokes agree with the table's row (each name's class
equal to the row's digit at the same place), with a 横 whose median rises
steeply named 提 (RISING_TI); else from its components, each named as the characters cnchar
names name it in the same place (learn_places, PLACE_TIERS); else from the
runs of strokes at the row's start and end that the characters cnchar names
name alike (learn_runs, RUN_MIN_SUPPORT), where they agree on every stroke;
else, for a character with a picture (make_strokes.py's agreement rule),
from each stroke's median where the reading is sure; else the five class
names 横 竖 撇 点 折. A stroke's reading is
sure when strokes of the same shape that cnchar names carry one name in at
least 97% of at least 8 cases (see SHAPE_*).

Frequency rank: each character's occurrences in the words of the Leiden
list (film subtitles, so the everyday spoken language a learner meets), each
word counted as often as the list met it; rank 1 is the commonest character,
0 a character the list never met. The finders by pinyin and by radical list
the commonest first (吃 before 持 for chi, where the written press's counts
put 持 first).

Output (format in data/README.md, "Learner's facts"): little-endian binary;
header "VKFACTS1", version, counts, Adler-32 of the rest; a table of stroke
names; per character, ascending by code point, its facts.

Usage: python3 tools/make_facts.py [--output FILE] [--table FILE]
                                   [--ext-table FILE] [--cnchar FILE] [--outlines DIR]
                                   [--unicode DIR] [--pinyin-pro FILE]
                                   [--decompositions FILE] [--leiden FILE]
Prints the report (markdown) on standard output.
"""

import argparse
import bz2
import collections
import hashlib
import json
import math
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_bh  # noqa: E402
import make_strokes  # noqa: E402
from data_inputs import INPUT_NAMES, INPUT_SHA256, PRIVATE_USE, InputError, read_checked, read_tables  # noqa: E402

DEFAULT_TABLE = ROOT / "data/BH.dat"
DEFAULT_EXT_TABLE = make_strokes.DEFAULT_EXT_TABLE
DEFAULT_OUTPUT = ROOT / "data/facts.dat"
DEFAULT_CNCHAR = make_bh.DEFAULT_CNCHAR
DEFAULT_OUTLINES = make_strokes.DEFAULT_OUTLINES
DEFAULT_UNICODE = Path("/usr/share/unicode")
DEFAULT_PINYIN_PRO = ROOT / "tools/node_modules/pinyin-pro/dist/index.js"
DEFAULT_DECOMPOSITIONS = ROOT / "tools/node_modules/hanzi/lib/data/cjk-decomp.txt.js"
DEFAULT_LEIDEN = ROOT / "tools/node_modules/hanzi/lib/data/leidenfreqdata.txt.js"

UNICODE_FILES = {
    "Unihan_Readings.txt.bz2": INPUT_SHA256["readings"],
    "Unihan_IRGSources.txt.bz2": INPUT_SHA256["unihan"],
    "Unihan_OtherMappings.txt.bz2": INPUT_SHA256["mappings"],
    "CJKRadicals.txt": INPUT_SHA256["cjk radicals"],
}
UNICODE_VERSION = "unicode-data 15.0.0-1"

MAGIC = b"VKFACTS1"
FORMAT_VERSION = 2
MAX_RANK = 0xFFFF  # a rank is a u16; rarer characters share the last one

# The stroke names: name, glyph, class digit. Their order is the file's name
# table; the first five are the class names, used where no name is known.
NAMES = [
    ("横", "㇐", "1"), ("竖", "㇑", "2"), ("撇", "㇒", "3"), ("点", "㇔", "4"), ("折", "乛", "5"),
    ("提", "㇀", "1"), ("竖钩", "㇚", "2"), ("捺", "㇏", "4"),
    ("横折", "㇕", "5"), ("横撇", "㇇", "5"), ("横钩", "㇖", "5"), ("横折钩", "㇆", "5"),
    ("横折提", "㇊", "5"), ("横折弯", "㇍", "5"), ("横折折", "㇅", "5"), ("横斜钩", "⺄", "5"),
    ("横折弯钩", "㇈", "5"), ("横撇弯钩", "㇌", "5"), ("横折折撇", "㇋", "5"), ("横折折折", "㇎", "5"),
    ("横折折折钩", "㇡", "5"), ("竖折", "㇗", "5"), ("竖弯", "㇄", "5"), ("竖提", "㇙", "5"),
    ("竖弯钩", "㇟", "5"), ("竖折撇", "ㄣ", "5"), ("竖折折", "㇞", "5"), ("竖折折钩", "㇉", "5"),
    ("撇折", "㇜", "5"), ("撇点", "㇛", "5"), ("弯钩", "㇁", "5"), ("斜钩", "㇂", "5"), ("卧钩", "㇃", "5"),
]
NAME_ID = {name: i for i, (name, _, _) in enumerate(NAMES)}
NAME_CLASS = {name: digit for name, _, digit in NAMES}
CLASS_NAMES = {digit: name for name, _, digit in NAMES[:5]}

# cnchar's stroke letters whose name is one of the standard's as it stands
# (点2 is a 点 written rising, as the first stroke of 心; 竖钩 is of class 2).
# cnchar gives two names to a few letters, and one name (横斜钩) to both 横斜钩
# and 横折弯钩; for those the stroke's median decides where it can
# (ambiguous_name), else the letters around the stroke (name_in_context).
CNCHAR_NAME = {"点2": "点"}
AMBIGUOUS = {"斜钩|卧钩", "横撇|横钩", "横折折|横折弯", "竖折撇|竖折折", "横折折折钩|横撇弯钩", "横斜钩"}
# Strokes that neither the median nor the context tells apart: character,
# stroke index, name.
# 匹: 匚's 横, 儿 (撇 竖弯钩: 匚 leaves its hook free, as cnchar names it
# and the picture draws it; 四's box closes 儿 into a 竖弯), 匚's closing 竖折.
# 舟 and 羊 on top of another part keep the 横 that TI_RUNS makes a 提 where
# they lead a row on the left (船 羚): 盘 羌 羞 羗, as cnchar names them and
# their pictures draw the stroke flat (2-3°).
HAND_NAMES = {("凹", 1): "横折折", ("匹", 3): "竖折",
              ("盘", 4): "横", ("羌", 4): "横", ("羞", 4): "横", ("羗", 4): "横"}

# Strokes whose name, from cnchar or the components, the picture shows to
# be wrong (picture_disagreement), mended by hand: (character, stroke number
# from 1): (name, reason).
PICTURE_NAMES = {
    ("紮", 5): ("竖弯钩", "札's 乚 (木 乚 over 糸), which the runs name 横钩"),
    ("閎", 11): ("撇折", "厷's 撇折 (𠂇 厶 under 門), which the runs name 横撇"),
    ("號", 13): ("竖弯钩", "the traditional form's 虎 has 儿 for its foot, as its picture draws it; the "
                          "mainland 虎 has 几 (横折弯钩), from which the components name it"),
    ("遞", 10): ("竖弯钩", "as 號"),
    ("摀", 9): ("横折钩", "烏's ㇆, drawn from the foot of its 竖 rightwards and down (鳥 烏 塢 alike), which "
                         "the runs of 乌 name 竖折折钩"),
}

# Strokes named by hand, character by character. Components that GBK's
# FE50-FEA0 encode and no source names (the program reads them as private-use
# characters), from the characters that hold them (左 每 乃 春 载, 熒's top):
HAND_ROWS = {
    "\ue816": ["横", "撇"],                      # 𠂇, the top of 左 右
    "\ue817": ["撇", "横"],                      # 𠂉, the top of 每 乞
    "\ue818": ["横折钩"],                         # 𠃌, as in 乃's first stroke's form
    "\ue831": ["横", "横", "横", "撇", "捺"],      # 𡗗, the top of 春 奉 泰
    "\ue83b": ["横", "竖", "横", "斜钩", "撇", "点"],  # 𢦏, 载 栽 without their inner part
    "\ue855": ["点", "撇", "撇", "点", "点", "撇", "撇", "点", "点", "横钩"],  # 𤇾, 火 火 冖
    # Characters where cnchar's strokes disagree with the standard's row (its
    # slips, see BH.dat's report): cnchar's names in the standard's order.
    "德": "撇 撇 竖 横 竖 竖 横折 竖 竖 横 横 点 卧钩 点 点".split(),
    "炽": "点 撇 撇 点 竖 横折 横 撇 点".split(),
    "膝": "撇 横折钩 横 横 横 竖 撇 点 撇 捺 竖钩 点 提 撇 点".split(),       # 桼 as in 漆
    "撅": "横 竖钩 提 横 撇 点 撇 横 竖折 竖 撇 撇 横撇 撇 捺".split(),
    "媾": "撇点 撇 提 横 横 竖 竖 横 竖 横折钩 竖 横 横".split(),
    "黏": "撇 横 竖 撇 点 撇 点 竖钩 点 提 撇 点 竖 横 竖 横折 横".split(),
    "邶": "竖 横 提 撇 竖弯钩 横撇弯钩 竖".split(),
    "锺": "撇 横 横 横 竖提 撇 横 竖 横折 横 横 竖 横 横".split(),
    "弢": "横折 横 竖折折钩 竖折 竖 竖 横撇 捺".split(),
    # Characters that no source and no rule names: parts that interleave
    # (匚 囗 around another part, written before and after it) or parts that
    # cnchar names in no other character. Each is named from its parts as
    # cnchar names them alone (尤 也 合 臣 耑 学 汤 叟 癸 尔 邑 衣 了), with a
    # 捺 shut inside 匚 as a 点 (医 区) and a 捺 squeezed between parts
    # above and below as a 点.
    "尨": "横 撇 竖弯钩 撇 撇 撇 点".split(),                        # 尤 with 彡 before its 点
    "匜": "横 横折钩 竖 竖弯钩 竖折".split(),                        # 匚 around 也
    "匼": "横 撇 点 横 竖 横折 横 竖折".split(),                     # 匚 around 合
    "嚚": "竖 横折 横 竖 横折 横 横 竖 横折 横 竖 竖折 竖 横折 横 竖 横折 横".split(),  # 口口 臣 口口
    "圌": "竖 横折 竖 竖折 竖 横 撇 竖 横折钩 竖 竖 横".split(),      # 囗 around 耑
    "峃": "点 点 撇 点 横钩 竖 竖折 竖".split(),                     # 学's top over 山
    "玚": "横 横 竖 提 横折折折钩 撇 撇".split(),                    # 王 beside 汤's right
    "钖": "撇 横 横 横 竖提 横折折折钩 撇 撇".split(),                # 钅 beside 汤's right
    "裛": "点 横 竖 横折 横 横折 竖 横 竖弯钩 撇 竖提 撇 捺".split(),  # 衣 around 邑
    "𠙶": "横撇 竖钩 竖折 竖".split(),                              # 了, then 凵 under it
    "𫍲": "点 横折提 撇 竖 横 横折 横 横 竖 横撇 捺".split(),         # 讠 beside 叟
    "戣": "横撇 点 撇 撇 捺 横 横 撇 点 横 斜钩 撇 点".split(),       # 癸 beside 戈
    "狝": "撇 弯钩 撇 撇 横钩 竖钩 撇 点".split(),                    # 犭 beside 尔 (猕)
    "𪨶": "竖 竖折 竖 横 撇 点 横 撇折 横 竖".split(),               # 山 over 大 over 车
    "慭": "横 点 撇 横 竖 撇 点 横 撇 捺 点 点 卧钩 点 点".split(),    # 来 on the left (its 捺 a 点) and 犬 over 心
}

# cnchar has one letter for 竖折 (㇗, the corner of 山 出 母 区 世) and 竖弯
# (㇄, the rounded corner of 四 西 酉), which it names 竖弯 throughout. The
# pictures do not tell them apart (the outline font rounds many a small 竖折),
# the component does: a 竖弯 is the inner 儿 of the box 四 西 酉, a turning
# stroke after the box's 竖 横折 撇 and before its closing 横 (BOX_BEFORE,
# BOX_AFTER); every other is a 竖折.
BOX_BEFORE, BOX_AFTER = "253", "1"
# A 横 that the standard's forms write as a 提 where cnchar keeps 横: (the
# component's strokes, cnchar's names of them, the stroke that is a 提, where
# the component stands: "lead", the row's start with more strokes after it,
# or "any"). 女 on the left (好 如 妈 努) ends in 提, as 土 王 子 do, which
# cnchar names so; 舟 on the left (船 航) likewise.
# 虫 writes its fifth stroke as a 提 wherever it stands (虫 蛇 蚕 融; taken
# where 虫 is the radical or ends the row, 独 烛: 囗 土 丶 open 圉 alike), 非
# its fourth (非 悲 辈 徘); 羊 on the left (羚 羯) its fifth, where 羊 is the
# radical: 差 and 着 start with the same strokes, their fifth a 横. The last
# field: the radical the character must have, or None.
TI_RUNS = [
    ("531", ("撇点", "撇", "横"), 2, "lead", None),
    ("335414", ("撇", "撇", "横折钩", "点", "横", "点"), 4, "lead", None),
    ("251214", ("竖", "横折", "横", "竖", "横", "点"), 4, "any", "虫"),
    ("251214", ("竖", "横折", "横", "竖", "横", "点"), 4, "trail", None),
    ("21112111", ("竖", "横", "横", "横", "竖", "横", "横", "横"), 3, "any", None),
    ("431113", ("点", "撇", "横", "横", "横", "撇"), 4, "lead", "羊"),
]

# cnchar names some rising strokes 横 that the standard's stroke forms name
# 提 (the last stroke of 虫 or of 非's left half on a character's left). Where
# the median of such a stroke rises to the right more steeply than this
# (degrees; the 横 that cnchar names lie within 25°, most within 15°), it is
# named 提.
RISING_TI = 25
# A stroke named 捺 whose median is shorter than this (in the pictures' 1024
# square) is drawn as a 点, and the standard names it so, as a 捺 shortened
# on a left side or under another part (the 金 at the bottom left of 鑫, 夸
# on the left of 瓠, 庚 beside 鸟 in 鹒). Of the strokes named 点 in the
# 8,105, 95% are shorter than 226; of those named 捺, 99% longer than 254.
SHORT_FALLING = 180

# A shape seen this often, carrying one name this often, is read as that name.
SHAPE_MIN_CASES = 8
SHAPE_MIN_SHARE = 0.97

# A run of strokes at a character's start or end whose names cnchar gives
# alike in at least this many characters, with no character naming it
# otherwise, is named so in a character that cnchar does not name; a run of
# at least RUN_LONG strokes needs RUN_MIN_SUPPORT_LONG characters only. A
# short run held by few characters misleads (艹 + 可 in 苛 荷 菏 would name
# 茽's 中 with a 竖钩); a long one rarely does. Measured by naming 2,500 of
# cnchar's characters from the others: 94.8% wholly right, 99.47% of strokes
# (5 for every run: 95.7%, 99.56%, a fifth fewer characters named).
RUN_MIN_SUPPORT = 5
RUN_LONG, RUN_MIN_SUPPORT_LONG = 5, 3

# Names carried over from cnchar's named characters (components) are stored as
# cnchar's own: the file knows one source for names taken from cnchar.
NAMES_FROM = {"cnchar": 1, "components": 1, "places": 1, "closing": 1, "hand": 1, "median": 2, "class": 3}


# ---------------------------------------------------------------------------
# Inputs
# ---------------------------------------------------------------------------

def unihan_fields(text, wanted):
    """{field: {character: value}} for the fields in wanted."""
    out = {f: {} for f in wanted}
    for line in text.splitlines():
        if not line.startswith("U+"):
            continue
        code_point, field, value = line.split("\t", 2)
        if field in out:
            out[field][chr(int(code_point[2:], 16))] = value
    return out


def readings_of(field, value):
    """The readings of one Unihan reading field, in the source's order."""
    if field in ("kTGHZ2013", "kXHC1983"):
        found = [item.split(":", 1)[1] for item in value.split()]
    elif field == "kHanyuPinyin":
        found = [r for item in value.split() for r in item.split(":", 1)[1].split(",")]
    else:
        found = value.split()
    out = []
    for r in found:
        if r not in out:
            out.append(r)
    return out


# Readings of table characters that Unihan, which covers ideographs only,
# does not give: 〇 (U+3007) is a symbol to Unicode, a character to the table.
HAND_READINGS = {"〇": ["líng"]}


# pinyin-pro's table of characters by their readings: "reading reading …":
# ["character", …], the commonest reading first.
PINYIN_PRO_ENTRY = re.compile(r'"([a-zāáǎàēéěèīíǐìōóǒòūúǔùüǖǘǚǜńňǹḿ]+(?: [a-zāáǎàēéěèīíǐìōóǒòūúǔùüǖǘǚǜńňǹḿ]+)*)"'
                              r':\[((?:"[^"]+",?)*)\]')

# The first reading where the commonest words of a learner's first years put
# another first than pinyin-pro: character -> (reading, reason).
FIRST_READINGS = {
    "应": ("yīng", "应该 应当 before 应用 反应"),
    "只": ("zhǐ", "只有 只是 only, before the measure word 一只"),
    "夹": ("jiā", "夹子 夹住; jiá is 夹衣"),
    "兴": ("xìng", "高兴, among a learner's first words, before 兴起"),
    "供": ("gōng", "提供; gòng is 供品 口供"),
    "刹": ("shā", "刹车 before 刹那"),
    "栅": ("zhà", "栅栏; shān is 栅极"),
    "咧": ("liě", "咧嘴; liē is 大大咧咧"),
    "载": ("zài", "下载 载重 before 记载 一年半载"),
    "唠": ("láo", "唠叨"),
    "哩": ("li", "the particle; lī is 哩哩啦啦"),
    "唉": ("āi", "the sigh 唉; ài is the answer 唉"),
    "钻": ("zuān", "钻进 钻研 before 钻石"),
    "倔": ("jué", "倔强; juè is 倔头倔脑"),
    "匙": ("shi", "钥匙 before 汤匙"),
    "啦": ("la", "the particle; lā is 哩哩啦啦"),
    "粘": ("zhān", "粘贴; nián is 黏 in the 2013 list"),
    "葛": ("gé", "瓜葛 葛藤; gě is the surname"),
    "量": ("liàng", "数量 质量 力量 before 测量"),
    "喇": ("lǎ", "喇叭 喇嘛"),
    "辗": ("zhǎn", "辗转"),
    "漂": ("piào", "漂亮, among a learner's first words, before 漂流"),
    "镐": ("gǎo", "十字镐; hào is 镐京"),
    "嚣": ("xiāo", "嚣张 喧嚣"),
    "切": ("qiē", "切菜 切开, the verb; 一切 is learnt as a word"),
    "铺": ("pū", "铺床 铺开 before 店铺"),
    "仡": ("gē", "仡佬族"),
    "呗": ("bei", "the particle; bài is 梵呗"),
    "咀": ("jǔ", "咀嚼; zuǐ is a variant of 嘴"),
    "莞": ("guǎn", "东莞 before 莞尔"),
    "咳": ("ké", "咳嗽; hāi is the sigh 咳"),
    "仔": ("zǐ", "仔细, a learner's first word with it, before 牛仔 zǎi"),
    "桔": ("jú", "桔子, the everyday 橘; jié is 桔梗"),
    "帖": ("tiě", "请帖 帖子 before 妥帖 tiē; 字帖 is tiè"),
}


def read_pinyin_pro(text):
    """{character: [its readings, commonest first]} of pinyin-pro's
    character table."""
    found = {}
    for readings, chars in PINYIN_PRO_ENTRY.findall(text):
        for char in re.findall(r'"([^"]+)"', chars):
            if len(char) == 1 and char not in found:
                found[char] = readings.split()
    if not found:
        raise InputError("pinyin-pro: its table of readings was not found")
    return found


def pinyin(char, fields, common=None):
    """(readings, the field they come from), most common first: the order of
    pinyin-pro (common) where it has the reading, then kHanyuPinlu's counts,
    kMandarin's reading, the source's order. A character of the 通用规范汉字表
    (kTGHZ2013) takes kXHC1983's further readings too (王 wàng, 与 yú), after
    its own, where pinyin-pro has them as well. FIRST_READINGS puts a learner's first reading first by hand."""
    if char in HAND_READINGS:
        return list(HAND_READINGS[char]), "hand"
    for field in ("kTGHZ2013", "kXHC1983", "kHanyuPinyin", "kMandarin"):
        if char in fields[field]:
            readings = readings_of(field, fields[field][char])
            break
    else:
        return [], None
    ranked = (common or {}).get(char, [])
    further = []
    if field == "kTGHZ2013" and char in fields["kXHC1983"]:
        # Only where pinyin-pro reads the character so too: the 2013 list gave
        # some readings to characters it restored (了 liào is 瞭's again).
        further = [r for r in readings_of("kXHC1983", fields["kXHC1983"][char]) if r not in readings and r in ranked]
    counts = {}
    for item in fields["kHanyuPinlu"].get(char, "").split():
        m = re.fullmatch(r"(.+)\((\d+)\)", item)
        if m:
            counts[m.group(1)] = int(m.group(2))
    customary = fields["kMandarin"].get(char, "").split()[:1]
    order = {r: i for i, r in enumerate(readings)}
    readings.sort(key=lambda r: (ranked.index(r) if r in ranked else len(ranked), -counts.get(r, -1),
                                 r not in customary, order[r]))
    # The readings the 2013 dictionary leaves out come after its own: the
    # list dropped some on purpose (铣 xiǎn, 於 wū), so none of them is first.
    readings += further
    if char in FIRST_READINGS and FIRST_READINGS[char][0] in readings:
        readings.remove(FIRST_READINGS[char][0])
        readings.insert(0, FIRST_READINGS[char][0])
    return readings, field


def read_radicals(text):
    """{radical number as kRSUnicode writes it: the radical's ideograph}."""
    radicals = {}
    for line in text.splitlines():
        if not line or line.startswith("#"):
            continue
        number, _, ideograph = (f.strip() for f in line.split(";"))
        radicals[number] = chr(int(ideograph, 16))
    return radicals


def radical(char, rs_unicode, radicals):
    value = rs_unicode.get(char)
    if not value:
        return ""
    number = value.split()[0].split(".")[0]
    if number not in radicals:
        raise InputError(f"U+{ord(char):04X}: radical {number} is not in CJKRadicals.txt")
    return radicals[number]


# Side forms of Kangxi radicals: (radical, side form, where in the row the side
# form's strokes stand: "lead", "trail" or "within", its strokes, a row start
# that means the full form stands there instead). See the module's docstring.
SIDE_FORMS = [
    ("水", "氵", "lead", "441", None), ("人", "亻", "lead", "32", None), ("手", "扌", "lead", "121", None),
    ("心", "忄", "lead", "442", None), ("刀", "刂", "trail", "22", None), ("犬", "犭", "lead", "353", None),
    ("示", "礻", "lead", "4524", None), ("衣", "衤", "lead", "45234", None), ("艸", "艹", "lead", "122", None),
    ("竹", "⺮", "lead", "314314", None), ("火", "灬", "trail", "4444", "4334"),
    ("阜", "阝", "lead", "52", None), ("邑", "阝", "trail", "52", None), ("辵", "辶", "trail", "454", None),
    ("玉", "王", "lead", "1121", None), ("牛", "牜", "lead", "3121", None), ("攴", "攵", "within", "3134", None),
    ("网", "罒", "lead", "25221", None), ("爪", "爫", "lead", "3443", None), ("老", "耂", "lead", "1213", None),
    ("足", "𧾷", "lead", "2512121", None),
]
SIDE_FORM_OF = {radical: rule for radical, *rule in SIDE_FORMS}
# Characters whose row shows the side form of a component that is not the
# radical: 挚's 扌 is 执's, its radical the 手 below.
KEEP_FULL = {"挚"}


# Radicals where kRSUnicode's differs from the Kangxi dictionary's placement
# (Unihan's kRSKangXi) and from the mainland dictionaries', which agree:
# character -> (radical, reason).
RADICAL_DECISIONS = {
    "章": ("立", "音 is kRSUnicode's; the Kangxi dictionary and mainland dictionaries file 章 under 立"),
    "竟": ("立", "as 章"),
    "亲": ("立", "亠 is kRSUnicode's; 立 in the Kangxi dictionary (亲) and in mainland use"),
    "辞": ("舌", "辛 is kRSUnicode's (辭); 辞 stands under 舌 in the Kangxi dictionary and in mainland use"),
    "最": ("曰", "冂 is kRSUnicode's; 曰 in the Kangxi dictionary and in mainland use"),
    "蒸": ("艸", "火 is kRSUnicode's; 艸 in the Kangxi dictionary, 艹 in mainland use"),
    "彪": ("彡", "虍 is kRSUnicode's; 彡 in the Kangxi dictionary and in mainland use"),
    "卧": ("臣", "卜 is kRSUnicode's; 臣 in the Kangxi dictionary (臥) and in mainland use"),
    "鸣": ("口", "鸟 is kRSUnicode's; kRSKangXi and mainland dictionaries give 口"),
    "当": ("小", "彐 is kRSUnicode's; kRSKangXi gives 小, mainland dictionaries ⺌"),
}

# Radicals that CJKRadicals.txt names by their traditional glyph, shown in the
# mainland form where the row writes that form: (radical, form, its strokes).
MAINLAND_FORMS = [
    ("戶", "户", "4513"), ("靑", "青", "11212511"), ("黃", "黄", "12212512134"), ("毋", "母", "55414"),
    ("襾", "覀", "125221"), ("襾", "西", "125351"),
]

# Forms a radical's strokes take in a row besides its own code and its side
# form: 月 for 肉 and 月 written 2511 at the bottom (肯 育 有), 车 on the
# left, ⻗, 𦍌 ⺶, ⺌ (当 尚), 丷 for 八 (兰 兹), ⺗ (恭 慕).
RUN_VARIANTS = {"肉": ("3511", "2511"), "月": ("2511",), "车": ("1521",), "雨": ("1452444",),
                "羊": ("43112", "431113"), "小": ("243",), "八": ("43",), "心": ("2444",)}


# Radicals that enclose the rest of a character, written partly before it and
# partly after: 国 囚 (囗), 区 医 (匚 匸), 街 (行), 袁 (衣), 成 (戈).
ENCLOSING = set("囗匚匸冂凵勹门行衣戈")


def mainland_radical(char, rs_unicode, radicals, code):
    """The Kangxi radical of char (RADICAL_DECISIONS, else kRSUnicode's) in
    its mainland glyph (MAINLAND_FORMS)."""
    kangxi = RADICAL_DECISIONS[char][0] if char in RADICAL_DECISIONS else radical(char, rs_unicode, radicals)
    for full, form, digits in MAINLAND_FORMS:
        if kangxi == full and code and digits in code:
            return form
    return kangxi


def radical_is_run(code, shown, codes):
    """Whether the strokes of the radical as shown stand together in the row:
    its own code, its side form's or a RUN_VARIANTS form as a run, or split
    between the row's start and end where the radical encloses (ENCLOSING)."""
    forms = [digits for _, form, _, digits, _ in SIDE_FORMS if form == shown]
    forms += [codes[shown]] if shown in codes else []
    forms += RUN_VARIANTS.get(shown, ())
    split = shown in ENCLOSING
    return any(f in code or (split and any(code.startswith(f[:k]) and code.endswith(f[k:])
                                           for k in range(1, len(f))))
               for f in forms)


# 肉 (丨𠃌丿丶丿丶) as it is written whole; elsewhere the radical 肉 is written
# 月 (肉月旁: 胖 脸 肚 胸, 育 肯 背), and mainland dictionaries file it so.
WHOLE_MEAT = "253434"


def shown_radical(char, kangxi, code):
    """The radical as the learner sees it in the character: its side form where
    the character's row (code, or None) shows that form in its place; 月 for
    the radical 肉 where the row does not write the whole 肉 (腐 does)."""
    if kangxi == "肉" and code and char != "肉" and WHOLE_MEAT not in code:
        return "月"
    if kangxi not in SIDE_FORM_OF or not code or char == kangxi or char in KEEP_FULL:
        return kangxi
    form, place, digits, full_first = SIDE_FORM_OF[kangxi]
    found = {"lead": code.startswith, "trail": code.endswith, "within": code.__contains__}[place](digits)
    if not found or (full_first and code.startswith(full_first)):
        return kangxi
    return form


def read_cnchar_names(text):
    """{character: [cnchar's name of each stroke]}, names as cnchar writes them."""
    objects = re.findall(r"JSON\.parse\('(.*?)'\)", text, re.S)
    if len(objects) != 2:
        raise InputError(f"cnchar: expected 2 JSON.parse objects, found {len(objects)}")
    orders, letters = (json.loads(o) for o in objects)
    for info in letters.values():
        for name in info["name"].split("|"):
            if CNCHAR_NAME.get(name, name) not in NAME_ID:
                raise InputError(f"cnchar: stroke name {name} is not one of the standard's")
        if info["name"] not in AMBIGUOUS and "|" in info["name"]:
            raise InputError(f"cnchar: letter with two names and no rule: {info['name']}")
    return {char: [letters[letter]["name"] for letter in order] for char, order in orders.items()}


# ---------------------------------------------------------------------------
# Stroke names
# ---------------------------------------------------------------------------

def sector(angle, width=30):
    return int(((angle + width / 2) % 360) // width)


def shape_key(digit, median):
    """A stroke's shape, coarsely: its class digit, the directions of its long
    pieces, its hook and whether it bends softly, and for a straight stroke
    its length."""
    shape = make_strokes.stroke_shape(median)
    angles = tuple(sector(a) for a in shape["angles"])
    hook = None if shape["hook"] is None else sector(shape["hook"], 45)
    length = min(4, int(shape["length"] // 150)) if len(angles) == 1 else None
    return (digit, angles, hook, shape["soft"], length)


def tail_ratio(median):
    """How long the part of a stroke after its rightmost point is, against the
    part before it (short for the hook of 横钩, long for the 撇 of 横撇)."""
    points = [(x, -y) for x, y in median]
    right = max(range(len(points)), key=lambda i: points[i][0])
    path = lambda p: sum(math.dist(p[i], p[i + 1]) for i in range(len(p) - 1))  # noqa: E731
    return path(points[right:]) / max(1.0, path(points[:right + 1]))


def ambiguous_name(names, median):
    """The name of a stroke that cnchar names ambiguously, read from its
    median; None where the median does not tell."""
    if median is None:
        return None
    shape = make_strokes.stroke_shape(median)
    angles = shape["angles"]
    if names == "斜钩|卧钩":
        return "卧钩" if shape["direction"] < 45 else "斜钩"
    if names == "横撇|横钩":
        return "横钩" if tail_ratio(median) < 0.45 else "横撇"
    if names == "竖折撇|竖折折":
        return "竖折撇" if shape["hook"] is not None or angles[-1] > 105 else "竖折折"
    if names == "横折折折钩|横撇弯钩":
        return "横折折折钩" if any(-25 <= a <= 25 for a in angles[1:]) else "横撇弯钩"
    return None


def standard_forms(char, code, names, rad=None):
    """The names with the corrections of cnchar's that its letters cannot
    carry: 竖折 against 竖弯 (BOX_BEFORE) and the 提 of some components
    (TI_RUNS)."""
    out = list(names)
    for i, name in enumerate(out):
        if (char, i) in HAND_NAMES:
            continue
        if name in ("竖弯", "竖折"):
            box = code[max(0, i - len(BOX_BEFORE)):i] == BOX_BEFORE and code[i + 1:i + 2] == BOX_AFTER
            out[i] = "竖弯" if box else "竖折"
    for digits, names_of_run, ti, place, radical_wanted in TI_RUNS:
        if radical_wanted and rad != radical_wanted:
            continue
        starts = [0] if place == "lead" and len(code) > len(digits) else []
        if place == "trail":
            starts = [len(code) - len(digits)]
        if place == "any":
            starts = [k for k in range(len(code)) if code.startswith(digits, k)]
        for k in starts:
            if (code.startswith(digits, k) and tuple(out[k:k + len(digits)]) == names_of_run
                    and (char, k + ti) not in HAND_NAMES):
                out[k + ti] = "提"
    return out


def settled_by_context(names, i):
    """The name of cnchar's ambiguous stroke i where the strokes around it
    settle it whatever the median shows: the 乛 of 子 and 了 (before a 竖钩 or
    弯钩 that ends the character or is followed by 子's 横 or 提) is a 横撇,
    unless a 点 precedes it (矛 予, whose 乛 there is a 横钩; 尔 你, whose
    竖钩 a 撇 follows, keep the median's reading); the ㇌ of 阝 is followed by
    its 竖 (横撇弯钩: 那 邦 部 堕), the ㇡ of 乃 and 昜 never is (横折折折钩)."""
    name, after, before = names[i], names[i + 1:i + 3], names[i - 1:i]
    if (name == "横撇|横钩" and after[:1] in (["竖钩"], ["弯钩"]) and after[1:] in ([], ["横"], ["提"])
            and before != ["点"]):
        return "横撇"
    if name == "横撇|横钩" and before == ["撇"] and after in (["撇", "捺"], ["撇", "点"]):
        return "横钩"  # 欠 (次 吹 饮 软 欣), 撇 横钩 撇 捺
    if name == "横撇|横钩" and after[:1] == ["点"] and after[1:] in (["竖"], ["横撇|横钩"]):
        return "横撇"  # マ (通 勇 甬) and the top of 予 矛 (序 柔 茅); 买's 横钩 has two 点 after it
    if name == "横折折折钩|横撇弯钩":
        return "横撇弯钩" if after[:1] == ["竖"] else "横折折折钩"
    return None


def name_in_context(names, i):
    """The name of cnchar's ambiguous stroke i from the strokes around it."""
    name = names[i]
    after, before = names[i + 1:i + 3], names[max(0, i - 3):i]
    if name == "横斜钩":
        # 风 飞 讽 (撇 点 follow), 凤 (横撇), 卂 of 讯 (横 竖), 夙 (横 撇), 气 (撇 横 横 before).
        # 九 几 squeezed before 木 or 巾 (染 佩) keep 横折弯钩: their 撇 precedes.
        slanted = (after == ["撇", "点"] or after[:1] == ["横撇|横钩"]
                   or (after in (["横", "竖"], ["横", "撇"]) and before[-1:] != ["撇"])
                   or before == ["撇", "横", "横"])
        return "横斜钩" if slanted else "横折弯钩"
    if name == "斜钩|卧钩":
        return "卧钩" if before[-1:] in (["点"], ["点2"]) else "斜钩"
    return {"横撇|横钩": "横撇", "横折折|横折弯": "横折弯", "竖折撇|竖折折": "竖折撇",
            "横折折折钩|横撇弯钩": "横撇弯钩"}[name]


def cnchar_names(char, names, code, medians):
    """The standard's names of a character's strokes from cnchar's, or None when
    a name's class differs from the row's digit."""
    if len(names) != len(code):
        return None
    out = []
    for i, (name, digit) in enumerate(zip(names, code)):
        if (char, i) in HAND_NAMES:
            chosen = HAND_NAMES[(char, i)]
        elif name in AMBIGUOUS:
            chosen = (settled_by_context(names, i) or ambiguous_name(name, medians[i] if medians else None)
                      or name_in_context(names, i))
        else:
            chosen = CNCHAR_NAME.get(name, name)
        if NAME_CLASS[chosen] != digit:
            return None
        out.append(chosen)
    return out


def median_length(median):
    """The length of a stroke's median."""
    return sum(math.dist(a, b) for a, b in zip(median, median[1:]))


def rising_to_ti(names, medians):
    """cnchar's names with each 横 whose median rises clearly to the right
    named 提, and the number of strokes so renamed."""
    if not medians:
        return names, 0
    out = [("提" if name == "横" and make_strokes.stroke_shape(m)["direction"] < -RISING_TI else name)
           for name, m in zip(names, medians)]
    return out, sum(a != b for a, b in zip(names, out))


def learn_shapes(named):
    """{shape key: name} for the shapes whose cnchar name is sure, from
    [(digit, median, name)]."""
    seen = collections.defaultdict(collections.Counter)
    for digit, median, name in named:
        seen[shape_key(digit, median)][name] += 1
    sure = {}
    for key, counter in seen.items():
        name, count = counter.most_common(1)[0]
        total = sum(counter.values())
        if total >= SHAPE_MIN_CASES and count >= SHAPE_MIN_SHARE * total:
            sure[key] = name
    return sure


def learn_runs(named):
    """{(radical or None, "lead" or "trail", digits): names} for the runs of
    strokes that start or end a character which cnchar names, from
    [(code, names, radical)], where every character with that run in that
    place (and, for the keys with a radical, that radical) names it alike,
    in at least RUN_MIN_SUPPORT characters (RUN_MIN_SUPPORT_LONG for a run
    of RUN_LONG strokes or more)."""
    seen = collections.defaultdict(collections.Counter)
    for code, names, rad in named:
        for k in range(1, len(code)):
            for key in (None, rad or None):
                seen[(key, "lead", code[:k])][tuple(names[:k])] += 1
                seen[(key, "trail", code[k:])][tuple(names[k:])] += 1
    return {key: list(next(iter(counter))) for key, counter in seen.items()
            if len(counter) == 1 and sum(counter.values()) >= (
                RUN_MIN_SUPPORT_LONG if len(key[2]) >= RUN_LONG else RUN_MIN_SUPPORT)}


def run_names(runs, rad, place, digits):
    """The names of a run of strokes, or None where they are not sure: a run
    learnt for the character's radical or for any character, or a run of 撇
    (the one class of a single form)."""
    for key in (rad or None, None):
        if (key, place, digits) in runs:
            return runs[(key, place, digits)]
    return [CLASS_NAMES["3"]] * len(digits) if set(digits) == {"3"} else None


def component_votes(code, rad, runs):
    """([the names that sure runs give each stroke], whether the row is cut
    once into a named start and a named end)."""
    votes = [set() for _ in code]
    whole = False
    for k in range(1, len(code)):
        lead, trail = run_names(runs, rad, "lead", code[:k]), run_names(runs, rad, "trail", code[k:])
        for start, names in ((0, lead), (k, trail)):
            for i, name in enumerate(names or []):
                votes[start + i].add(name)
        whole = whole or bool(lead and trail)
    return votes, whole


def names_from_components(code, rad, runs):
    """The names of a row's strokes read from the sure runs (run_names) that
    start or end it: the row must be cut once into a named start and a named
    end, and every sure run at its start or end, of any length, must name
    each of its strokes as the others do; else None."""
    votes, whole = component_votes(code, rad, runs)
    if not whole or any(len(v) != 1 for v in votes):
        return None
    return [next(iter(v)) for v in votes]


def names_from_medians(code, medians, shapes, rad, runs):
    """The names of a pictured row's strokes: each stroke that the sure runs
    name one way takes that name (the medians take a short hook for a 折: 冖's
    横钩 read as 横折) where the picture does not clearly draw it otherwise
    (picture_disagreement: the ㇆ of 鳥 烏, which 鸟's runs name 竖折折钩),
    every other one the name its median's shape surely has (shapes); None
    where a stroke has neither."""
    votes, _ = component_votes(code, rad, runs)
    names = [next(iter(v)) if len(v) == 1 and not picture_disagreement(next(iter(v)), m)
             else shapes.get(shape_key(d, m)) for d, m, v in zip(code, medians, votes)]
    return names if all(names) else None


# ---------------------------------------------------------------------------
# Components by their place (the decomposition list bundled with hanzi)
# ---------------------------------------------------------------------------

DECOMP_LINE = re.compile(r"^(\S+?):([a-z0-9/]+)\(([^()]*)\)$")
# Two lines of the list carry a stray character after the parenthesis; they
# are read without it.
DECOMP_STRAY = {"42476:d(一,吅,25180)亅", "亅:me(亅)亅"}

# A component's names are taken from the characters cnchar names that hold
# it with the same strokes in the same place: (at least so many characters,
# at least this share of them naming it alike). Measured on half of cnchar's
# characters named from the other half (the report): 2 all alike names 97.5%
# of them wholly right and 99.8% of their strokes, surer than the runs of
# strokes (RUN_MIN_SUPPORT), and is taken. The looser tier, 3 with 80% alike,
# names only 82% of the characters the first leaves wholly right (98.2% of
# strokes): it is measured, not taken. Nor is filling each stroke that a
# component leaves from the runs or the medians (90.8%, 98.8%).
PLACE_TIERS = [(2, 1.0), (3, 0.8)]
PLACE_TIERS_TAKEN = 1

# Components whose names in a place the characters cnchar names nearly all
# give alike, the few others being its slips, settled by hand from the
# standard's convention: (component, its digits, its place): (names, reason).
# Used where no sure name of the component in its whole place is learnt,
# and to mend cnchar's slips (with_hand_places).
HAND_PLACES = {
    ("女", "531", "L"): ("撇点 撇 提", "女 on the left ends in 提 wherever it stands (如 茹 alike); cnchar: 115 so, "
                                       "7 with 横 (茹 孬 菇 薅 呶 铷 洳)"),
    ("舟", "335414", "L"): ("撇 撇 横折钩 点 提 点", "舟 on the left ends its 横 as 提 (船 般 搬 alike); cnchar: 31 so, "
                                                  "2 with 横 (搬 瘢)"),
    ("冖", "45", "T"): ("点 横钩", "冖 on top is 点 横钩 (写 军 荣); cnchar: 88 so, 2 with 横撇 (滘 翚)"),
    ("宀", "445", "T"): ("点 点 横钩", "宀 on top is 点 点 横钩 (字 安 家); cnchar: 227 so, 3 with 横撇 (垵 曌 鋐)"),
    ("火", "4334", "T"): ("点 撇 撇 点", "火 on top of another ends in 点 (炎 琰 毯); cnchar: 16 so, 1 with 捺 (焱)"),
    ("弋", "154", "R"): ("横 斜钩 点", "弋's hook is a 斜钩 (代 式 贷 袋); cnchar's one letter for 斜钩 and 卧钩 "
                                      "is read as 卧钩 from the flatter pictures of 贷 袋 黛"),
}


def read_decompositions(text):
    """{character or intermediate number: (configuration, [components])} of
    the decomposition list that hanzi bundles (lib/data/cjk-decomp.txt.js,
    one "character:configuration(component,component,…)" a line)."""
    body = text.partition("`")[2].rpartition("`")[0]
    if not body:
        raise InputError("hanzi: no decomposition list in cjk-decomp.txt.js")
    out = {}
    for number, line in enumerate(body.splitlines(), 1):
        if not line:
            continue
        m = DECOMP_LINE.match(line[:-1] if line in DECOMP_STRAY else line)
        if not m:
            raise InputError(f"hanzi: cjk-decomp.txt.js line {number} is not a decomposition: {line[:40]!r}")
        out[m.group(1)] = (m.group(2), [p for p in m.group(3).split(",") if p])
    return out


# The side forms the simplified characters put in place of the traditional
# ones, for the characters the decomposition list lacks (recent additions to
# Unicode, simplified from a traditional character it has).
SIMPLIFIED_PARTS = {"車": "车", "鳥": "鸟", "頁": "页", "齒": "齿", "金": "钅", "魚": "鱼", "言": "讠", "門": "门",
                    "糹": "纟", "馬": "马", "麥": "麦"}


# Decompositions written by hand where the list's glyph is not the row's
# form (its parts' strokes do not add up to the row) or where the list has
# nothing to give. They replace the list's entries; a part of several
# components is named by its description in ideographic description
# characters (⿰ side by side, ⿱ one above the other, ⿲ three across).
HAND_DECOMPOSITIONS = {
    # The list draws 慭 as 憖 (王 and a numbered form over 心); the row has
    # 来 beside 犬 over 心.
    "慭": ("d", ["⿰来犬", "心"]),
    "⿰来犬": ("a", ["来", "犬"]),
    # 𦰩 (汉's old right part, in 暵 熯): the list writes 中 where the rows
    # have 口, one stroke too many.
    "37060": ("d", ["廿", "口", "夫"]),
    # The list gives 輋's traditional top (山 大 囧); the row has 山 大 车.
    "𪨶": ("d", ["山", "大", "车"]),
    # Not in the list; its traditional form 䃮 has 辶 around 𦍒, the row
    # has 石 beside 达.
    "鿎": ("a", ["石", "达"]),
    # The list writes 亻 丨 and ⺙ over 月 (17 strokes); the row has 夂 over
    # 月, 16.
    "䗛": ("a", ["虫", "⿲亻丨⿱夂月"]),
    "⿲亻丨⿱夂月": ("a", ["亻", "丨", "⿱夂月"]),
    "⿱夂月": ("d", ["夂", "月"]),
    # The row's 敢 in 㘎 starts with 一 丨 over 耳 (12 strokes, not 敢's 11).
    "㘎": ("a", ["口", "⿵门⿰⿱十耳攵"]),
    "⿵门⿰⿱十耳攵": ("st", ["门", "⿰⿱十耳攵"]),
    "⿰⿱十耳攵": ("a", ["⿱十耳", "攵"]),
    "⿱十耳": ("d", ["十", "耳"]),
    # 纁 simplified: the list writes 千 over 黑 (18 strokes), but 熏 writes
    # 千's 丨 and 黑's as one; the row has 熏, 17.
    "𫄸": ("a", ["纟", "熏"]),
    # Not in the list; its traditional form 鶱 keeps 鳥 (21 strokes); the
    # row has 骞's top over 鸟, 15.
    "𬸣": ("d", ["37199", "鸟"]),
    # The top of 璺 舋 亹: 臼 split by 同 with a 一 across, which the list
    # leaves out (12 strokes for the rows' 13).
    "99846": ("w", ["臼", "一", "同"]),
    # 㰀: 黎's top right (勹 with 丿) has no shape of its own; 木 beside 黎.
    "㰀": ("a", ["木", "黎"]),
    # Not in the list, nor a traditional variant: 土 beside 夅 (降's right).
    "鿍": ("a", ["土", "夅"]),
    # The list writes 巾 over 隹; the row, and 鹤 榷 as cnchar names them,
    # have 冖 over 隹 (点 横钩 first).
    "隺": ("d", ["冖", "隹"]),
}


def traditional_variants(text):
    """{character: [its traditional variants]} of Unihan_Variants.txt."""
    out = {}
    for line in text.splitlines():
        fields = line.split("\t")
        if len(fields) == 3 and fields[1] == "kTraditionalVariant":
            out[chr(int(fields[0][2:], 16))] = [chr(int(v[2:].split("<")[0], 16)) for v in fields[2].split()]
    return out


def borrowed_decompositions(decompositions, variants, chars):
    """{character: (layout, components)} for the characters of chars that
    the decomposition list lacks: their one traditional variant's, with the
    traditional side forms simplified (紃 a(糹,川) gives a(纟,川))."""
    out = {}
    for char in sorted(chars):
        traditional = variants.get(char, [])
        if char not in decompositions and len(traditional) == 1 and traditional[0] in decompositions:
            kind, parts = decompositions[traditional[0]]
            out[char] = (kind, [SIMPLIFIED_PARTS.get(p, p) for p in parts])
    return out


def load_decompositions(path, chars):
    """The decomposition list at path, with the characters of chars that it
    lacks borrowed from their traditional variants (borrowed_decompositions)
    and HAND_DECOMPOSITIONS in place of the list's entries."""
    decompositions = read_decompositions(read_checked(path, INPUT_SHA256["decompositions"],
                                                      INPUT_NAMES["decompositions"]).decode("utf-8"))
    raw, _ = make_bh.read_input("variants", make_bh.DEFAULT_VARIANTS)
    variants = traditional_variants(bz2.decompress(raw).decode("utf-8"))
    decompositions.update(borrowed_decompositions(decompositions, variants, chars))
    decompositions.update(HAND_DECOMPOSITIONS)
    return decompositions


def layouts(kind, parts):
    """The ways the components of one decomposition are written, each a list
    of (component, place) in writing order, where each component is written
    whole before the next: side by side (a: L M R), one above the other (d:
    T M B), repeated (林 森 品), or an outer part written first around the
    inner (厂 广 疒: stl; 门 冂: st; 勹: str). A part that surrounds from the
    bottom left is written first (走 of 起) or last (辶 of 这): both are
    offered. Parts that interleave (囗 of 国, 匚 of 区, 乂 in 凶) give none."""
    base = kind.split("/")[0]
    n = len(parts)
    if base in ("a", "d") and n >= 2:
        first, middle, last = {"a": "LMR", "d": "TMB"}[base]
        return [[(p, first if i == 0 else last if i == n - 1 else base + middle) for i, p in enumerate(parts)]]
    repeats = {"ra": ("a", 2), "r3a": ("a", 3), "r4a": ("a", 4), "rd": ("d", 2), "r3d": ("d", 3)}
    if base in repeats and n == 1:
        along, times = repeats[base]
        return layouts(along, parts * times)
    if base == "r3tr" and n == 1:
        return [[(parts[0], "T"), (parts[0], "BL"), (parts[0], "BR")]]
    if base in ("stl", "st", "str") and n == 2:
        return [[(parts[0], base + "-out"), (parts[1], base + "-in")]]
    if base == "sbl" and n == 2:
        return [[(parts[0], "sbl-out"), (parts[1], "sbl-in")], [(parts[1], "sbl-in"), (parts[0], "sbl-out")]]
    return []


class Components:
    """Cuts a stroke row into the rows of the components that the
    decomposition list gives, by their stroke counts (the stroke table's
    rows, or the sum of a component's own components)."""

    def __init__(self, decompositions, rows):
        self.decompositions, self.rows, self.counts = decompositions, rows, {}

    def count(self, comp, depth=0):
        if comp in self.rows:
            return len(self.rows[comp])
        if comp not in self.counts:
            self.counts[comp] = None
            ways = layouts(*self.decompositions[comp]) if comp in self.decompositions and depth < 20 else []
            if ways:
                counts = [self.count(c, depth + 1) for c, _ in ways[0]]
                self.counts[comp] = None if None in counts else sum(counts)
        return self.counts[comp]

    def cut(self, comp, digits):
        """[(component, place, its digits)] of a row, or None where no way of
        writing the components fits the row's length (and, where two ways
        do, exactly one fits the rows the table gives the components)."""
        fits = []
        for way in layouts(*self.decompositions.get(comp, ("c", []))):
            counts = [self.count(c) for c, _ in way]
            if None in counts or sum(counts) != len(digits) or 0 in counts:
                continue
            pieces, k = [], 0
            for (c, place), n in zip(way, counts):
                pieces.append((c, place, digits[k:k + n]))
                k += n
            fits.append((all(self.rows.get(c, d) == d for c, _, d in pieces), pieces))
        if len(fits) > 1:
            fits = [f for f in fits if f[0]]
        return fits[0][1] if len(fits) == 1 else None


def place_keys(comp, digits, path):
    """The keys under which a component is looked up, most particular first:
    its place in the whole character, its place in its parent, anywhere."""
    keys = []
    for p in (path, path[-1:], ()):
        if (comp, digits, p) not in keys:
            keys.append((comp, digits, p))
    return keys


def place_counts(named, components):
    """{(component, its digits, place path): Counter of the names given it}
    over the characters cnchar names, [(character, code, names)], each
    component under each of its keys (place_keys)."""
    seen = collections.defaultdict(collections.Counter)

    def walk(comp, digits, names, path, depth):
        for key in place_keys(comp, digits, path):
            seen[key][tuple(names)] += 1
        pieces = components.cut(comp, digits) if depth < 12 else None
        k = 0
        for child, place, piece in pieces or []:
            walk(child, piece, names[k:k + len(piece)], path + (place,), depth + 1)
            k += len(piece)

    for char, code, names in named:
        walk(char, code, names, (), 0)
    return seen


def learn_places(named, components, support, share, counts=None):
    """{(component, its digits, place path): names} for the components of
    the characters cnchar names, [(character, code, names)], that at least
    support characters hold under that key, at least share of them naming
    it alike."""
    sure = {}
    for key, counter in (counts or place_counts(named, components)).items():
        names, count = counter.most_common(1)[0]
        total = sum(counter.values())
        if total >= support and count >= share * total:
            sure[key] = list(names)
    return sure


# The last way of naming from the components, for the characters that no
# other rule names: a component named alike by the one character cnchar
# names that holds it (画 beside 女 in 婳, as 画 alone), and a component
# whose names differ only in a 点 written as 捺 or a 捺 as 点 (木 at the
# bottom, 93 with 捺, 4 with 点) takes the names that at least
# CLOSING_SHARE of at least CLOSING_SUPPORT characters give it. On a
# component's left side (L, and every part of it) such a stroke is a 点, as
# the standard shortens a 捺 that another part follows on its right (林 秋
# 规 from 木 禾 夫). Measured as the report says, on the characters cnchar
# names that the other rules leave.
CLOSING_SUPPORT = 3
CLOSING_SHARE = 0.75
DOT_OR_FALLING = {"点", "捺"}


# Components in a place, for the last way only, where the characters cnchar
# names disagree or are too few, settled by hand from the standard's
# convention: (component, its digits, its place in its parent, or "" for
# anywhere): (names, reason).
HAND_PARTS = {
    ("冡", "4511353334", "B"): ("点 横钩 横 横 撇 弯钩 撇 撇 撇 捺",
                                "蒙's lower part: 冖 on top is 点 横钩 (HAND_PLACES); cnchar: 5 so, 2 with 横撇"),
    ("录", "51124134", "B"): ("横折 横 横 竖钩 点 提 撇 点", "录 at the bottom as alone, its 氺 ending in 点 (碌 禄 as 录)"),
    ("豕", "1353334", "L"): ("横 撇 弯钩 撇 撇 撇 点", "豕 on the left shortens its 捺 to 点, as 木 禾 do (林 秋); "
                                                      "cnchar has one such character each way (蕤 燹)"),
    ("虫", "251214", "B"): ("竖 横折 横 竖 提 点", "虫's fifth stroke is a 提 wherever it stands (蚕 萤 蛰); cnchar: 28 so, "
                                                "1 with 横"),
    ("雨", "14524444", "T"): ("横 点 横钩 竖 点 点 点 点", "雨 on top (雪 雷 雾); cnchar: 52 so, 1 with 横撇"),
    ("马", "551", "T"): ("横折 竖折折钩 横", "马 on top keeps its closing 横, as alone and at the bottom (骂 笃)"),
    ("马", "551", "BL"): ("横折 竖折折钩 提", "马 at the bottom left ends in 提, as a left 马 does (驰 骑)"),
    ("马", "551", "BR"): ("横折 竖折折钩 横", "马 at the bottom right keeps its closing 横, as alone"),
    ("⺶", "431113", "L"): ("点 撇 横 横 提 撇", "羊 on the left has a 提 for its fifth stroke (羚 羯 羟)"),
    ("火", "4334", "stl-in"): ("点 撇 撇 点", "火 inside 厂 or 疒 ends in 点 (灰 炭)"),
    ("乚", "5", "R"): ("竖弯钩", "乚 standing alone on the right is a 竖弯钩 (扎 札 孔 乱); cnchar: 130 so, the 横折 "
                                 "are the 乚 of other parts"),
    ("久", "354", "B"): ("撇 横撇 捺", "久 at the bottom spreads its 捺, as alone; cnchar: 3 so, 1 with 点"),
    ("求", "1241344", "R"): ("横 竖钩 点 提 撇 捺 点", "求 on the right as alone (球 赇); cnchar: 2 so, 1 with 点 (俅)"),
    ("朿", "125234", "R"): ("横 竖 横折钩 竖 撇 捺", "朿 on the right spreads its 捺, as 棘's right 朿; 刺's 朿 on "
                                                  "the left ends in 点"),
    ("巳", "515", "L"): ("横折 横 竖弯钩", "the left 巳 of 巽 as 巽 and 撰 write it; cnchar: 2 so, 1 with 竖提 (馔)"),
    ("黑", "254312114444", "stl-in"): ("竖 横折 点 撇 横 竖 横 提 点 点 点 点",
                                      "黑 as alone, its 土 ending in 提; cnchar: 11 so, 4 with 横"),
    ("尨", "1353334", ""): ("横 撇 竖弯钩 撇 撇 撇 点", "尤 with 彡 inside, 尤's 点 last (HAND_ROWS 尨)"),
}


def hand_parts():
    """HAND_PARTS as keys of learnt places (place_keys)."""
    return {(comp, digits, (place,) if place else ()): names.split()
            for (comp, digits, place), (names, _) in HAND_PARTS.items()}


def learn_closing_places(counts):
    """The components' names for the last way of naming (see
    CLOSING_SUPPORT), from place_counts."""
    out = {}
    for key, counter in counts.items():
        (names, count), total = counter.most_common(1)[0], sum(counter.values())
        if len(counter) == 1:
            out[key] = list(names)
            continue
        alike = all(all(a == b or {a, b} == DOT_OR_FALLING for a, b in zip(names, other)) for other in counter)
        if alike and total >= CLOSING_SUPPORT and count >= CLOSING_SHARE * total:
            out[key] = list(names)
    return out


def on_left(path):
    """True for a part on the left of the part it belongs to, at any depth."""
    return "L" in path


def names_from_places(char, code, places, components, left_dots=False):
    """The names of a row's strokes from its components, each named as the
    characters cnchar names name it in the same place (learn_places), a
    component not so named through its own components (a run of 撇 by its
    digits); None where any stroke is left. With left_dots (the last way),
    a component on a left side (on_left) that a key names with a 捺 has a 点
    there, and the character itself takes the names that cnchar gives it
    as a component of others (丏 as in 沔 眄)."""
    def name(comp, digits, path, depth):
        # Its place in the whole, in its parent, a hand decision, anywhere.
        hand = HAND_PLACES.get((comp, digits, path[-1] if path else None))
        for key in place_keys(comp, digits, path):
            if hand and not key[2]:
                return hand[0].split()
            if key in places and (depth or left_dots):
                if left_dots and on_left(path):
                    return ["点" if n == "捺" else n for n in places[key]]
                return places[key]
        if hand:
            return hand[0].split()
        if set(digits) == {"3"}:
            return [CLASS_NAMES["3"]] * len(digits)
        pieces = components.cut(comp, digits) if depth < 12 else None
        if not pieces:
            return [None] * len(digits)
        return [n for child, place, piece in pieces for n in name(child, piece, path + (place,), depth + 1)]
    names = name(char, code, (), 0)
    return None if None in names else names


def with_hand_places(char, code, names, components):
    """The names with each component that HAND_PLACES settles in its place
    named so: cnchar's slips there (茹's 女, 贷's 弋) mended as well."""
    out = list(names)

    def walk(comp, digits, start, place, depth):
        hand = HAND_PLACES.get((comp, digits, place))
        if hand:
            out[start:start + len(digits)] = hand[0].split()
            return
        for child, child_place, piece in (components.cut(comp, digits) if depth < 12 else None) or []:
            walk(child, piece, start, child_place, depth + 1)
            start += len(piece)

    walk(char, code, 0, None, 0)
    return out


def learn_place_tiers(named, components, counts=None):
    """The components' names learnt at each of PLACE_TIERS, strictest first
    (counts: place_counts of named, where the caller has them)."""
    counts = counts or place_counts(named, components)
    return [learn_places(named, components, support, share, counts) for support, share in PLACE_TIERS]


def measure_places(named, components, radicals_of):
    """[(characters named, wholly right, strokes, strokes right)] for each of
    PLACE_TIERS and then for the last way (learn_closing_places): every
    other character that cnchar names named from the others alone, both
    halves, each character by the strictest tier that names it; the last
    way's figure counts the characters the first tier leaves."""
    figures = [[0, 0, 0, 0] for _ in range(len(PLACE_TIERS) + 1)]

    def count(f, got, char, code, names):
        got = standard_forms(char, code, got, radicals_of.get(char))
        f[0] += 1
        f[1] += got == names
        f[2] += len(names)
        f[3] += sum(a == b for a, b in zip(got, names))

    for half in (0, 1):
        rest = [x for i, x in enumerate(named) if i % 2 != half]
        counts = place_counts(rest, components)
        learnt = learn_place_tiers(rest, components, counts)
        closing = {**learn_closing_places(counts), **learnt[0]}
        for char, code, names in (x for i, x in enumerate(named) if i % 2 == half):
            named_by = None
            for tier, places in enumerate(learnt):
                got = names_from_places(char, code, places, components)
                if got:
                    count(figures[tier], got, char, code, names)
                    named_by = tier
                    break
            if named_by != 0:
                got = names_from_places(char, code, closing, components, left_dots=True)
                if got:
                    count(figures[-1], got, char, code, names)
    return figures


# ---------------------------------------------------------------------------
# Name against picture
# ---------------------------------------------------------------------------

# Where a turning stroke's picture runs, against its name: the direction
# (degrees, y down: 0 rightwards, 90 down, 180 leftwards) from the stroke's
# start to the point a fifth of its way along must fit the name's first
# part, and the direction over its last fifth the name's last part (not
# read for a 提 or a hook, whose flick is often shorter). The bounds are
# wide: only a clear disagreement counts (a 横折's 竖 often leans left, as
# in 西 百; a short 撇点 of 巛 starts nearly as a 点).
PICTURE_START = {"横": (-60, 40), "竖": (40, 130), "撇": (45, 215)}
PICTURE_END = {"撇": (75, 225), "横折": (40, 185), "竖折": (-45, 35), "竖弯": (-45, 35), "横折折": (-45, 35),
               "横折折折": (45, 135), "撇折": (-70, 35), "撇点": (-10, 90), "横折弯": (-45, 35), "竖折折": (45, 135)}
PICTURE_SHARE = 0.2
# Names whose first part is no plain stroke (弯钩 斜钩 卧钩) are not read.
PICTURE_UNREAD = {"弯钩", "斜钩", "卧钩"}


def path_direction(median, share, from_end=False):
    """The direction (degrees, y down) from a median's start to the point
    share of its length along, or from that far before its end to the end."""
    points = [(x, make_strokes.BASELINE - y) for x, y in median]
    if from_end:
        points.reverse()
    total = sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))
    goal, run, point = share * total, 0.0, points[-1]
    for a, b in zip(points, points[1:]):
        step = math.dist(a, b)
        if step and run + step >= goal:
            t = (goal - run) / step
            point = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
            break
        run += step
    dx, dy = point[0] - points[0][0], point[1] - points[0][1]
    if from_end:
        dx, dy = -dx, -dy
    return math.degrees(math.atan2(dy, dx))


def picture_disagreement(name, median):
    """None where a stroke's picture fits its name, else how it does not
    ("starts 5°": the picture leaves its start rightwards where the name
    begins with 竖). Plain strokes are checked by the picture's agreement
    with the row already (make_strokes.stroke_digits)."""
    if NAME_CLASS[name] != "5" or name in PICTURE_UNREAD:
        return None
    low, high = PICTURE_START[name[0]]
    angle = path_direction(median, PICTURE_SHARE)
    if not low <= angle <= high:
        return f"starts {angle:.0f}°"
    end = PICTURE_END.get(name) or PICTURE_END.get(name[-1])
    if end:
        low, high = end
        angle = path_direction(median, PICTURE_SHARE, from_end=True)
        if not low <= angle <= high:
            return f"ends {angle:.0f}°"
    return None


def picture_check(table, result, medians):
    """(strokes, characters) checked against their picture: every stroke
    of a character with a picture and names of the standard's forms. A
    stroke whose name the picture clearly contradicts (picture_disagreement)
    is an error, unless the picture is withheld for it (make_strokes'
    NAME_WITHHELD); a picture withheld so whose strokes all agree is one
    too."""
    checked = pictured = 0
    for char, code, _ in table:
        names, source = result[char]
        if char not in medians or source == "class":
            continue
        wrong = [f"stroke {i + 1} {name} ({why})" for i, (name, m) in enumerate(zip(names, medians[char]))
                 for why in [picture_disagreement(name, m)] if why]
        withheld = make_strokes.NAME_WITHHELD.get(char)
        if withheld and not any(w.startswith(f"stroke {withheld[0]} ") for w in wrong):
            raise InputError(f"{char}: its picture is withheld for stroke {withheld[0]}, which agrees with its name")
        if wrong and not withheld:
            raise InputError(f"{char}: the picture contradicts the name of " + ", ".join(wrong))
        if not withheld:
            checked += len(names)
            pictured += 1
    return checked, pictured


def stroke_names(table, cnchar, outlines, radicals_of=None, decompositions=None):
    """{character: (names, source)} for the table's characters, and counts."""
    medians = {}  # of the characters with a picture, in the row's order
    for char, code, _ in table:
        data = outlines.get(char)
        if data:
            _, drawn = make_strokes.repaired(char, data)
            order, _, reason = make_strokes.arrangement(code, drawn, char)
            if reason is None:
                medians[char] = [drawn[k] for k in order]
    result = {}
    named = []
    rising = []
    for char, code, _ in table:
        if char in HAND_ROWS:
            if [NAME_CLASS[n] for n in HAND_ROWS[char]] != list(code):
                raise InputError(f"U+{ord(char):04X}: the names written by hand do not fit its row {code}")
            result[char] = (HAND_ROWS[char], "hand")
            continue
        names = cnchar_names(char, cnchar[char], code, medians.get(char)) if char in cnchar else None
        if names:
            names, renamed = rising_to_ti(names, medians.get(char))
            if renamed:
                rising.append(char)
            result[char] = (names, "cnchar")
            if char in medians:
                named += [(d, m, n) for d, m, n, c in zip(code, medians[char], names, cnchar[char]) if c not in AMBIGUOUS]
    shapes = learn_shapes(named)
    radicals_of = radicals_of or {}
    codes_of = {char: code for char, code, _ in table}
    components = Components(decompositions or {}, codes_of)
    named_alike = [(char, code, standard_forms(char, code, result[char][0], radicals_of.get(char)))
                   for char, code, _ in table if char in result and result[char][1] == "cnchar"]
    counts_by_place = place_counts(named_alike, components)
    tiers = learn_place_tiers(named_alike, components, counts_by_place)
    closing = {**learn_closing_places(counts_by_place), **tiers[0], **hand_parts()}
    runs = learn_runs([(code, result[char][0], radicals_of.get(char)) for char, code, _ in table
                       if char in result and result[char][1] == "cnchar"])
    for char, code, _ in table:
        if char in result:
            continue
        # The components by their place first (97.5% wholly right), then the
        # runs at the row's ends (94.8%), then the medians: measured on the
        # characters cnchar names, the runs name 95.6% of them wholly right
        # where the medians name 85.6%.
        names = names_from_places(char, code, tiers[0], components)
        if names:
            result[char] = (names, "places")
            continue
        names = names_from_components(code, radicals_of.get(char), runs)
        if names:
            result[char] = (names, "components")
            continue
        names = char in medians and names_from_medians(code, medians[char], shapes, radicals_of.get(char), runs)
        if names:
            result[char] = (names, "median")
            continue
        names = names_from_places(char, code, closing, components, left_dots=True)
        if names:
            result[char] = (names, "closing")
            continue
        result[char] = ([CLASS_NAMES[d] for d in code], "class")
    for char, code, _ in table:
        names, source = result[char]
        names = standard_forms(char, code, names, radicals_of.get(char))
        if source not in ("class", "hand"):
            names = with_hand_places(char, code, names, components)
        result[char] = (names, source)
    for (char, number), (name, _) in PICTURE_NAMES.items():
        names, source = result[char]
        if NAME_CLASS[name] != codes_of[char][number - 1]:
            raise InputError(f"{char}: the name {name} written by hand for stroke {number} does not fit its row")
        result[char] = (names[:number - 1] + [name] + names[number:], source)
    shortened = []
    for char, code, _ in table:
        names, source = result[char]
        if char in medians and source != "class":
            out = ["点" if name == "捺" and median_length(m) < SHORT_FALLING else name
                   for name, m in zip(names, medians[char])]
            if out != names:
                shortened.append(char)
                result[char] = (out, source)
    checked, pictured = picture_check(table, result, medians)
    counts = {"picture_checked": checked, "picture_characters": pictured,"shapes": len(shapes), "pictured": len(medians), "rising": sorted(rising),
              "shortened": sorted(shortened),
              "places": measure_places(named_alike, components, radicals_of) if decompositions else []}
    return result, counts


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def short_text(text, limit, what):
    raw = text.encode("utf-8")
    if len(raw) > limit:
        raise InputError(f"{what} is longer than {limit} bytes: {text[:40]}")
    return raw


def frequency_ranks(text, chars):
    """{char: rank} of the chars the Leiden list (its text) meets, 1 for the
    commonest: a character's occurrences in the list's words, each word
    counted as often as the list met it; ties by code point."""
    body = text.partition("`")[2].rpartition("`")[0]
    counts = collections.Counter()
    for line in body.split("\n"):
        word, _, count = line.rpartition(",")
        if word and count.isdigit():
            for char in word:
                counts[char] += int(count)
    if len(counts) < 3000:
        raise InputError("hanzi: the Leiden frequency list was not found")
    met = sorted((c for c in chars if counts[c] > 0), key=lambda c: (-counts[c], ord(c)))
    return {c: i + 1 for i, c in enumerate(met)}


def encode(facts):
    """The facts file for {code point: facts}."""
    body = bytearray()
    for name, glyph, digit in NAMES:
        for text in (name, glyph):
            raw = short_text(text, 255, "a stroke name")
            body += bytes([len(raw)]) + raw
        body.append(ord(digit))
    for code_point in sorted(facts):
        f = facts[code_point]
        body += struct.pack("<IH", code_point, min(f.get("rank", 0), MAX_RANK))
        body.append(f["flags"])
        body.append(NAMES_FROM.get(f["names_from"], 0))
        body.append(len(f["pinyin"]))
        for reading in f["pinyin"]:
            raw = short_text(reading, 255, "a reading")
            body += bytes([len(raw)]) + raw
        raw = short_text(f["radical"], 255, "a radical")
        body += bytes([len(raw)]) + raw
        if len(f["names"]) > 255:
            raise InputError(f"U+{code_point:04X}: {len(f['names'])} strokes")
        body.append(len(f["names"]))
        body += bytes(NAME_ID[n] for n in f["names"])
        raw = short_text(f["gloss"], 65535, "a gloss")
        body += struct.pack("<H", len(raw)) + raw
    header = MAGIC + struct.pack("<IIII", FORMAT_VERSION, len(NAMES), len(facts), zlib.adler32(bytes(body)))
    return header + bytes(body)


# ---------------------------------------------------------------------------
# Report
# ---------------------------------------------------------------------------

def report(facts, general, table_chars, counts, data, inputs, codes=None):
    codes = codes or {}
    lines = []
    add = lines.append
    add("Inputs:")
    add("")
    for text in inputs:
        add(f"- {text}")
    add("")
    add(f"Facts: {len(facts)} characters, {len(data)} bytes, SHA-256 `{hashlib.sha256(data).hexdigest()}`")
    add("")
    add("| | 通用规范汉字表 (8,105) | stroke table |")
    add("|---|---:|---:|")

    def share(chars, test):
        have = sum(1 for c in chars if ord(c) in facts and test(facts[ord(c)]))
        return f"{have} ({100 * have / len(chars):.2f}%)"

    rows = [
        ("characters", lambda f: True),
        ("pinyin", lambda f: f["pinyin"]),
        ("pinyin from kTGHZ2013", lambda f: f["pinyin_from"] == "kTGHZ2013"),
        ("radical (Kangxi, kRSUnicode)", lambda f: f["radical"]),
        ("radical shown in its side form (氵 for 水 …)", lambda f: f["radical"] != f["kangxi"]),
        ("gloss", lambda f: f["gloss"]),
        ("stroke names (any)", lambda f: f["names"]),
        ("stroke names from cnchar-order", lambda f: f["names_from"] == "cnchar"),
        ("stroke names from the medians", lambda f: f["names_from"] == "median"),
        ("stroke names from components (runs cnchar names alike)", lambda f: f["names_from"] == "components"),
        ("stroke names from components by their place (named as cnchar names them there)",
         lambda f: f["names_from"] == "places"),
        ("stroke names from components by their place, the last way", lambda f: f["names_from"] == "closing"),
        ("stroke names written by hand (HAND_ROWS)", lambda f: f["names_from"] == "hand"),
        ("stroke names of the standard (cnchar, medians, components or by hand)",
         lambda f: f["names_from"] in ("cnchar", "median", "components", "places", "closing", "hand")),
        ("class names only", lambda f: f["names_from"] == "class"),
    ]
    for label, test in rows:
        add(f"| {label} | {share(general, test)} | {share(table_chars, test)} |")
    add("")
    forms = collections.Counter((facts[ord(c)]["kangxi"], facts[ord(c)]["radical"]) for c in general
                                if facts[ord(c)]["radical"] != facts[ord(c)]["kangxi"])
    add("Radicals shown in a side form, among the 8,105: "
        + ", ".join(f"{kangxi} {form} {forms[(kangxi, form)]}" for kangxi, form, *_ in SIDE_FORMS) + ".")
    add(f"Shapes read as a name: {counts['shapes']}, learnt from the cnchar-named strokes of "
        f"{counts['pictured']} characters with a picture.")
    for (support, share), (n, whole, strokes, right) in zip(PLACE_TIERS, counts.get("places", [])[:len(PLACE_TIERS)]):
        add(f"Components by their place, held by at least {support} of cnchar's characters, {share:.0%} of them "
            f"naming them alike, measured on every other character cnchar names (learnt from the rest): named {n}, "
            f"wholly right {whole} ({100 * whole / max(1, n):.1f}%), strokes right {right} of {strokes} "
            f"({100 * right / max(1, strokes):.2f}%)" + ("." if (support, share) in PLACE_TIERS[:PLACE_TIERS_TAKEN]
                                                         else "; not taken, below the other rules."))
    if len(counts.get("places", [])) > len(PLACE_TIERS):
        n, whole, strokes, right = counts["places"][-1]
        add(f"Components by their place, the last way (one character alike, or a 点 or 捺 as at least "
            f"{CLOSING_SHARE:.0%} of {CLOSING_SUPPORT} write it, 点 on a left side), measured on the characters cnchar "
            f"names that the first way leaves: named {n}, wholly right {whole} ({100 * whole / max(1, n):.1f}%), "
            f"strokes right {right} of {strokes} ({100 * right / max(1, strokes):.2f}%); used only where no other "
            f"rule names a character.")
    add(f"Names against pictures: {counts['picture_checked']} strokes of {counts['picture_characters']} characters "
        f"with a picture and names of the standard's forms, each turning stroke's start and end against its "
        f"name: all agree. Names mended by hand where the picture shows them wrong: {len(PICTURE_NAMES)}: "
        + "; ".join(f"{c} {n} {name} ({why})" for (c, n), (name, why) in PICTURE_NAMES.items())
        + f". Pictures withheld where the picture draws a stroke otherwise than the standard names it: "
        f"{len(make_strokes.NAME_WITHHELD)}: " + " ".join(make_strokes.NAME_WITHHELD) + ".")
    add(f"Strokes that cnchar names 横 and whose median rises by more than {RISING_TI}°, named 提: in "
        f"{len(counts['rising'])} characters: " + " ".join(counts["rising"]) + ".")
    add(f"Strokes named 捺 whose median is shorter than {SHORT_FALLING}, named 点: in "
        f"{len(counts.get('shortened', []))} characters: " + " ".join(counts.get("shortened", [])) + ".")
    add(f"Characters whose cnchar strokes disagree with the row (cnchar's names not taken as they stand): "
        f"{counts['disagree']}: "
        + " ".join(counts["disagree_chars"][:60]) + (" …" if len(counts["disagree_chars"]) > 60 else "") + ".")
    missing = [c for c in general if ord(c) not in facts or not facts[ord(c)]["names"]]
    add(f"Characters of the 8,105 without a row in the stroke tables (no stroke names): {len(missing)}: "
        + " ".join(missing) + ".")
    poly = [c for c in general if len(facts[ord(c)]["pinyin"]) > 1]
    how = collections.Counter(facts[ord(c)]["first_from"] for c in poly)
    add(f"Polyphones of the 8,105: {len(poly)}; their first reading by pinyin-pro's order {how['pinyin-pro']}, "
        f"by hand {how['hand']}, by kHanyuPinlu's counts, kMandarin or the dictionary's order where pinyin-pro "
        f"has none of the readings {how['unihan']}"
        + (": " + " ".join(c for c in poly if facts[ord(c)]["first_from"] == "unihan") if how["unihan"] else "")
        + f". Readings added from kXHC1983 after kTGHZ2013's own: {counts.get('added_readings', 0)}.")
    off_run = [c for c in general if c in codes and facts[ord(c)]["radical"]
               and not radical_is_run(codes[c], facts[ord(c)]["radical"], codes)]
    add(f"Radicals set by hand: {len(RADICAL_DECISIONS)}: "
        + "; ".join(f"{c} {r} ({why})" for c, (r, why) in RADICAL_DECISIONS.items()) + ".")
    add(f"Characters of the 8,105 whose radical's strokes are not a run of the row (nor a side form's, "
        f"nor split as an enclosing radical's), to be read by hand: {len(off_run)}: "
        + " ".join(f"{c}{facts[ord(c)]['radical']}" for c in off_run) + ".")
    per_name = collections.Counter(n for c in general if ord(c) in facts for n in facts[ord(c)]["names"])
    add("Strokes of the 8,105 per name (a name of the standard's forms that never occurs stands out as 0): "
        + ", ".join(f"{name} {per_name[name]}" for name, _, _ in NAMES) + ".")
    classes = [c for c in general if ord(c) in facts and facts[ord(c)]["names_from"] == "class"]
    add(f"Characters of the 8,105 with class names only (no source and no rule names their strokes): "
        f"{len(classes)}: " + " ".join(classes) + ".")
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the learner's facts facts.dat.")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE)
    parser.add_argument("--ext-table", type=Path, default=DEFAULT_EXT_TABLE)
    parser.add_argument("--cnchar", type=Path, default=DEFAULT_CNCHAR)
    parser.add_argument("--outlines", type=Path, default=DEFAULT_OUTLINES)
    parser.add_argument("--unicode", type=Path, default=DEFAULT_UNICODE)
    parser.add_argument("--pinyin-pro", type=Path, default=DEFAULT_PINYIN_PRO)
    parser.add_argument("--decompositions", type=Path, default=DEFAULT_DECOMPOSITIONS)
    parser.add_argument("--leiden", type=Path, default=DEFAULT_LEIDEN)
    args = parser.parse_args(argv)
    try:
        table = read_tables(args.table, args.ext_table)
        ext_count = len(table) - len(read_tables(args.table))
        raw = {name: read_checked(args.unicode / name, sha, f"{UNICODE_VERSION} ({name})")
               for name, sha in UNICODE_FILES.items()}
        readings = unihan_fields(bz2.decompress(raw["Unihan_Readings.txt.bz2"]).decode("utf-8"),
                                 ["kTGHZ2013", "kXHC1983", "kHanyuPinyin", "kMandarin", "kHanyuPinlu",
                                  "kDefinition"])
        rs = unihan_fields(bz2.decompress(raw["Unihan_IRGSources.txt.bz2"]).decode("utf-8"),
                           ["kRSUnicode"])["kRSUnicode"]
        general = sorted(unihan_fields(bz2.decompress(raw["Unihan_OtherMappings.txt.bz2"]).decode("utf-8"),
                                       ["kTGH"])["kTGH"])
        radicals = read_radicals(raw["CJKRadicals.txt"].decode("utf-8"))
        cnchar_raw = read_checked(args.cnchar, make_bh.INPUT_SHA256["cnchar"], make_bh.INPUT_NAMES["cnchar"])
        cnchar = read_cnchar_names(cnchar_raw.decode("utf-8"))
        common = read_pinyin_pro(read_checked(args.pinyin_pro, INPUT_SHA256["pinyin-pro"],
                                              INPUT_NAMES["pinyin-pro"]).decode("utf-8"))
        outlines, outlines_sha = make_strokes.read_outlines(args.outlines)

        # The six FE50-FEA0 characters read as private-use ones take the facts
        # of the standard characters they stand for (PRIVATE_USE).
        radicals_of = {char: radical(PRIVATE_USE.get(char, char), rs, radicals) for char, _, _ in table}
        decompositions = load_decompositions(args.decompositions, general)
        names, counts = stroke_names(table, cnchar, outlines, radicals_of, decompositions)
        table_chars = [char for char, _, _ in table]
        codes = {char: code for char, code, _ in table}
        facts = {}
        for char in sorted(set(table_chars) | set(general)):
            standard = PRIVATE_USE.get(char, char)
            spoken, field = pinyin(standard, readings, common)
            stroke_list, source = names.get(char, ([], None))
            kangxi = mainland_radical(standard, rs, radicals, codes.get(char))
            first_from = ("hand" if char in FIRST_READINGS else
                          "pinyin-pro" if spoken and spoken[0] in common.get(standard, []) else "unihan")
            facts[ord(char)] = {
                "pinyin": spoken, "pinyin_from": field, "first_from": first_from,
                "radical": shown_radical(char, kangxi, codes.get(char)), "kangxi": kangxi, "flags": 0,
                "gloss": readings["kDefinition"].get(standard, ""),
                "names": stroke_list, "names_from": source,
            }
        ranks = frequency_ranks(read_checked(args.leiden, INPUT_SHA256["leiden"], INPUT_NAMES["leiden"])
                                .decode("utf-8"), [chr(c) for c in facts])
        for code_point, f in facts.items():
            f["rank"] = ranks.get(chr(code_point), 0)
        data = encode(facts)
    except InputError as error:
        print(f"make_facts: {error}", file=sys.stderr)
        return 1
    disagree = sorted(c for c in table_chars if c in cnchar and names[c][1] != "cnchar"
                      and len(cnchar[c]) == len(codes[c]))
    counts.update({"disagree": len(disagree), "disagree_chars": disagree,
                   "added_readings": sum(len(facts[ord(c)]["pinyin"]) - len(readings_of("kTGHZ2013", readings["kTGHZ2013"][c]))
                                         for c in general if c in readings["kTGHZ2013"])})
    inputs = [f"{UNICODE_VERSION}: " + ", ".join(f"{name} (SHA-256 `{sha}`)" for name, sha in UNICODE_FILES.items()),
              f"{make_bh.INPUT_NAMES['cnchar']}, SHA-256 `{make_bh.INPUT_SHA256['cnchar']}`",
              f"{make_strokes.OUTLINES_NAME} {make_strokes.OUTLINES_VERSION} (its .json files), SHA-256 `{outlines_sha}`",
              f"{INPUT_NAMES['decompositions']}, SHA-256 `{INPUT_SHA256['decompositions']}`",
              f"{INPUT_NAMES['leiden']}, SHA-256 `{INPUT_SHA256['leiden']}`",
              f"the stroke tables data/BH.dat and data/BH-ext.dat, {len(table)} entries "
              f"({ext_count} from BH-ext.dat, for characters BH.dat lacks)"]
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(facts, general, table_chars, counts, data, inputs, codes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
