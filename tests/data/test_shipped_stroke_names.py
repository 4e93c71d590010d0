"""The stroke names of data/facts.dat against a table written by hand from the
standard's stroke forms (the names a teacher reads out, stroke by stroke)."""

import collections
import unittest

from shipped_facts import FACTS, read_facts

# Character, then the name of each stroke in order. Chosen for the strokes that
# are easy to confuse: 竖折 (山 出 母 区 世) against 竖弯 (四 西 酉, closed by
# the box; 匹's 儿 keeps its 竖弯钩), 横撇 against 横钩 (子 孛 字), 横斜钩 against
# 横折弯钩 (风 飞 / 九 几, and 虎, whose foot is 几), 提 at a component's end
# (我 好 虫 船), 卧钩 (心), and each turning form once at least. Then components
# named by their place, as the standard writes them there: 木 on the left ends
# in 点, on top or alone in 捺 (林 杏); 女 舟 王 on the left end their 横 in 提
# wherever they stand (妘 茹 舠 搬 琫 玓); 弋's hook is a 斜钩 (代 贷 杙); 火 on
# the left or on top ends in 点 (炌 炎); 冖 on top is 点 横钩 (军, 隺). Then rare
# characters whose parts interleave or stand where few characters hold them
# (玚 匜 嚚 圌 骉 豨 慭 枲 𬘓 癿 疢), and a 捺 drawn as short as a 点 (鹒 瓠).
NAMES = """
山 竖 竖折 竖
出 竖折 竖 竖 竖折 竖
世 横 竖 竖 横 竖折
区 横 撇 点 竖折
巨 横 横折 横 竖折
亡 点 横 竖折
母 竖折 横折钩 点 横 点
乐 撇 竖折 竖钩 撇 点
凶 撇 点 竖折 竖
齿 竖 横 竖 横 撇 点 竖折 竖
臣 横 竖 横折 横 竖 竖折
断 点 撇 横 竖 撇 点 竖折 撇 撇 横 竖
岁 竖 竖折 竖 撇 横撇 点
医 横 撇 横 横 撇 点 竖折
画 横 竖 横折 横 竖 横 竖折 竖
四 竖 横折 撇 竖弯 横
西 横 竖 横折 撇 竖弯 横
酉 横 竖 横折 撇 竖弯 横 横
酒 点 点 提 横 竖 横折 撇 竖弯 横 横
晒 竖 横折 横 横 横 竖 横折 撇 竖弯 横
匹 横 撇 竖弯钩 竖折
虎 竖 横 横钩 撇 横 竖弯钩 撇 横折弯钩
孛 横 竖 点 横钩 横撇 竖钩 横
子 横撇 竖钩 横
字 点 点 横钩 横撇 竖钩 横
好 撇点 撇 提 横撇 竖钩 横
女 撇点 撇 横
我 撇 横 竖钩 提 斜钩 撇 点
心 点 卧钩 点 点
风 撇 横斜钩 撇 点
飞 横斜钩 撇 点
九 撇 横折弯钩
几 撇 横折弯钩
儿 撇 竖弯钩
七 横 竖弯钩
也 横折钩 竖 竖弯钩
马 横折 竖折折钩 横
鸟 撇 横折钩 点 竖折折钩 横
弓 横折 横 竖折折钩
张 横折 横 竖折折钩 撇 横 竖提 捺
写 点 横钩 横 竖折折钩 横
及 撇 横折折撇 捺
奶 撇点 撇 提 横折折折钩 撇
队 横撇弯钩 竖 撇 捺
那 横折钩 横 横 撇 横撇弯钩 竖
水 竖钩 横撇 撇 捺
认 点 横折提 撇 捺
车 横 撇折 横 竖
东 横 撇折 竖钩 撇 点
长 撇 横 竖提 捺
以 竖提 点 撇 点
比 横 竖提 撇 竖弯钩
北 竖 横 提 撇 竖弯钩
它 点 点 横钩 撇 竖弯钩
成 横 撇 横折钩 斜钩 撇 点
民 横折 横 竖提 横 斜钩
书 横折 横折钩 竖 点
口 竖 横折 横
虫 竖 横折 横 竖 提 点
蚕 横 横 撇 捺 竖 横折 横 竖 提 点
船 撇 撇 横折钩 点 提 点 撇 横折弯 竖 横折 横
如 撇点 撇 提 竖 横折 横
要 横 竖 横折 竖 竖 横 撇点 撇 横
中 竖 横折 横 竖
予 横撇 点 横钩 竖钩
买 横钩 点 点 横 撇 点
通 横撇 点 竖 横折钩 横 横 竖 点 横折折撇 捺
你 撇 竖 撇 横钩 竖钩 撇 点
邦 横 横 横 撇 横撇弯钩 竖
部 点 横 点 撇 横 竖 横折 横 横撇弯钩 竖
汤 点 点 提 横折折折钩 撇 撇
染 点 点 提 撇 横折弯钩 横 竖 撇 捺
讯 点 横折提 横斜钩 横 竖
非 竖 横 横 提 竖 横 横 横
悲 竖 横 横 提 竖 横 横 横 点 卧钩 点 点
欠 撇 横钩 撇 捺
次 点 提 撇 横钩 撇 捺
羚 点 撇 横 横 提 撇 撇 捺 点 横撇 点
差 点 撇 横 横 横 撇 横 竖 横
羌 点 撇 横 横 横 撇 竖弯钩
盘 撇 撇 横折钩 点 横 点 竖 横折 竖 竖 横
船 撇 撇 横折钩 点 提 点 撇 横折弯 竖 横折 横
独 撇 弯钩 撇 竖 横折 横 竖 提 点
圉 竖 横折 横 竖 横 点 撇 横 横 竖 横
德 撇 撇 竖 横 竖 竖 横折 竖 竖 横 横 点 卧钩 点 点
邶 竖 横 提 撇 竖弯钩 横撇弯钩 竖
杏 横 竖 撇 捺 竖 横折 横
林 横 竖 撇 点 横 竖 撇 捺
杙 横 竖 撇 点 横 斜钩 点
代 撇 竖 横 斜钩 点
贷 撇 竖 横 斜钩 点 竖 横折 撇 点
妘 撇点 撇 提 横 横 撇折 点
茹 横 竖 竖 撇点 撇 提 竖 横折 横
舠 撇 撇 横折钩 点 提 点 横折钩 撇
搬 横 竖钩 提 撇 撇 横折钩 点 提 点 撇 横折弯 横撇 捺
炌 点 撇 撇 点 撇 捺 撇 竖
炎 点 撇 撇 点 点 撇 撇 捺
琫 横 横 竖 提 横 横 横 撇 捺 横 横 竖
玓 横 横 竖 提 撇 横折钩 点
军 点 横钩 横 撇折 横 竖
玚 横 横 竖 提 横折折折钩 撇 撇
钖 撇 横 横 横 竖提 横折折折钩 撇 撇
匜 横 横折钩 竖 竖弯钩 竖折
嚚 竖 横折 横 竖 横折 横 横 竖 横折 横 竖 竖折 竖 横折 横 竖 横折 横
圌 竖 横折 竖 竖折 竖 横 撇 竖 横折钩 竖 竖 横
峃 点 点 撇 点 横钩 竖 竖折 竖
骉 横折 竖折折钩 横 横折 竖折折钩 提 横折 竖折折钩 横
豨 横 撇 弯钩 撇 撇 撇 点 撇 点 横 撇 竖 横折钩 竖
慭 横 点 撇 横 竖 撇 点 横 撇 捺 点 点 卧钩 点 点
枲 撇折 点 竖 横折 横 横 竖 撇 捺
𬘓 撇折 撇折 提 撇 竖 竖
癿 撇 竖 横折 横 横 竖弯钩
疢 点 横 撇 点 提 点 撇 撇 点
隺 点 横钩 撇 竖 点 横 横 横 竖 横
鹒 点 横 撇 横折 横 横 撇 点 撇 横折钩 点 竖折折钩 横
瓠 横 撇 点 横 横 竖折折钩 撇 撇 竖提 点 捺
"""


def table(text):
    rows = {}
    for line in text.strip().splitlines():
        char, *names = line.split()
        rows[char] = names
    return rows


@unittest.skipUnless(FACTS.is_file(), "data/facts.dat is not there")
class ShippedStrokeNamesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.facts = read_facts()

    def test_names_written_by_hand(self):
        expected = table(NAMES)
        self.assertGreaterEqual(len(expected), 40)
        wrong = {char: self.facts[char]["names"] for char, names in expected.items()
                 if self.facts[char]["names"] != names}
        self.assertEqual(wrong, {}, "characters whose names differ from the hand-written ones")

    def test_vertical_turns_are_mostly_shu_zhe(self):
        # 竖弯 belongs to the box of 四 西 酉 and their families, far
        # fewer characters than the 竖折 of 山 出 母 区 世 and theirs.
        counts = collections.Counter(name for fact in self.facts.values() for name in fact["names"])
        self.assertGreater(counts["竖折"], 4 * counts["竖弯"])
        self.assertGreater(counts["竖弯"], 0)


if __name__ == "__main__":
    unittest.main()
