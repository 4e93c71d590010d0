"""Every first reading of a level-1 character (the 3,500 of the 通用规范汉字表)
in the shipped data/facts.dat that differs from a second reference, Unihan's
kMandarin (its customary reading), is a hand decision written here with its
reason; a difference not written here, or a decision the file does not
follow, fails."""

import bz2
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from shipped_facts import read_facts  # noqa: E402

UNICODE = Path("/usr/share/unicode")

# character: (the first reading, why it is a learner's first).
DECIDED = {
    "卜": ("bǔ", "占卜 萝卜's bo is the neutral tone of a word"),
    "干": ("gān", "干净 饼干 before 干活 gàn"),
    "子": ("zǐ", "the character alone; zi is the neutral suffix 桌子"),
    "切": ("qiē", "切菜 切开; qiè is 一切 亲切, learnt as words"),
    "长": ("cháng", "长短 长江 before 长大 zhǎng"),
    "仆": ("pú", "仆人; pū is 前仆后继"),
    "爪": ("zhuǎ", "爪子, a child's word; zhǎo is 爪牙 张牙舞爪"),
    "地": ("dì", "土地 地方; de is the particle 慢慢地"),
    "曲": ("qǔ", "歌曲 曲子 by pinyin-pro's frequency; qū is 弯曲"),
    "似": ("sì", "好似 相似; shì is only 似的"),
    "肋": ("lèi", "肋骨; lē is 肋脦 only"),
    "尽": ("jìn", "尽力 用尽; jǐn is 尽管 尽量"),
    "驯": ("xùn", "驯服 驯养, the 2013 dictionary's only reading"),
    "杠": ("gàng", "单杠 杠杆; gāng is a rare noun"),
    "呛": ("qiàng", "够呛 呛鼻 by frequency; qiāng is 呛水"),
    "囤": ("tún", "囤积; dùn is 粮囤"),
    "伺": ("sì", "伺机 窥伺; cì is 伺候"),
    "佛": ("fó", "佛教; fú is 仿佛"),
    "甸": ("diàn", "缅甸 伊甸园, the 2013 dictionary's reading"),
    "闷": ("mēn", "闷热 by frequency; mèn is 闷闷不乐"),
    "坷": ("kē", "坷垃 by pinyin-pro; kě is 坎坷"),
    "拓": ("tuò", "开拓 拓展; tà is 拓片"),
    "拧": ("nǐng", "拧螺丝 by frequency; níng is 拧毛巾"),
    "拗": ("ào", "拗口; ǎo is 拗断"),
    "茄": ("qié", "茄子; jiā is 雪茄"),
    "卓": ("zhuó", "卓越, the 2013 dictionary's only reading"),
    "帖": ("tiě", "请帖 帖子 before 妥帖 tiē; 字帖 is tiè"),
    "罗": ("luó", "罗列 网罗; luō is 啰 in 罗嗦"),
    "舍": ("shè", "宿舍 by frequency; shě is 舍得 舍不得"),
    "卷": ("juàn", "试卷 卷子 by frequency; juǎn is 卷起"),
    "泊": ("bó", "停泊 漂泊; pō is 湖泊"),
    "怔": ("zhèng", "发怔 by pinyin-pro; zhēng is 怔忡"),
    "拽": ("zhuài", "拽住; zhuāi is a dialect throw"),
    "垛": ("duò", "草垛 by frequency; duǒ is 城垛"),
    "挣": ("zhèng", "挣钱 by frequency; zhēng is 挣扎"),
    "甚": ("shèn", "甚至; shén is 甚么, an old form of 什么"),
    "茸": ("róng", "毛茸茸, the 2013 dictionary's only reading"),
    "荫": ("yìn", "荫凉 by pinyin-pro; yīn is 树荫"),
    "削": ("xiāo", "削铅笔; xuē is 剥削 削弱"),
    "哇": ("wā", "哇哇 the cry; wa is the particle"),
    "哄": ("hǒng", "哄孩子; hōng is 哄堂大笑"),
    "哗": ("huá", "喧哗 哗众取宠; huā is the sound 哗哗"),
    "咳": ("ké", "咳嗽; hāi is the sigh 咳"),
    "迹": ("jì", "足迹 痕迹, the 2013 dictionary's only reading"),
    "耙": ("pá", "钉耙 耙子 (pá) by frequency; bà is the harrow"),
    "框": ("kuàng", "框子 镜框, the 2013 dictionary's only reading"),
    "哮": ("xiào", "咆哮 哮喘, the 2013 dictionary's only reading"),
    "晃": ("huàng", "摇晃 by frequency; huǎng is 晃眼"),
    "哩": ("li", "the particle; lī is 哩哩啦啦"),
    "哦": ("ò", "the answer 哦 (I see); ó is the doubt"),
    "倒": ("dǎo", "摔倒 倒下; dào is 倒水 倒退"),
    "脏": ("zāng", "脏衣服, a child's word; zàng is 心脏"),
    "脊": ("jǐ", "脊背, the 2013 dictionary's only reading"),
    "谁": ("shuí", "pinyin-pro's first; the 2013 dictionary gives shéi and shuí"),
    "调": ("tiáo", "调皮 空调 by frequency; diào is 调查"),
    "剥": ("bāo", "剥皮 剥花生; bō is 剥削"),
    "掺": ("chān", "掺和; càn is an old drum beat"),
    "著": ("zhù", "著名 著作; zhe is an old form of 着"),
    "勒": ("lè", "勒令; lēi is 勒紧"),
    "萎": ("wěi", "枯萎, the 2013 dictionary's only reading"),
    "啥": ("shá", "the 2013 dictionary's only reading"),
    "弹": ("tán", "弹琴 by frequency; dàn is 子弹"),
    "颇": ("pō", "颇为, the 2013 dictionary's only reading"),
    "绩": ("jì", "成绩, the 2013 dictionary's only reading"),
    "琢": ("zhuó", "雕琢; zuó is 琢磨"),
    "椎": ("zhuī", "脊椎; chuí is 椎心"),
    "铺": ("pū", "铺床 铺开 before 店铺 pù"),
    "嗦": ("suō", "哆嗦 啰嗦 written full"),
    "煞": ("shà", "煞白 by frequency; shā is 煞车"),
    "撇": ("piě", "the stroke 撇; piē is 撇开"),
    "辗": ("zhǎn", "辗转; niǎn is 碾"),
    "撩": ("liáo", "撩起 by pinyin-pro's frequency; liāo is 撩水"),
    "幢": ("zhuàng", "一幢楼; chuáng is 经幢"),
    "澎": ("péng", "澎湃, the 2013 dictionary's only reading"),
    "擂": ("lèi", "擂台 by frequency; léi is 擂鼓"),
    "藉": ("jiè", "慰藉; jí is 狼藉"),
    "臊": ("sào", "害臊; sāo is the smell"),
    "簸": ("bò", "簸箕 by pinyin-pro; bǒ is 颠簸"),
    "嚼": ("jiáo", "嚼东西; jué is 咀嚼"),
}


def unihan(name, field):
    out = {}
    for line in bz2.decompress((UNICODE / name).read_bytes()).decode("utf-8").splitlines():
        parts = line.split("\t")
        if len(parts) == 3 and parts[1] == field:
            out[chr(int(parts[0][2:], 16))] = parts[2]
    return out


class FirstReadingsTest(unittest.TestCase):
    def test_every_difference_from_the_second_reference_is_decided(self):
        if not (UNICODE / "Unihan_Readings.txt.bz2").is_file():
            self.skipTest("Unihan not installed")
        facts = read_facts()
        customary = {c: v.split()[0] for c, v in unihan("Unihan_Readings.txt.bz2", "kMandarin").items()}
        level1 = [c for c, v in unihan("Unihan_OtherMappings.txt.bz2", "kTGH").items()
                  if int(v.partition(":")[2]) <= 3500]
        differ = {c for c in level1 if c in facts and facts[c]["pinyin"] and c in customary
                  and facts[c]["pinyin"][0] != customary[c]}
        self.assertEqual(sorted(differ - set(DECIDED)), [], "first readings that differ and are not decided")
        self.assertEqual(sorted(set(DECIDED) - differ), [], "decisions that no longer differ")
        wrong = [(c, facts[c]["pinyin"][0], r) for c, (r, _) in DECIDED.items() if facts[c]["pinyin"][0] != r]
        self.assertEqual(wrong, [])

    def test_a_learners_first_readings(self):
        facts = read_facts()
        for char, reading in {"仔": "zǐ", "桔": "jú", "帖": "tiě", "地": "dì", "长": "cháng", "只": "zhǐ"}.items():
            with self.subTest(char=char):
                self.assertEqual(facts[char]["pinyin"][0], reading)

    def test_the_radical_of_meat_is_written_as_the_moon_where_it_is(self):
        facts = read_facts()
        for char in "胖脸腿脚肚胸脑肝肠胃育肯背脖":
            with self.subTest(char=char):
                self.assertEqual(facts[char]["radical"], "月")
        for char in "肉腐":
            with self.subTest(char=char):
                self.assertEqual(facts[char]["radical"], "肉")


if __name__ == "__main__":
    unittest.main()
