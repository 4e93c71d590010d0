"""The readings of data/facts.dat against a table written by hand: for common
polyphones, the reading a learner meets first (the one of the commonest
words, as a standard dictionary's examples show) must come first, and the
dictionary's other common readings must be there."""

import unittest

from shipped_facts import FACTS, read_facts

# Character, its first reading, then other readings it must have.
READINGS = """
行 xíng háng
长 cháng zhǎng
了 le liǎo
的 de dí dì
着 zhe zháo zhuó
还 hái huán
重 zhòng chóng
和 hé hè huó
乐 lè yuè
数 shù shǔ
要 yào yāo
朝 cháo zhāo
藏 cáng zàng
便 biàn pián
似 sì shì
佛 fó fú
都 dōu dū
会 huì kuài
应 yīng yìng
好 hǎo hào
少 shǎo shào
大 dà dài
中 zhōng zhòng
发 fā fà
只 zhǐ zhī
分 fēn fèn
看 kàn kān
空 kōng kòng
觉 jué jiào
种 zhǒng zhòng
几 jǐ jī
相 xiāng xiàng
当 dāng dàng
正 zhèng zhēng
传 chuán zhuàn
量 liàng liáng
没 méi mò
给 gěi jǐ
假 jiǎ jià
间 jiān jiàn
角 jiǎo jué
结 jié jiē
强 qiáng qiǎng
更 gèng gēng
系 xì jì
难 nán nàn
转 zhuǎn zhuàn
背 bèi bēi
奇 qí jī
参 cān shēn
称 chēng chèn
冲 chōng chòng
单 dān shàn
恶 è wù
服 fú fù
号 hào háo
喝 hē hè
横 héng hèng
将 jiāng jiàng
降 jiàng xiáng
卡 kǎ qiǎ
可 kě kè
累 lèi lěi
露 lù lòu
论 lùn lún
落 luò là
蒙 méng měng
模 mó mú
宁 níng nìng
片 piàn piān
铺 pū pù
切 qiē qiè
圈 quān juàn
散 sàn sǎn
色 sè shǎi
省 shěng xǐng
盛 shèng chéng
属 shǔ zhǔ
宿 sù xiǔ
同 tóng tòng
吐 tǔ tù
鲜 xiān xiǎn
血 xuè xiě
压 yā yà
叶 yè xié
与 yǔ yù yú
王 wáng wàng
载 zài zǎi
曾 céng zēng
扎 zhā zā
占 zhàn zhān
涨 zhǎng zhàng
作 zuò zuō
尽 jìn jǐn
解 jiě jiè
禁 jìn jīn
据 jù jū
吧 ba bā
啊 a ā
呢 ne ní
哪 nǎ na
那 nà nā
什 shén shí
仆 pú pū
朴 pǔ piáo
乘 chéng shèng
待 dài dāi
担 dān dàn
读 dú dòu
度 dù duó
扇 shàn shān
石 shí dàn
缩 suō sù
踏 tà tā
尾 wěi yǐ
吓 xià hè
校 xiào jiào
旋 xuán xuàn
抹 mǒ mā
泊 bó pō
秘 mì bì
折 zhé shé
厦 shà xià
说 shuō shuì
答 dá dā
斗 dòu dǒu
肚 dù dǔ
华 huá huà
壳 ké qiào
绿 lǜ lù
脉 mài mò
磨 mó mò
屏 píng bǐng
亲 qīn qìng
晕 yūn yùn
粘 zhān nián
埋 mái mán
喷 pēn pèn
悄 qiāo qiǎo
咳 ké hāi
"""


def table(text):
    rows = {}
    for line in text.strip().splitlines():
        char, *readings = line.split()
        rows[char] = readings
    return rows


@unittest.skipUnless(FACTS.is_file(), "data/facts.dat is not there")
class ShippedReadingsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.facts = read_facts()
        cls.expected = table(READINGS)

    def test_the_table_is_of_polyphones(self):
        self.assertGreaterEqual(len(self.expected), 100)
        self.assertTrue(all(len(readings) >= 2 for readings in self.expected.values()))

    def test_first_reading_is_the_learners(self):
        wrong = {char: self.facts[char]["pinyin"] for char, readings in self.expected.items()
                 if self.facts[char]["pinyin"][:1] != readings[:1]}
        self.assertEqual(wrong, {}, "characters whose first reading is not the hand-written one")

    def test_common_readings_are_all_there(self):
        missing = {char: sorted(set(readings) - set(self.facts[char]["pinyin"]))
                   for char, readings in self.expected.items()
                   if not set(readings) <= set(self.facts[char]["pinyin"])}
        self.assertEqual(missing, {}, "readings missing from the facts")


if __name__ == "__main__":
    unittest.main()
