"""Hand tables of the words generator (make_words.py): the words a child is
never shown, the proper nouns a schoolbook does print, the primary-school
vocabulary that is offered first, and the sense a word's gloss gives.

Every table is written by hand; the generator reports what each one caught.
"""

# ---------------------------------------------------------------------------
# Words never shown as a character's common words, by group and reason. A
# word is left out where it is one of these or holds one of them (狗屎 holds
# 屎 only as a character, so single characters are never listed: only words).
# ---------------------------------------------------------------------------

DENIED = {
    "vulgar: swearing, excrement and bodily functions as slang": """
        拉屎 狗屎 屎尿 吃屎 放屁 屁话 狗屁 放狗屁 屁眼 撒尿 尿尿 拉尿 拉稀 他妈的 妈的 他娘的
        奶奶的 操蛋 扯淡 扯蛋 鸟人 傻逼 牛逼 装逼 苦逼 屌丝 尼玛 卧槽 我靠 狗日 日你 龟儿子
        王八 王八蛋 混蛋 滚蛋 完蛋 蛋疼 找死 去死 该死 见鬼 鬼扯 妈逼 逼格 鸡巴 操你 干你
        坑爹 屁股眼 粪坑 茅坑 屁滚尿流 狗血 狗娘 老子 他奶奶 奶子 撒野 吊儿郎当 鬼东西 熊孩子
        擦屁股 马屁 臭屁 打屁 嗝屁 嗝儿屁 屙屎 鼻屎 眼屎
        发飙 煲电话粥 士多啤梨 美瞳 亲们 你等 个股
        """,
    "sexual": """
        强奸 强暴 奸淫 奸污 通奸 诱奸 轮奸 鸡奸 奸情 奸夫 淫妇 性交 性爱 做爱 性欲 性感 性病
        性器 性行为 性侵 第三者 性骚扰 性伴侣 性生活 性高潮 避孕 避孕套 避孕药 安全套 妓院 妓女 娼妓
        嫖娼 嫖客 卖淫 卖春 卖身 青楼 窑子 色情 淫秽 淫荡 淫乱 淫秽物品 乱伦 裸体 裸照 裸露
        春药 伟哥 杜蕾斯 阴茎 阴道 阴部 阴毛 阴唇 阴蒂 生殖器 睾丸 精液 精子 射精 手淫 自慰
        口交 肛交 乳房 乳头 胸罩 情妇 情夫 二奶 小三 包养 一夜情 调情 勾引 猥亵 限制级 成人片
        黄片 毛片 三级片 情色 艳照 脱衣舞 色狼 处女 处男 贞操 同房 偷情 出轨 床戏 激情戏 黄色片
        黄色小说 春宫 荡妇 破鞋 戴绿帽 绿帽子 狐狸精 风月 风流韵事 私通 野合 交配 发情 堕胎
        人流 流产 月经 例假 卫生巾 同性恋 变性 阳具 阳痿 早泄 壮阳 丁字裤 内衣秀 比基尼 露点
        艺妓 舞妓 淫欲 淫逸 淫威 热吻 接吻 泡妞 洋妞 把妹 输卵管 陪聊 花街 偷拍 樱花妹 搔首弄姿
        """,
    "violence, killing and suicide": """
        自杀 跳楼 上吊 割腕 自尽 自缢 寻死 轻生 殉情 自残 自焚 安乐死 杀人 谋杀 凶杀 屠杀 残杀
        暗杀 刺杀 枪杀 杀死 打死 弄死 掐死 勒死 毒死 害死 处死 砍死 烧死 淹死 撞死 摔死 杀害
        枪毙 斩首 砍头 绞刑 死刑 凶手 杀手 刽子手 杀人犯 杀人狂 恐怖分子 恐怖袭击 爆炸案 血腥
        碎尸 尸体 分尸 死尸 你死我活 同归于尽 杀戮 大屠杀 灭口 行凶 行刺 凶器 绑架 撕票 虐待
        虐杀 酷刑 殴打 斗殴 群殴 家暴 施暴 人肉炸弹 自爆 灭门 血洗 杀身 送死 丧命 毙命 尸首
        凶杀案 命案 谋杀案 杀机 杀气 弑君 弑父 屠城 活埋 凌迟 五马分尸 杀人不眨眼 血流成河
        扼杀 喋血 壬辰倭乱 揍死 逼死 砸死 堕楼 死翘翘 见阎王 暴毙 瘐毙 死有余辜 钝器 枪膛 枪口 狙击手 狙击 越狱
        枪支 扳机 开枪 枪战 枪击 枪击案 机枪 炸毁 炸药 僵尸 丧尸 停尸 躺尸 尸检 绝杀 封杀
        夭折
        """,
    "drugs, tobacco and alcohol": """
        毒品 吸毒 贩毒 毒贩 毒枭 海洛因 可卡因 鸦片 大麻 冰毒 摇头丸 白粉 吗啡 嗑药 毒瘾 戒毒
        吸毒者 贩毒者 制毒 瘾君子 烟鬼 酒鬼 醉鬼 烟瘾 酒瘾 迷幻药 兴奋剂 麻醉品 鸦片烟
        抽烟 吸烟 戒烟 喝酒 酒吧 敬酒 啤酒 白酒 醉酒 酗酒 劝酒 干杯 花雕
        喝醉 酒醉 发酒疯 酗讼 扎啤 果啤 饮酒 酒量 烟蒂 烟屁股 夜店 吧女
        """,
    "gambling": """
        赌博 赌场 赌徒 赌钱 赌注 赌局 赌棍 赌资 赌债 赌球 赌马 赌王 赌神 赌具 赌本 赌鬼 赌台
        赌城 麻将 竞猜 押宝 下注 老虎机 轮盘赌 百家乐 博彩 赌彩 赌输 赌赢 聚赌 嗜赌 豪赌 赌钱鬼 六合彩 大话骰
        """,
    "brands, people, places and star signs CC-CEDICT writes as common words": """
        茅台 可口可乐 百事可乐 麦当劳 肯德基 星巴克 万宝路 中华烟 五粮液 二锅头 牡丹卡 株式会社
        邓亮洪 杨百翰 什刹海 金山寺 阿尔卑斯 天蝎 天蝎座 双子座 处女座 射手座 摩羯座 白羊座 金牛座 狮子座 水瓶座 巨蟹座 天秤座 双鱼座
        """,
    "insults and words that mock a person": """
        傻瓜 笨蛋 蠢货 蠢猪 白痴 弱智 智障 傻子 傻帽 二百五 废物 饭桶 人渣 败类 贱人 贱货 骚货
        狗东西 畜生 畜牲 禽兽 混账 杂种 狗娘养的 狗崽子 走狗 狗腿子 汉奸 娘娘腔 死鬼 丑八怪 柴禾妞
        矮子 瘸子 瞎子 聋子 哑巴 乡巴佬 土包子 神经病 疯子 变态 流氓 无赖 泼妇 贱民 鬼子
        黑鬼 支那 婊子 野种 私生子 杂毛 狗奴才 奴才 窝囊废 软蛋 孬种 下贱 下流 无耻 不要脸
        老不死 死胖子 马仔 猪头 鬼佬 胆小鬼 蠢驴 狗腿 闭嘴 蠢材 呆子 傻蛋 神经质 残废 低能 脑残 屌 二货 贱种 小人 马屁精 拍马屁
        """,
}

# Glosses that keep a word out: any sense of the word's common entries that
# says one of these (in addition to make_words.UNFIT_GLOSS).
DENIED_GLOSS = (r"condom|\brap(e|ed|es|ing|ist)\b|brothel|whore|slut|bitch|bastard|\bdamn|shit|\bcrap\b|\bpiss|"
                r"\bfart|fec(es|al)|excrement|\bturds?\b|masturbat|orgasm|erotic|lewd|adulter|incest|contracept|"
                r"aphrodisiac|viagra|naked|nude|suicide|murder|kill (one|him|her)self|massacre|behead|"
                r"hang (one|him|her)self|corpse|heroin|cocaine|opium|marijuana|narcotic|drug (addict|dealer|traffick)|"
                r"gambl|casino|\bbet(s|ting)?\b|wager|idiot|moron|imbecile|retard|\bscum|swine|asshole|"
                r"menstrua|tampon|pubic|\banus\b|scrotum|semen|sperm|ejaculat|homosexual|lesbian|\bgay\b|"
                r"concubine|kept woman|seduc|flirt|pimp|\bsexy|intercourse|\bkill(s|ed|ing)?\b|"
                r"torture|terroris|kidnap|\bbomb|assassin|slaughter|"
                r"cuckold|promiscu|bloody|\bdevil|\bcurse|insult|scoundrel|rascal|"
                r"\bhell\b|damned|wretch|harlot|courtesan|eunuch|stupid|\bdumb|fool\b|"
                r"\bcrazy|lunatic|\bmad (person|man)|hooligan|gangster|\bthug")


def denied_words():
    """{word: group} of the deny list."""
    out = {}
    for group, words in DENIED.items():
        for word in words.split():
            out.setdefault(word, group)
    return out


# ---------------------------------------------------------------------------
# Proper nouns. CC-CEDICT writes a name with capitalised pinyin; a word whose
# every entry is a name (people, places, brands, companies, star signs,
# foreign names) is never a common word, but for these, which a primary
# schoolbook prints: the country, its capital and great rivers and
# mountains, the festivals, the continents and oceans, the planets.
# ---------------------------------------------------------------------------

PROPER_ALLOWED = """
    中国 中华 北京 长城 长江 黄河 泰山 黄山 天安门 故宫 西湖 桂林 台湾 香港 澳门 上海 天津 南京 西安
    春节 元旦 元宵节 清明节 清明 端午节 端午 中秋节 中秋 重阳节 重阳 国庆节 国庆 儿童节 教师节
    劳动节 七夕 除夕 亚洲 欧洲 非洲 美洲 南极 北极 太平洋 大西洋 印度洋 北冰洋 地球 火星 水星
    金星 木星 土星 银河 北斗 北斗星 汉字 汉语 中文 普通话 英语 汉族 黄帝 孔子 长安 江南 塞北
    """.split()


# ---------------------------------------------------------------------------
# The primary-school vocabulary: words of the 词语表 of grades 1 to 6 as far
# as they are known here, offered before the words of the frequency list.
# ---------------------------------------------------------------------------

PRIMARY_WORDS = """
    天地 人口 你们 我们 他们 她们 上下 左右 前后 大小 多少 日月 水火 山石 田地 禾苗 竹林 竹子
    树木 木头 木材 森林 树林 松树 柏树 杨树 柳树 桃树 梨树 苹果 果树 花朵 花草 小草 草地 青草
    开花 鲜花 红花 荷花 菊花 梅花 桃花 兰花 雪花 浪花 春天 夏天 秋天 冬天 春风 春雨 秋风 冬雪
    白云 蓝天 天空 太阳 月亮 星星 星空 阳光 雨水 下雨 雨点 雨衣 雨伞 大雨 小雨 雷电 打雷 闪电
    大风 刮风 云朵 彩虹 早上 早晨 上午 中午 下午 晚上 今天 明天 昨天 后天 每天 天天 今年 明年
    去年 新年 过年 年级 年纪 年龄 一年 同学 老师 学生 学校 学习 上学 放学 校园 教室 黑板 课本
    书本 书包 文具 铅笔 毛笔 尺子 作业 写字 读书 看书 图书 书桌 桌子 椅子 课文 生字 词语 句子
    故事 认识 知道 明白 聪明 爸爸 妈妈 爷爷 奶奶 外公 外婆 哥哥 姐姐 弟弟 妹妹 儿子 女儿 孩子
    男孩 女孩 家人 家庭 家里 回家 大家 朋友 好友 伙伴 小朋友 先生 阿姨 叔叔 邻居 人们 大人
    小孩 工人 农民 医生 司机 警察 解放军 战士 科学家 画家 身体 头发 眼睛 耳朵 鼻子 嘴巴 牙齿
    手指 手心 双手 小手 小脚 脚印 肚子 脸蛋 力气 力量 大米 小米 米饭 面条 馒头 包子 饺子 鸡蛋
    牛奶 水果 西瓜 香蕉 葡萄 桔子 橘子 蔬菜 青菜 白菜 萝卜 土豆 吃饭 喝水 早饭 午饭 晚饭 衣服
    衣裳 帽子 鞋子 袜子 裙子 毛衣 棉花 布鞋 花布 布袋 被子 房子 房间 屋子 门口 窗户 窗口 大门
    城市 乡村 农村 村庄 街道 马路 公路 铁路 火车 汽车 飞机 轮船 小船 自行车 地图 地方 地面 土地
    大地 田野 山坡 山顶 高山 大山 山林 河水 小河 河边 江河 大海 海边 海洋 湖水 湖面 池塘 泉水
    水面 石头 沙子 沙滩 小鸟 鸟儿 小鸡 公鸡 母鸡 小鸭 鸭子 白鹅 小狗 小猫 小马 小牛 小羊 山羊
    老虎 狮子 大象 熊猫 猴子 兔子 松鼠 小鱼 金鱼 鱼儿 青蛙 蝌蚪 蝴蝶 蜜蜂 蚂蚁 蜻蜓 燕子 喜鹊
    动物 植物 种子 种树 种花 发芽 叶子 树叶 树枝 根本 果实 小心 开心 高兴 快乐 欢乐 欢喜 喜欢
    喜爱 爱心 关心 放心 安心 心里 心情 生气 害怕 着急 难过 伤心 哭声 笑声 笑脸 美丽 漂亮 好看
    干净 整齐 认真 努力 勇敢 诚实 团结 友爱 礼貌 谢谢 再见 对不起 没关系 请问 你好 早安 晚安
    一起 一定 一样 一会儿 一点 一些 一边 一半 一切 一直 一共 一般 不要 不会 不是 不用 不但 不过
    不如 只有 只要 还有 还是 已经 正在 非常 特别 常常 经常 时常 从前 以前 以后 后来 现在 马上
    立刻 忽然 突然 终于 于是 因为 所以 但是 可是 如果 虽然 而且 或者 还要 可以 能够 应该 需要
    愿意 希望 相信 觉得 发现 看见 听见 听说 说话 讲话 唱歌 跳舞 画画 游戏 玩具 玩耍 跑步 走路
    游泳 爬山 打球 足球 篮球 排球 比赛 运动 运动会 拔河 跳绳 踢球 做操 休息 睡觉 起床 穿衣
    洗脸 刷牙 打扫 扫地 帮助 帮忙 告诉 回答 问题 提问 答案 办法 方法 方向 东方 西方 南方 北方
    东西 中间 里面 外面 上面 下面 前面 后面 旁边 身边 四周 周围 附近 远方 近处 到处 处处 中心
    中国 祖国 首都 北京 国旗 国家 人民 长城 长江 黄河 红旗 少先队 队员 红领巾 节日 春节 中秋
    生日 礼物 快递 电话 电视 电脑 电灯 灯光 声音 音乐 歌声 歌曲 画面 图画 颜色 红色 黄色 蓝色
    绿色 白色 黑色 紫色 金色 五颜六色 数字 数学 语文 英语 科学 美术 体育 音乐课 加法 减法 算术
    一百 一千 一万 千万 百姓 第一 星期 星期一 星期天 日子 时间 时候 小时 分钟 钟表 手表 早点
    快点 慢慢 渐渐 静静 轻轻 悄悄 高高 长长 短短 圆圆 弯弯 大声 小声 安静 热闹 美好 幸福 温暖
    暖和 凉快 寒冷 炎热 明亮 黑暗 光明 清楚 清水 清洁 新鲜 空气 呼吸 生活 生长 成长 长大 长高
    变化 变成 成为 做事 事情 工作 劳动 种地 收获 丰收 秋收 粮食 庄稼 麦子 稻子 稻田 果园 菜园
    花园 公园 动物园 乐园 家乡 故乡 祖先 古代 古人 诗人 古诗 诗句 文字 汉字 拼音 字母 笔画 笔顺
    部首 偏旁 句号 逗号 问号 字典 词典 成语 朗读 背诵 默写 复习 预习 考试 试卷 分数 成绩 进步
    表扬 批评 奖状 光荣 骄傲 谦虚 团队 集体 合作 分享 交流 讨论 思考 想象 理想 梦想 愿望 未来
    世界 地球 宇宙 太空 火星 月球 星球 科学家 发明 发现 实验 研究 保护 环境 爱护 节约 浪费 垃圾
    卫生 健康 安全 危险 注意 小心翼翼 小河边 山脚 山腰 溪水 瀑布 流水 河流 海浪 波浪 沙漠 草原
    森林 冰雪 雪人 堆雪人 打雪仗 冰块 水珠 露珠 雨滴 泥土 田野 稻草 麦田 鸟窝 蜘蛛 蚯蚓 螃蟹
    尾巴 翅膀 羽毛 皮毛 角落 爪子 鸟巢 蛋壳 小鸡 鸡毛 毛笔 墨水 纸张 白纸 信封 邮票 书信 写信
    问好 感谢 感动 感情 热情 友谊 友好 和平 平安 平等 自由 公平 勤劳 勤奋 节日 过节 放假 假期
    暑假 寒假 开学 毕业 升旗 唱国歌 敬礼 队礼 集合 排队 站队 整理 收拾 打开 关上 进去 出来
    上来 下去 回来 过去 起来 看到 听到 想到 走到 来到 得到 找到 遇到 感到 学会 会写 能干 本领
    本事 技术 手工 剪纸 折纸 风筝 气球 积木 皮球 跳高 跳远 赛跑 冠军 第二 明月 月光 灯笼 烟花
    鞭炮 对联 红包 压岁钱 团圆 月饼 粽子 汤圆 元宵 龙舟 赛龙舟 重阳 登高 清明 扫墓 植树 植树节
    """.split()


# ---------------------------------------------------------------------------
# Glosses. CC-CEDICT lists a word's senses in dictionary order, the first
# often not the one a child means ("(physics) mass" for 质量); these words
# take the gloss written here (make_words.common_sense says why no rule).
# ---------------------------------------------------------------------------

GLOSS_OVERRIDES = {
    "不是": "is not", "在乎": "to care about", "迷你": "mini",
    "一起": "together", "木头": "wood", "火星": "Mars (planet)", "一般": "ordinary; general",
    "质量": "quality", "地方": "place", "一样": "the same", "东西": "thing", "大家": "everyone",
    "一定": "surely; certainly", "一点": "a little", "一些": "some; a few", "一直": "always; straight on",
    "一切": "everything", "一共": "altogether", "一边": "one side; while", "一半": "half",
    "一会儿": "a moment", "地上": "on the ground", "先生": "teacher; Mr.",
    "意思": "meaning", "东方": "the east", "西方": "the west", "南方": "the south", "北方": "the north",
    "小心": "careful", "生气": "angry", "心情": "mood", "生活": "life; to live", "花园": "garden",
    "天地": "heaven and earth", "人口": "population", "禾苗": "seedling of grain", "年级": "grade (in school)",
    "松树": "pine tree", "布鞋": "cloth shoes", "花布": "printed cotton cloth", "布袋": "cloth bag",
    "本领": "skill; ability", "本事": "ability", "根本": "root; fundamental", "大人": "grown-up",
    "小孩": "child", "孩子": "child", "故事": "story", "同学": "classmate", "老师": "teacher",
    "火车": "train", "汽车": "car", "学生": "student", "星星": "star", "太阳": "sun", "月亮": "moon",
    "春天": "spring", "秋天": "autumn", "夏天": "summer", "冬天": "winter", "明月": "bright moon",
    "故乡": "hometown", "家乡": "hometown", "白云": "white cloud", "蓝天": "blue sky",
    "中秋": "Mid-Autumn Festival", "春节": "Spring Festival", "地球": "the Earth", "中国": "China",
    "北京": "Beijing", "长城": "the Great Wall", "长江": "the Yangtze River", "黄河": "the Yellow River",
    "清明": "Qingming Festival; clear and bright", "重阳": "Double Ninth Festival", "黄色": "yellow",
    "水星": "Mercury (planet)", "金星": "Venus (planet)", "木星": "Jupiter (planet)", "土星": "Saturn (planet)",
    "不过": "but; only", "还是": "still; or", "还有": "there is still; and also", "只有": "only",
    "可是": "but", "心里": "in one's heart", "自己": "oneself", "东边": "east side", "打开": "to open", "认识": "to know (someone)",
    "知道": "to know", "轿车": "car; sedan", "大山": "high mountain", "弯弯": "curved; winding",
    "解放军": "People's Liberation Army", "少先队": "Young Pioneers",
    "星期一": "Monday", "星期天": "Sunday", "植树节": "Arbor Day (March 12th)", "攻略": "guide; how-to", "奶奶": "grandma (father's mother)", "明白": "to understand; clear", "高兴": "happy", "快乐": "happy", "朋友": "friend",
    "蛋挞": "egg tart", "偏袒": "to take sides with", "收敛": "to restrain oneself", "青睐": "favour",
    "髋关节": "hip joint", "旗帜": "flag; banner", "船舶": "ships; shipping", "羔羊": "lamb",
    "包袱": "bundle wrapped in cloth; burden", "颁发": "to award; to issue",
}
