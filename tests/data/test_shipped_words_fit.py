"""The common words of the shipped data/words.dat against the hand tables:
no word of the deny list (nor one holding it), no gloss a child should not
read, no name (a word CC-CEDICT writes only capitalised) under any level-1
character, and the words a schoolbook teaches where they belong."""

import bz2
import collections
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_words  # noqa: E402
import word_tables  # noqa: E402


def shipped_lists():
    """{character: [(word, pinyin, gloss)]}: the first six glossed words of
    each character in the file's order, as the reader finds them."""
    lines = (ROOT / "data/words.dat").read_text(encoding="utf-8").split("\n")[1:-1]
    lists = collections.defaultdict(list)
    for line in lines:
        word, pinyin, gloss = line.split("\t")
        if not gloss or gloss == make_words.PHRASE:
            continue
        for c in dict.fromkeys(word):
            if len(lists[c]) < make_words.WORDS_PER_CHARACTER:
                lists[c].append((word, pinyin.replace("~", ""), gloss))
    return lists


def level1():
    path = make_words.DEFAULT_UNICODE / "Unihan_OtherMappings.txt.bz2"
    if not path.is_file():
        return None
    out = set()
    for line in bz2.decompress(path.read_bytes()).decode("utf-8").splitlines():
        parts = line.split("\t")
        if len(parts) == 3 and parts[1] == "kTGH" and int(parts[2].partition(":")[2]) <= 3500:
            out.add(chr(int(parts[0][2:], 16)))
    return out


LISTS = shipped_lists()


class FitForAChildTest(unittest.TestCase):
    def shown(self):
        return {w: g for ws in LISTS.values() for w, _, g in ws}

    def test_no_word_of_the_deny_list_is_shown(self):
        denied = word_tables.denied_words()
        bad = [(w, d) for w in self.shown() for d in denied if d in w]
        self.assertEqual(bad, [])

    def test_no_gloss_says_what_a_child_should_not_read(self):
        bad = [(w, g) for w, g in self.shown().items()
               if make_words.DENIED_GLOSS.search(g) or make_words.UNFIT_GLOSS.search(g)]
        self.assertEqual(bad, [])

    def test_no_name_under_a_level1_character(self):
        chars = level1()
        if chars is None or not make_words.DEFAULT_CEDICT.is_file():
            self.skipTest("Unihan or CC-CEDICT not installed")
        cedict = make_words.read_cedict(make_words.read_text(make_words.DEFAULT_CEDICT, "cc-cedict"))
        names = [w for c in chars for w, _, _ in LISTS.get(c, [])
                 if w in cedict and all(e[2] for e in cedict[w])
                 and w not in make_words.PROPER_ALLOWED and w not in make_words.PRIMARY]
        self.assertEqual(sorted(set(names)), [])
        # A primary-school word CC-CEDICT writes only as a name takes the hand table's gloss
        # (大山 is not "Dashan, stage name of …").
        unglossed = [w for w in make_words.PRIMARY if w in cedict and all(e[2] for e in cedict[w])
                     and w not in make_words.PROPER_ALLOWED and w not in make_words.GLOSS_OVERRIDES]
        self.assertEqual(unglossed, [])

    def test_words_that_must_never_be_shown(self):
        # Found under level-1 characters before the filters, and more of their kind.
        cases = {"拉": "拉屎", "强": "强奸", "孕": "避孕套", "妓": "妓院", "伟": "伟哥", "杜": "杜蕾斯",
                 "贱": "贱货", "级": "限制级", "跳": "跳楼", "我": "你死我活", "山": "赵本山", "田": "丰田",
                 "布": "乔布斯", "松": "松下", "瓶": "水瓶座", "牛": "金牛座", "赌": "赌博", "毒": "吸毒",
                 "杀": "自杀", "傻": "傻瓜", "屁": "放屁", "嫖": "嫖娼", "奸": "汉奸", "鬼": "酒鬼",
                 "邓": "邓亮洪", "蝎": "天蝎", "枪": "枪战", "烟": "抽烟", "闭": "闭嘴",
                 "夜": "夜店", "吧": "吧女", "越": "越狱", "骰": "大话骰", "狙": "狙击手", "搔": "搔首弄姿",
                 "株": "株式会社",
                 # Scheming, religious and military jargon, dialect, slang and transliterations
                 # used as fill words, the body and chemistry (read in the lists of every level-1
                 # character).
                 "尔": "尔虞我诈", "虞": "尔虞我诈", "你": "非你莫属", "个": "自个儿", "鲁": "布鲁斯",
                 "佛": "活佛", "圣": "圣母", "邪": "邪教", "敌": "敌我", "炮": "炮灰", "勃": "勃起",
                 "隆": "隆胸", "割": "阉割", "调": "调戏", "逗": "挑逗", "嘿": "嘿咻", "欠": "欠揍",
                 "宅": "宅男", "东": "东东", "给": "给力", "爷": "爷们", "萝": "萝莉", "眉": "美眉",
                 "酒": "葡萄酒", "兰": "白兰地", "尼": "尼古丁", "掷": "掷骰子", "乙": "乙醇", "钾": "氰化钾",
                 "氯": "氯化钠", "摩": "荷尔蒙", "币": "冥币", "卦": "算卦", "腺": "前列腺",
                 # Grown-ups' talk, trade and the internet.
                 "种": "特种兵", "肋": "两肋插刀", "婆": "老婆", "恋": "自恋", "密": "告密者",
                 "搞": "搞定", "士": "的士", "费": "话费", "品": "正品", "清": "高清", "婚": "已婚"}
        for word in ("无我", "我方", "尔虞我诈"):
            with self.subTest(word=word):
                self.assertNotIn(word, [w for w, _, _ in LISTS.get("我", [])])
        for char, word in cases.items():
            with self.subTest(word=word):
                self.assertNotIn(word, [w for w, _, _ in LISTS.get(char, [])])

    def test_a_schoolbooks_words_are_shown(self):
        cases = [("禾", "禾苗"), ("松", "松树"), ("级", "年级"), ("布", "布鞋"), ("山", "爬山"),
                 ("田", "田野"), ("木", "木头"), ("校", "学校"), ("笔", "铅笔"), ("鸟", "小鸟"),
                 ("春", "春天"), ("雨", "下雨"), ("开", "开花"), ("苗", "禾苗")]
        for char, word in cases:
            with self.subTest(word=word):
                self.assertIn(word, [w for w, _, _ in LISTS.get(char, [])])

    def test_glosses_give_the_common_sense(self):
        cases = {"质量": "quality", "一起": "together", "木头": "wood", "火星": "Mars", "一般": "ordinary",
                 "地方": "place", "东西": "thing"}
        shown = self.shown()
        for word, sense in cases.items():
            with self.subTest(word=word):
                self.assertTrue(word in shown, word)
                self.assertTrue(shown[word].startswith(sense), shown[word])

    def test_every_level1_character_with_three_words_or_more_shows_three(self):
        chars = level1()
        if chars is None:
            self.skipTest("Unihan not installed")
        few = sorted(c for c in chars if 0 < len(LISTS.get(c, [])) < 3)
        # Each of these has fewer than three fit words in CC-CEDICT (蝌蚪 is 蝌's only one; 吗
        # has 不是吗 but not 吗啡, 汞 no word but chemistry's, 肛 none a child is shown).
        for c in "蝌她您吗":
            self.assertIn(c, few)
        for c in "汞肛淫":
            self.assertNotIn(c, LISTS)
        self.assertLess(len(few), 250)

    def test_a_third_word_that_would_change_anothers_six_counts_for_its_character_alone(self):
        cases = [("晰", "清晰", "清"), ("睐", "青睐", "青"), ("忱", "热忱", "热"), ("芹", "芹菜", "菜"),
                 ("郑", "郑重", "重"), ("钞", "钞票", "票"), ("氛", "气氛", "气"), ("黎", "黎明", "明")]
        primary = set(word_tables.PRIMARY_WORDS)
        for char, word, other in cases:
            with self.subTest(word=word):
                self.assertIn(word, [w for w, _, _ in LISTS[char]])
                self.assertGreaterEqual(len(LISTS[char]), 3)
                self.assertNotIn(word, [w for w, _, _ in LISTS[other]])
                self.assertIn(LISTS[other][-1][0], primary)  # the word it would have pushed out


if __name__ == "__main__":
    unittest.main()
