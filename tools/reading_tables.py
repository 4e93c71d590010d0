"""Hand tables of readings as the primary-school textbooks print them: the
classic poems, line by line, and phrases whose verbs and measure words are
read by their role. Each line is the text, "|", and one syllable a
character with the tone the book marks: full tones where a dictionary
writes a neutral one (地上 dì shàng), 一 and 不 with the tone they take
before the next syllable (一日 yí rì, 不住 bú zhù), as the books print them.

make_words.py writes every line into words.dat (with 一 and 不 in their own
tone; the reader changes them back in running text), so that a line of a
poem is read as the book reads it, typed alone or in a longer text.
"""

# (title, lines): each poem as the textbook prints it.
POEMS = [
    ("静夜思", """
        床前明月光|chuáng qián míng yuè guāng
        疑是地上霜|yí shì dì shàng shuāng
        举头望明月|jǔ tóu wàng míng yuè
        低头思故乡|dī tóu sī gù xiāng"""),
    ("春晓", """
        春眠不觉晓|chūn mián bù jué xiǎo
        处处闻啼鸟|chù chù wén tí niǎo
        夜来风雨声|yè lái fēng yǔ shēng
        花落知多少|huā luò zhī duō shǎo"""),
    ("登鹳雀楼", """
        白日依山尽|bái rì yī shān jìn
        黄河入海流|huáng hé rù hǎi liú
        欲穷千里目|yù qióng qiān lǐ mù
        更上一层楼|gèng shàng yì céng lóu"""),
    ("咏鹅", """
        曲项向天歌|qū xiàng xiàng tiān gē
        白毛浮绿水|bái máo fú lǜ shuǐ
        红掌拨清波|hóng zhǎng bō qīng bō"""),
    ("早发白帝城", """
        朝辞白帝彩云间|zhāo cí bái dì cǎi yún jiān
        千里江陵一日还|qiān lǐ jiāng líng yí rì huán
        两岸猿声啼不住|liǎng àn yuán shēng tí bú zhù
        轻舟已过万重山|qīng zhōu yǐ guò wàn chóng shān"""),
    ("回乡偶书", """
        少小离家老大回|shào xiǎo lí jiā lǎo dà huí
        乡音无改鬓毛衰|xiāng yīn wú gǎi bìn máo cuī
        儿童相见不相识|ér tóng xiāng jiàn bù xiāng shí
        笑问客从何处来|xiào wèn kè cóng hé chù lái"""),
    ("所见", """
        牧童骑黄牛|mù tóng qí huáng niú
        歌声振林樾|gē shēng zhèn lín yuè
        意欲捕鸣蝉|yì yù bǔ míng chán
        忽然闭口立|hū rán bì kǒu lì"""),
    ("村居", """
        草长莺飞二月天|cǎo zhǎng yīng fēi èr yuè tiān
        拂堤杨柳醉春烟|fú dī yáng liǔ zuì chūn yān
        儿童散学归来早|ér tóng sàn xué guī lái zǎo
        忙趁东风放纸鸢|máng chèn dōng fēng fàng zhǐ yuān"""),
    ("悯农（其一）", """
        春种一粒粟|chūn zhòng yí lì sù
        秋收万颗子|qiū shōu wàn kē zǐ
        四海无闲田|sì hǎi wú xián tián
        农夫犹饿死|nóng fū yóu è sǐ"""),
    ("悯农（其二）", """
        锄禾日当午|chú hé rì dāng wǔ
        汗滴禾下土|hàn dī hé xià tǔ
        谁知盘中餐|shuí zhī pán zhōng cān
        粒粒皆辛苦|lì lì jiē xīn kǔ"""),
    ("江南", """
        江南可采莲|jiāng nán kě cǎi lián
        莲叶何田田|lián yè hé tián tián
        鱼戏莲叶间|yú xì lián yè jiān
        鱼戏莲叶东|yú xì lián yè dōng
        鱼戏莲叶西|yú xì lián yè xī"""),
    ("画", """
        远看山有色|yuǎn kàn shān yǒu sè
        近听水无声|jìn tīng shuǐ wú shēng
        春去花还在|chūn qù huā hái zài
        人来鸟不惊|rén lái niǎo bù jīng"""),
    ("古朗月行", """
        小时不识月|xiǎo shí bù shí yuè
        呼作白玉盘|hū zuò bái yù pán
        又疑瑶台镜|yòu yí yáo tái jìng
        飞在青云端|fēi zài qīng yún duān"""),
    ("风", """
        解落三秋叶|jiě luò sān qiū yè
        能开二月花|néng kāi èr yuè huā
        过江千尺浪|guò jiāng qiān chǐ làng
        入竹万竿斜|rù zhú wàn gān xié"""),
    ("池上", """
        小娃撑小艇|xiǎo wá chēng xiǎo tǐng
        偷采白莲回|tōu cǎi bái lián huí
        不解藏踪迹|bù jiě cáng zōng jì
        浮萍一道开|fú píng yí dào kāi"""),
    ("小池", """
        泉眼无声惜细流|quán yǎn wú shēng xī xì liú
        树阴照水爱晴柔|shù yīn zhào shuǐ ài qíng róu
        小荷才露尖尖角|xiǎo hé cái lù jiān jiān jiǎo
        早有蜻蜓立上头|zǎo yǒu qīng tíng lì shàng tóu"""),
    ("画鸡", """
        头上红冠不用裁|tóu shàng hóng guān bú yòng cái
        满身雪白走将来|mǎn shēn xuě bái zǒu jiāng lái
        平生不敢轻言语|píng shēng bù gǎn qīng yán yǔ
        一叫千门万户开|yí jiào qiān mén wàn hù kāi"""),
    ("梅花", """
        墙角数枝梅|qiáng jiǎo shù zhī méi
        凌寒独自开|líng hán dú zì kāi
        遥知不是雪|yáo zhī bú shì xuě
        为有暗香来|wèi yǒu àn xiāng lái"""),
    ("寻隐者不遇", """
        松下问童子|sōng xià wèn tóng zǐ
        言师采药去|yán shī cǎi yào qù
        只在此山中|zhǐ zài cǐ shān zhōng
        云深不知处|yún shēn bù zhī chù"""),
    ("赠汪伦", """
        李白乘舟将欲行|lǐ bái chéng zhōu jiāng yù xíng
        忽闻岸上踏歌声|hū wén àn shàng tà gē shēng
        桃花潭水深千尺|táo huā tán shuǐ shēn qiān chǐ
        不及汪伦送我情|bù jí wāng lún sòng wǒ qíng"""),
    ("望庐山瀑布", """
        日照香炉生紫烟|rì zhào xiāng lú shēng zǐ yān
        遥看瀑布挂前川|yáo kàn pù bù guà qián chuān
        飞流直下三千尺|fēi liú zhí xià sān qiān chǐ
        疑是银河落九天|yí shì yín hé luò jiǔ tiān"""),
    ("绝句", """
        两个黄鹂鸣翠柳|liǎng gè huáng lí míng cuì liǔ
        一行白鹭上青天|yì háng bái lù shàng qīng tiān
        窗含西岭千秋雪|chuāng hán xī lǐng qiān qiū xuě
        门泊东吴万里船|mén bó dōng wú wàn lǐ chuán"""),
    ("晓出净慈寺送林子方", """
        毕竟西湖六月中|bì jìng xī hú liù yuè zhōng
        风光不与四时同|fēng guāng bù yǔ sì shí tóng
        接天莲叶无穷碧|jiē tiān lián yè wú qióng bì
        映日荷花别样红|yìng rì hé huā bié yàng hóng"""),
    ("山行", """
        远上寒山石径斜|yuǎn shàng hán shān shí jìng xié
        白云生处有人家|bái yún shēng chù yǒu rén jiā
        停车坐爱枫林晚|tíng chē zuò ài fēng lín wǎn
        霜叶红于二月花|shuāng yè hóng yú èr yuè huā"""),
    ("赠刘景文", """
        荷尽已无擎雨盖|hé jìn yǐ wú qíng yǔ gài
        菊残犹有傲霜枝|jú cán yóu yǒu ào shuāng zhī
        一年好景君须记|yì nián hǎo jǐng jūn xū jì
        最是橙黄橘绿时|zuì shì chéng huáng jú lǜ shí"""),
    ("夜宿山寺", """
        危楼高百尺|wēi lóu gāo bǎi chǐ
        手可摘星辰|shǒu kě zhāi xīng chén
        不敢高声语|bù gǎn gāo shēng yǔ
        恐惊天上人|kǒng jīng tiān shàng rén"""),
    ("敕勒歌", """
        敕勒川|chì lè chuān
        阴山下|yīn shān xià
        天似穹庐|tiān sì qióng lú
        笼盖四野|lǒng gài sì yě
        天苍苍|tiān cāng cāng
        野茫茫|yě máng máng
        风吹草低见牛羊|fēng chuī cǎo dī xiàn niú yáng"""),
    ("咏柳", """
        碧玉妆成一树高|bì yù zhuāng chéng yí shù gāo
        万条垂下绿丝绦|wàn tiáo chuí xià lǜ sī tāo
        不知细叶谁裁出|bù zhī xì yè shuí cái chū
        二月春风似剪刀|èr yuè chūn fēng sì jiǎn dāo"""),
    ("春日", """
        胜日寻芳泗水滨|shèng rì xún fāng sì shuǐ bīn
        无边光景一时新|wú biān guāng jǐng yì shí xīn
        等闲识得东风面|děng xián shí dé dōng fēng miàn
        万紫千红总是春|wàn zǐ qiān hóng zǒng shì chūn"""),
    ("望天门山", """
        天门中断楚江开|tiān mén zhōng duàn chǔ jiāng kāi
        碧水东流至此回|bì shuǐ dōng liú zhì cǐ huí
        两岸青山相对出|liǎng àn qīng shān xiāng duì chū
        孤帆一片日边来|gū fān yí piàn rì biān lái"""),
    ("饮湖上初晴后雨", """
        水光潋滟晴方好|shuǐ guāng liàn yàn qíng fāng hǎo
        山色空蒙雨亦奇|shān sè kōng méng yǔ yì qí
        欲把西湖比西子|yù bǎ xī hú bǐ xī zǐ
        淡妆浓抹总相宜|dàn zhuāng nóng mǒ zǒng xiāng yí"""),
    ("望洞庭", """
        湖光秋月两相和|hú guāng qiū yuè liǎng xiāng hé
        潭面无风镜未磨|tán miàn wú fēng jìng wèi mó
        遥望洞庭山水翠|yáo wàng dòng tíng shān shuǐ cuì
        白银盘里一青螺|bái yín pán lǐ yì qīng luó"""),
    ("夜书所见", """
        萧萧梧叶送寒声|xiāo xiāo wú yè sòng hán shēng
        江上秋风动客情|jiāng shàng qiū fēng dòng kè qíng
        知有儿童挑促织|zhī yǒu ér tóng tiǎo cù zhī
        夜深篱落一灯明|yè shēn lí luò yì dēng míng"""),
    ("九月九日忆山东兄弟", """
        独在异乡为异客|dú zài yì xiāng wéi yì kè
        每逢佳节倍思亲|měi féng jiā jié bèi sī qīn
        遥知兄弟登高处|yáo zhī xiōng dì dēng gāo chù
        遍插茱萸少一人|biàn chā zhū yú shǎo yì rén"""),
    ("元日", """
        爆竹声中一岁除|bào zhú shēng zhōng yí suì chú
        春风送暖入屠苏|chūn fēng sòng nuǎn rù tú sū
        千门万户曈曈日|qiān mén wàn hù tóng tóng rì
        总把新桃换旧符|zǒng bǎ xīn táo huàn jiù fú"""),
    ("清明", """
        清明时节雨纷纷|qīng míng shí jié yǔ fēn fēn
        路上行人欲断魂|lù shàng xíng rén yù duàn hún
        借问酒家何处有|jiè wèn jiǔ jiā hé chù yǒu
        牧童遥指杏花村|mù tóng yáo zhǐ xìng huā cūn"""),
    ("出塞", """
        秦时明月汉时关|qín shí míng yuè hàn shí guān
        万里长征人未还|wàn lǐ cháng zhēng rén wèi huán
        但使龙城飞将在|dàn shǐ lóng chéng fēi jiàng zài
        不教胡马度阴山|bú jiào hú mǎ dù yīn shān"""),
    ("凉州词", """
        葡萄美酒夜光杯|pú táo měi jiǔ yè guāng bēi
        欲饮琵琶马上催|yù yǐn pí pá mǎ shàng cuī
        醉卧沙场君莫笑|zuì wò shā chǎng jūn mò xiào
        古来征战几人回|gǔ lái zhēng zhàn jǐ rén huí"""),
    ("芙蓉楼送辛渐", """
        寒雨连江夜入吴|hán yǔ lián jiāng yè rù wú
        平明送客楚山孤|píng míng sòng kè chǔ shān gū
        洛阳亲友如相问|luò yáng qīn yǒu rú xiāng wèn
        一片冰心在玉壶|yí piàn bīng xīn zài yù hú"""),
    ("塞下曲", """
        月黑雁飞高|yuè hēi yàn fēi gāo
        单于夜遁逃|chán yú yè dùn táo
        欲将轻骑逐|yù jiāng qīng qí zhú
        大雪满弓刀|dà xuě mǎn gōng dāo"""),
    ("游子吟", """
        慈母手中线|cí mǔ shǒu zhōng xiàn
        游子身上衣|yóu zǐ shēn shàng yī
        临行密密缝|lín xíng mì mì féng
        意恐迟迟归|yì kǒng chí chí guī
        谁言寸草心|shuí yán cùn cǎo xīn
        报得三春晖|bào dé sān chūn huī"""),
    ("鹿柴", """
        空山不见人|kōng shān bú jiàn rén
        但闻人语响|dàn wén rén yǔ xiǎng
        返景入深林|fǎn yǐng rù shēn lín
        复照青苔上|fù zhào qīng tái shàng"""),
    ("江雪", """
        千山鸟飞绝|qiān shān niǎo fēi jué
        万径人踪灭|wàn jìng rén zōng miè
        孤舟蓑笠翁|gū zhōu suō lì wēng
        独钓寒江雪|dú diào hán jiāng xuě"""),
    ("枫桥夜泊", """
        月落乌啼霜满天|yuè luò wū tí shuāng mǎn tiān
        江枫渔火对愁眠|jiāng fēng yú huǒ duì chóu mián
        姑苏城外寒山寺|gū sū chéng wài hán shān sì
        夜半钟声到客船|yè bàn zhōng shēng dào kè chuán"""),
    ("泊船瓜洲", """
        京口瓜洲一水间|jīng kǒu guā zhōu yì shuǐ jiān
        钟山只隔数重山|zhōng shān zhǐ gé shù chóng shān
        春风又绿江南岸|chūn fēng yòu lǜ jiāng nán àn
        明月何时照我还|míng yuè hé shí zhào wǒ huán"""),
    ("送元二使安西", """
        渭城朝雨浥轻尘|wèi chéng zhāo yǔ yì qīng chén
        客舍青青柳色新|kè shè qīng qīng liǔ sè xīn
        劝君更尽一杯酒|quàn jūn gèng jìn yì bēi jiǔ
        西出阳关无故人|xī chū yáng guān wú gù rén"""),
    ("黄鹤楼送孟浩然之广陵", """
        故人西辞黄鹤楼|gù rén xī cí huáng hè lóu
        烟花三月下扬州|yān huā sān yuè xià yáng zhōu
        孤帆远影碧空尽|gū fān yuǎn yǐng bì kōng jìn
        唯见长江天际流|wéi jiàn cháng jiāng tiān jì liú"""),
    ("春夜喜雨", """
        好雨知时节|hǎo yǔ zhī shí jié
        当春乃发生|dāng chūn nǎi fā shēng
        随风潜入夜|suí fēng qián rù yè
        润物细无声|rùn wù xì wú shēng
        野径云俱黑|yě jìng yún jù hēi
        江船火独明|jiāng chuán huǒ dú míng
        晓看红湿处|xiǎo kàn hóng shī chù
        花重锦官城|huā zhòng jǐn guān chéng"""),
    ("示儿", """
        死去元知万事空|sǐ qù yuán zhī wàn shì kōng
        但悲不见九州同|dàn bēi bú jiàn jiǔ zhōu tóng
        王师北定中原日|wáng shī běi dìng zhōng yuán rì
        家祭无忘告乃翁|jiā jì wú wàng gào nǎi wēng"""),
    ("题西林壁", """
        横看成岭侧成峰|héng kàn chéng lǐng cè chéng fēng
        远近高低各不同|yuǎn jìn gāo dī gè bù tóng
        不识庐山真面目|bù shí lú shān zhēn miàn mù
        只缘身在此山中|zhǐ yuán shēn zài cǐ shān zhōng"""),
    ("竹石", """
        咬定青山不放松|yǎo dìng qīng shān bú fàng sōng
        立根原在破岩中|lì gēn yuán zài pò yán zhōng
        千磨万击还坚劲|qiān mó wàn jī hái jiān jìng
        任尔东西南北风|rèn ěr dōng xī nán běi fēng"""),
    ("石灰吟", """
        千锤万凿出深山|qiān chuí wàn záo chū shēn shān
        烈火焚烧若等闲|liè huǒ fén shāo ruò děng xián
        粉骨碎身浑不怕|fěn gǔ suì shēn hún bú pà
        要留清白在人间|yào liú qīng bái zài rén jiān"""),
    ("宿新市徐公店", """
        篱落疏疏一径深|lí luò shū shū yí jìng shēn
        树头新绿未成阴|shù tóu xīn lǜ wèi chéng yīn
        儿童急走追黄蝶|ér tóng jí zǒu zhuī huáng dié
        飞入菜花无处寻|fēi rù cài huā wú chù xún"""),
    ("四时田园杂兴", """
        昼出耘田夜绩麻|zhòu chū yún tián yè jì má
        村庄儿女各当家|cūn zhuāng ér nǚ gè dāng jiā
        童孙未解供耕织|tóng sūn wèi jiě gōng gēng zhī
        也傍桑阴学种瓜|yě bàng sāng yīn xué zhòng guā"""),
    ("乞巧", """
        七夕今宵看碧霄|qī xī jīn xiāo kàn bì xiāo
        牵牛织女渡河桥|qiān niú zhī nǚ dù hé qiáo
        家家乞巧望秋月|jiā jiā qǐ qiǎo wàng qiū yuè
        穿尽红丝几万条|chuān jìn hóng sī jǐ wàn tiáo"""),
    ("嫦娥", """
        云母屏风烛影深|yún mǔ píng fēng zhú yǐng shēn
        长河渐落晓星沉|cháng hé jiàn luò xiǎo xīng chén
        嫦娥应悔偷灵药|cháng é yīng huǐ tōu líng yào
        碧海青天夜夜心|bì hǎi qīng tiān yè yè xīn"""),
    ("独坐敬亭山", """
        众鸟高飞尽|zhòng niǎo gāo fēi jìn
        孤云独去闲|gū yún dú qù xián
        相看两不厌|xiāng kàn liǎng bú yàn
        只有敬亭山|zhǐ yǒu jìng tíng shān"""),
    ("大林寺桃花", """
        人间四月芳菲尽|rén jiān sì yuè fāng fēi jìn
        山寺桃花始盛开|shān sì táo huā shǐ shèng kāi
        长恨春归无觅处|cháng hèn chūn guī wú mì chù
        不知转入此中来|bù zhī zhuǎn rù cǐ zhōng lái"""),
    ("忆江南", """
        江南好|jiāng nán hǎo
        风景旧曾谙|fēng jǐng jiù céng ān
        日出江花红胜火|rì chū jiāng huā hóng shèng huǒ
        春来江水绿如蓝|chūn lái jiāng shuǐ lǜ rú lán
        能不忆江南|néng bú yì jiāng nán"""),
    ("长歌行", """
        青青园中葵|qīng qīng yuán zhōng kuí
        朝露待日晞|zhāo lù dài rì xī
        阳春布德泽|yáng chūn bù dé zé
        万物生光辉|wàn wù shēng guāng huī
        常恐秋节至|cháng kǒng qiū jié zhì
        焜黄华叶衰|kūn huáng huā yè shuāi
        百川东到海|bǎi chuān dōng dào hǎi
        何时复西归|hé shí fù xī guī
        少壮不努力|shào zhuàng bù nǔ lì
        老大徒伤悲|lǎo dà tú shāng bēi"""),
    ("别董大", """
        千里黄云白日曛|qiān lǐ huáng yún bái rì xūn
        北风吹雁雪纷纷|běi fēng chuī yàn xuě fēn fēn
        莫愁前路无知己|mò chóu qián lù wú zhī jǐ
        天下谁人不识君|tiān xià shuí rén bù shí jūn"""),
    ("马诗", """
        大漠沙如雪|dà mò shā rú xuě
        燕山月似钩|yān shān yuè sì gōu
        何当金络脑|hé dāng jīn luò nǎo
        快走踏清秋|kuài zǒu tà qīng qiū"""),
    ("小儿垂钓", """
        蓬头稚子学垂纶|péng tóu zhì zǐ xué chuí lún
        侧坐莓苔草映身|cè zuò méi tái cǎo yìng shēn
        路人借问遥招手|lù rén jiè wèn yáo zhāo shǒu
        怕得鱼惊不应人|pà dé yú jīng bú yìng rén"""),
    ("滁州西涧", """
        独怜幽草涧边生|dú lián yōu cǎo jiàn biān shēng
        上有黄鹂深树鸣|shàng yǒu huáng lí shēn shù míng
        春潮带雨晚来急|chūn cháo dài yǔ wǎn lái jí
        野渡无人舟自横|yě dù wú rén zhōu zì héng"""),
    ("题临安邸", """
        山外青山楼外楼|shān wài qīng shān lóu wài lóu
        西湖歌舞几时休|xī hú gē wǔ jǐ shí xiū
        暖风熏得游人醉|nuǎn fēng xūn de yóu rén zuì
        直把杭州作汴州|zhí bǎ háng zhōu zuò biàn zhōu"""),
    ("墨梅", """
        我家洗砚池头树|wǒ jiā xǐ yàn chí tóu shù
        朵朵花开淡墨痕|duǒ duǒ huā kāi dàn mò hén
        不要人夸好颜色|bú yào rén kuā hǎo yán sè
        只留清气满乾坤|zhǐ liú qīng qì mǎn qián kūn"""),
    ("从军行", """
        青海长云暗雪山|qīng hǎi cháng yún àn xuě shān
        孤城遥望玉门关|gū chéng yáo wàng yù mén guān
        黄沙百战穿金甲|huáng shā bǎi zhàn chuān jīn jiǎ
        不破楼兰终不还|bú pò lóu lán zhōng bù huán"""),
    ("七步诗", """
        煮豆燃豆萁|zhǔ dòu rán dòu qí
        豆在釜中泣|dòu zài fǔ zhōng qì
        本是同根生|běn shì tóng gēn shēng
        相煎何太急|xiāng jiān hé tài jí"""),
    ("蝉", """
        流响出疏桐|liú xiǎng chū shū tóng
        居高声自远|jū gāo shēng zì yuǎn
        非是藉秋风|fēi shì jiè qiū fēng"""),
    ("乡村四月", """
        绿遍山原白满川|lǜ biàn shān yuán bái mǎn chuān
        子规声里雨如烟|zǐ guī shēng lǐ yǔ rú yān
        乡村四月闲人少|xiāng cūn sì yuè xián rén shǎo
        才了蚕桑又插田|cái liǎo cán sāng yòu chā tián"""),
    ("鸟鸣涧", """
        人闲桂花落|rén xián guì huā luò
        夜静春山空|yè jìng chūn shān kōng
        月出惊山鸟|yuè chū jīng shān niǎo
        时鸣春涧中|shí míng chūn jiàn zhōng"""),
    ("钱塘湖春行", """
        孤山寺北贾亭西|gū shān sì běi jiǎ tíng xī
        水面初平云脚低|shuǐ miàn chū píng yún jiǎo dī
        几处早莺争暖树|jǐ chù zǎo yīng zhēng nuǎn shù
        谁家新燕啄春泥|shuí jiā xīn yàn zhuó chūn ní
        乱花渐欲迷人眼|luàn huā jiàn yù mí rén yǎn
        浅草才能没马蹄|qiǎn cǎo cái néng mò mǎ tí
        最爱湖东行不足|zuì ài hú dōng xíng bù zú
        绿杨阴里白沙堤|lǜ yáng yīn lǐ bái shā dī"""),
    ("秋夜将晓出篱门迎凉有感", """
        三万里河东入海|sān wàn lǐ hé dōng rù hǎi
        五千仞岳上摩天|wǔ qiān rèn yuè shàng mó tiān
        遗民泪尽胡尘里|yí mín lèi jìn hú chén lǐ
        南望王师又一年|nán wàng wáng shī yòu yì nián"""),
    ("寒食", """
        春城无处不飞花|chūn chéng wú chù bù fēi huā
        寒食东风御柳斜|hán shí dōng fēng yù liǔ xié
        日暮汉宫传蜡烛|rì mù hàn gōng chuán là zhú
        轻烟散入五侯家|qīng yān sàn rù wǔ hóu jiā"""),
    ("迢迢牵牛星", """
        迢迢牵牛星|tiáo tiáo qiān niú xīng
        皎皎河汉女|jiǎo jiǎo hé hàn nǚ
        纤纤擢素手|xiān xiān zhuó sù shǒu
        札札弄机杼|zhá zhá nòng jī zhù
        终日不成章|zhōng rì bù chéng zhāng
        泣涕零如雨|qì tì líng rú yǔ
        河汉清且浅|hé hàn qīng qiě qiǎn
        相去复几许|xiāng qù fù jǐ xǔ
        盈盈一水间|yíng yíng yì shuǐ jiān
        脉脉不得语|mò mò bù dé yǔ"""),
    ("十五夜望月", """
        中庭地白树栖鸦|zhōng tíng dì bái shù qī yā
        冷露无声湿桂花|lěng lù wú shēng shī guì huā
        今夜月明人尽望|jīn yè yuè míng rén jìn wàng
        不知秋思落谁家|bù zhī qiū sī luò shuí jiā"""),
    ("蜂", """
        不论平地与山尖|bú lùn píng dì yǔ shān jiān
        无限风光尽被占|wú xiàn fēng guāng jìn bèi zhàn
        采得百花成蜜后|cǎi dé bǎi huā chéng mì hòu
        为谁辛苦为谁甜|wèi shuí xīn kǔ wèi shuí tián"""),
    ("早春呈水部张十八员外", """
        天街小雨润如酥|tiān jiē xiǎo yǔ rùn rú sū
        草色遥看近却无|cǎo sè yáo kàn jìn què wú
        最是一年春好处|zuì shì yì nián chūn hǎo chù
        绝胜烟柳满皇都|jué shèng yān liǔ mǎn huáng dū"""),
    ("江畔独步寻花", """
        黄四娘家花满蹊|huáng sì niáng jiā huā mǎn xī
        千朵万朵压枝低|qiān duǒ wàn duǒ yā zhī dī
        留连戏蝶时时舞|liú lián xì dié shí shí wǔ
        自在娇莺恰恰啼|zì zài jiāo yīng qià qià tí"""),
    ("暮江吟", """
        一道残阳铺水中|yí dào cán yáng pū shuǐ zhōng
        半江瑟瑟半江红|bàn jiāng sè sè bàn jiāng hóng
        可怜九月初三夜|kě lián jiǔ yuè chū sān yè
        露似真珠月似弓|lù sì zhēn zhū yuè sì gōng"""),
    ("雪梅", """
        梅雪争春未肯降|méi xuě zhēng chūn wèi kěn xiáng
        骚人阁笔费评章|sāo rén gé bǐ fèi píng zhāng
        梅须逊雪三分白|méi xū xùn xuě sān fēn bái
        雪却输梅一段香|xuě què shū méi yí duàn xiāng"""),
    ("山居秋暝", """
        空山新雨后|kōng shān xīn yǔ hòu
        天气晚来秋|tiān qì wǎn lái qiū
        明月松间照|míng yuè sōng jiān zhào
        清泉石上流|qīng quán shí shàng liú
        竹喧归浣女|zhú xuān guī huàn nǚ
        莲动下渔舟|lián dòng xià yú zhōu
        随意春芳歇|suí yì chūn fāng xiē
        王孙自可留|wáng sūn zì kě liú"""),
    ("长相思", """
        山一程|shān yì chéng
        水一程|shuǐ yì chéng
        身向榆关那畔行|shēn xiàng yú guān nà pàn xíng
        夜深千帐灯|yè shēn qiān zhàng dēng
        风一更|fēng yì gēng
        雪一更|xuě yì gēng
        聒碎乡心梦不成|guō suì xiāng xīn mèng bù chéng
        故园无此声|gù yuán wú cǐ shēng"""),
    ("清平乐·村居", """
        茅檐低小|máo yán dī xiǎo
        溪上青青草|xī shàng qīng qīng cǎo
        醉里吴音相媚好|zuì lǐ wú yīn xiāng mèi hǎo
        白发谁家翁媪|bái fà shuí jiā wēng ǎo
        大儿锄豆溪东|dà ér chú dòu xī dōng
        中儿正织鸡笼|zhōng ér zhèng zhī jī lóng
        最喜小儿亡赖|zuì xǐ xiǎo ér wú lài
        溪头卧剥莲蓬|xī tóu wò bāo lián péng"""),
    ("西江月·夜行黄沙道中", """
        明月别枝惊鹊|míng yuè bié zhī jīng què
        清风半夜鸣蝉|qīng fēng bàn yè míng chán
        稻花香里说丰年|dào huā xiāng lǐ shuō fēng nián
        听取蛙声一片|tīng qǔ wā shēng yí piàn
        七八个星天外|qī bā gè xīng tiān wài
        两三点雨山前|liǎng sān diǎn yǔ shān qián
        旧时茅店社林边|jiù shí máo diàn shè lín biān
        路转溪桥忽见|lù zhuǎn xī qiáo hū xiàn"""),
    ("山村咏怀", """
        一去二三里|yí qù èr sān lǐ
        烟村四五家|yān cūn sì wǔ jiā
        亭台六七座|tíng tái liù qī zuò
        八九十枝花|bā jiǔ shí zhī huā"""),
    ("三衢道中", """
        梅子黄时日日晴|méi zǐ huáng shí rì rì qíng
        小溪泛尽却山行|xiǎo xī fàn jìn què shān xíng
        绿阴不减来时路|lǜ yīn bù jiǎn lái shí lù
        添得黄鹂四五声|tiān dé huáng lí sì wǔ shēng"""),
    ("采薇", """
        昔我往矣|xī wǒ wǎng yǐ
        杨柳依依|yáng liǔ yī yī
        今我来思|jīn wǒ lái sī
        雨雪霏霏|yù xuě fēi fēi"""),
    ("卜算子·送鲍浩然之浙东", """
        水是眼波横|shuǐ shì yǎn bō héng
        山是眉峰聚|shān shì méi fēng jù
        欲问行人去那边|yù wèn xíng rén qù nǎ biān
        眉眼盈盈处|méi yǎn yíng yíng chù
        才始送春归|cái shǐ sòng chūn guī
        又送君归去|yòu sòng jūn guī qù
        若到江南赶上春|ruò dào jiāng nán gǎn shàng chūn
        千万和春住|qiān wàn hé chūn zhù"""),
    ("游园不值", """
        应怜屐齿印苍苔|yīng lián jī chǐ yìn cāng tái
        小扣柴扉久不开|xiǎo kòu chái fēi jiǔ bù kāi
        春色满园关不住|chūn sè mǎn yuán guān bú zhù
        一枝红杏出墙来|yì zhī hóng xìng chū qiáng lái"""),
    ("过故人庄", """
        故人具鸡黍|gù rén jù jī shǔ
        邀我至田家|yāo wǒ zhì tián jiā
        绿树村边合|lǜ shù cūn biān hé
        青山郭外斜|qīng shān guō wài xié
        开轩面场圃|kāi xuān miàn cháng pǔ
        把酒话桑麻|bǎ jiǔ huà sāng má
        待到重阳日|dài dào chóng yáng rì"""),
    ("己亥杂诗", """
        九州生气恃风雷|jiǔ zhōu shēng qì shì fēng léi
        万马齐喑究可哀|wàn mǎ qí yīn jiū kě āi
        我劝天公重抖擞|wǒ quàn tiān gōng chóng dǒu sǒu
        不拘一格降人才|bù jū yì gé jiàng rén cái"""),
    ("浪淘沙", """
        九曲黄河万里沙|jiǔ qū huáng hé wàn lǐ shā
        浪淘风簸自天涯|làng táo fēng bǒ zì tiān yá
        如今直上银河去|rú jīn zhí shàng yín hé qù
        同到牵牛织女家|tóng dào qiān niú zhī nǚ jiā"""),
    ("江上渔者", """
        江上往来人|jiāng shàng wǎng lái rén
        但爱鲈鱼美|dàn ài lú yú měi
        君看一叶舟|jūn kàn yí yè zhōu
        出没风波里|chū mò fēng bō lǐ"""),
    ("四时田园杂兴（其二十五）", """
        梅子金黄杏子肥|méi zǐ jīn huáng xìng zǐ féi
        麦花雪白菜花稀|mài huā xuě bái cài huā xī
        日长篱落无人过|rì cháng lí luò wú rén guò
        惟有蜻蜓蛱蝶飞|wéi yǒu qīng tíng jiá dié fēi"""),
    ("凉州词（王之涣）", """
        黄河远上白云间|huáng hé yuǎn shàng bái yún jiān
        一片孤城万仞山|yí piàn gū chéng wàn rèn shān
        羌笛何须怨杨柳|qiāng dí hé xū yuàn yáng liǔ
        春风不度玉门关|chūn fēng bú dù yù mén guān"""),
    ("绝句（迟日江山丽）", """
        迟日江山丽|chí rì jiāng shān lì
        春风花草香|chūn fēng huā cǎo xiāng
        泥融飞燕子|ní róng fēi yàn zǐ
        沙暖睡鸳鸯|shā nuǎn shuì yuān yāng"""),
    ("渔歌子", """
        西塞山前白鹭飞|xī sài shān qián bái lù fēi
        桃花流水鳜鱼肥|táo huā liú shuǐ guì yú féi
        青箬笠|qīng ruò lì
        绿蓑衣|lǜ suō yī
        斜风细雨不须归|xié fēng xì yǔ bù xū guī"""),
    ("赋得古原草送别", """
        离离原上草|lí lí yuán shàng cǎo
        一岁一枯荣|yí suì yì kū róng
        野火烧不尽|yě huǒ shāo bú jìn
        春风吹又生|chūn fēng chuī yòu shēng
        远芳侵古道|yuǎn fāng qīn gǔ dào
        晴翠接荒城|qíng cuì jiē huāng chéng
        又送王孙去|yòu sòng wáng sūn qù
        萋萋满别情|qī qī mǎn bié qíng"""),
    ("江南春", """
        千里莺啼绿映红|qiān lǐ yīng tí lǜ yìng hóng
        水村山郭酒旗风|shuǐ cūn shān guō jiǔ qí fēng
        南朝四百八十寺|nán cháo sì bǎi bā shí sì
        多少楼台烟雨中|duō shǎo lóu tái yān yǔ zhōng"""),
    ("书湖阴先生壁", """
        茅檐长扫净无苔|máo yán cháng sǎo jìng wú tái
        花木成畦手自栽|huā mù chéng qí shǒu zì zāi
        一水护田将绿绕|yì shuǐ hù tián jiāng lǜ rào
        两山排闼送青来|liǎng shān pái tà sòng qīng lái"""),
    ("六月二十七日望湖楼醉书", """
        黑云翻墨未遮山|hēi yún fān mò wèi zhē shān
        白雨跳珠乱入船|bái yǔ tiào zhū luàn rù chuán
        卷地风来忽吹散|juǎn dì fēng lái hū chuī sàn
        望湖楼下水如天|wàng hú lóu xià shuǐ rú tiān"""),
    ("惠崇春江晚景", """
        竹外桃花三两枝|zhú wài táo huā sān liǎng zhī
        春江水暖鸭先知|chūn jiāng shuǐ nuǎn yā xiān zhī
        蒌蒿满地芦芽短|lóu hāo mǎn dì lú yá duǎn
        正是河豚欲上时|zhèng shì hé tún yù shàng shí"""),
    ("夏日绝句", """
        生当作人杰|shēng dāng zuò rén jié
        死亦为鬼雄|sǐ yì wéi guǐ xióng
        至今思项羽|zhì jīn sī xiàng yǔ
        不肯过江东|bù kěn guò jiāng dōng"""),
    ("宿建德江", """
        移舟泊烟渚|yí zhōu bó yān zhǔ
        日暮客愁新|rì mù kè chóu xīn
        野旷天低树|yě kuàng tiān dī shù
        江清月近人|jiāng qīng yuè jìn rén"""),
    ("七律·长征", """
        红军不怕远征难|hóng jūn bú pà yuǎn zhēng nán
        万水千山只等闲|wàn shuǐ qiān shān zhǐ děng xián
        五岭逶迤腾细浪|wǔ lǐng wēi yí téng xì làng
        乌蒙磅礴走泥丸|wū méng páng bó zǒu ní wán
        金沙水拍云崖暖|jīn shā shuǐ pāi yún yá nuǎn
        大渡桥横铁索寒|dà dù qiáo héng tiě suǒ hán
        更喜岷山千里雪|gèng xǐ mín shān qiān lǐ xuě
        三军过后尽开颜|sān jūn guò hòu jìn kāi yán"""),
    ("浣溪沙", """
        山下兰芽短浸溪|shān xià lán yá duǎn jìn xī
        松间沙路净无泥|sōng jiān shā lù jìng wú ní
        萧萧暮雨子规啼|xiāo xiāo mù yǔ zǐ guī tí
        谁道人生无再少|shuí dào rén shēng wú zài shào
        门前流水尚能西|mén qián liú shuǐ shàng néng xī
        休将白发唱黄鸡|xiū jiāng bái fà chàng huáng jī"""),
    ("清平乐（春归何处）", """
        春归何处|chūn guī hé chù
        寂寞无行路|jì mò wú xíng lù
        若有人知春去处|ruò yǒu rén zhī chūn qù chù
        唤取归来同住|huàn qǔ guī lái tóng zhù
        春无踪迹谁知|chūn wú zōng jì shuí zhī
        除非问取黄鹂|chú fēi wèn qǔ huáng lí
        百啭无人能解|bǎi zhuàn wú rén néng jiě
        因风飞过蔷薇|yīn fēng fēi guò qiáng wēi"""),
    ("村晚", """
        草满池塘水满陂|cǎo mǎn chí táng shuǐ mǎn bēi
        山衔落日浸寒漪|shān xián luò rì jìn hán yī
        牧童归去横牛背|mù tóng guī qù héng niú bèi
        短笛无腔信口吹|duǎn dí wú qiāng xìn kǒu chuī"""),
    ("采莲曲", """
        荷叶罗裙一色裁|hé yè luó qún yí sè cái
        芙蓉向脸两边开|fú róng xiàng liǎn liǎng biān kāi
        乱入池中看不见|luàn rù chí zhōng kàn bú jiàn
        闻歌始觉有人来|wén gē shǐ jué yǒu rén lái"""),
    ("逢雪宿芙蓉山主人", """
        日暮苍山远|rì mù cāng shān yuǎn
        天寒白屋贫|tiān hán bái wū pín
        柴门闻犬吠|chái mén wén quǎn fèi
        风雪夜归人|fēng xuě yè guī rén"""),
    ("卜算子·咏梅", """
        风雨送春归|fēng yǔ sòng chūn guī
        飞雪迎春到|fēi xuě yíng chūn dào
        已是悬崖百丈冰|yǐ shì xuán yá bǎi zhàng bīng
        犹有花枝俏|yóu yǒu huā zhī qiào
        俏也不争春|qiào yě bù zhēng chūn
        只把春来报|zhǐ bǎ chūn lái bào
        待到山花烂漫时|dài dào shān huā làn màn shí
        她在丛中笑|tā zài cóng zhōng xiào"""),
    ("乐游原", """
        向晚意不适|xiàng wǎn yì bú shì
        驱车登古原|qū chē dēng gǔ yuán
        夕阳无限好|xī yáng wú xiàn hǎo
        只是近黄昏|zhǐ shì jìn huáng hūn"""),
    ("相思", """
        红豆生南国|hóng dòu shēng nán guó
        春来发几枝|chūn lái fā jǐ zhī
        愿君多采撷|yuàn jūn duō cǎi xié
        此物最相思|cǐ wù zuì xiāng sī"""),
    ("观书有感（其一）", """
        半亩方塘一鉴开|bàn mǔ fāng táng yí jiàn kāi
        天光云影共徘徊|tiān guāng yún yǐng gòng pái huái
        问渠那得清如许|wèn qú nǎ dé qīng rú xǔ
        为有源头活水来|wèi yǒu yuán tóu huó shuǐ lái"""),
    ("秋浦歌（白发三千丈）", """
        白发三千丈|bái fà sān qiān zhàng
        缘愁似个长|yuán chóu sì gè cháng
        不知明镜里|bù zhī míng jìng lǐ
        何处得秋霜|hé chù dé qiū shuāng"""),
    ("寒菊", """
        花开不并百花丛|huā kāi bú bìng bǎi huā cóng
        独立疏篱趣未穷|dú lì shū lí qù wèi qióng
        宁可枝头抱香死|nìng kě zhī tóu bào xiāng sǐ
        何曾吹落北风中|hé céng chuī luò běi fēng zhōng"""),
    ("菊花（元稹）", """
        秋丛绕舍似陶家|qiū cóng rào shè sì táo jiā
        遍绕篱边日渐斜|biàn rào lí biān rì jiàn xié
        不是花中偏爱菊|bú shì huā zhōng piān ài jú
        此花开尽更无花|cǐ huā kāi jìn gèng wú huā"""),
    ("约客", """
        黄梅时节家家雨|huáng méi shí jié jiā jiā yǔ
        青草池塘处处蛙|qīng cǎo chí táng chù chù wā
        有约不来过夜半|yǒu yuē bù lái guò yè bàn
        闲敲棋子落灯花|xián qiāo qí zǐ luò dēng huā"""),
    ("竹里馆", """
        独坐幽篁里|dú zuò yōu huáng lǐ
        弹琴复长啸|tán qín fù cháng xiào
        深林人不知|shēn lín rén bù zhī
        明月来相照|míng yuè lái xiāng zhào"""),
    ("秋思（张籍）", """
        洛阳城里见秋风|luò yáng chéng lǐ jiàn qiū fēng
        欲作家书意万重|yù zuò jiā shū yì wàn chóng
        复恐匆匆说不尽|fù kǒng cōng cōng shuō bú jìn
        行人临发又开封|xíng rén lín fā yòu kāi fēng"""),
    ("山中杂诗", """
        山际见来烟|shān jì jiàn lái yān
        竹中窥落日|zhú zhōng kuī luò rì
        鸟向檐上飞|niǎo xiàng yán shàng fēi
        云从窗里出|yún cóng chuāng lǐ chū"""),
    ("登飞来峰", """
        飞来山上千寻塔|fēi lái shān shàng qiān xún tǎ
        闻说鸡鸣见日升|wén shuō jī míng jiàn rì shēng
        不畏浮云遮望眼|bú wèi fú yún zhē wàng yǎn
        自缘身在最高层|zì yuán shēn zài zuì gāo céng"""),
    ("画眉鸟", """
        百啭千声随意移|bǎi zhuàn qiān shēng suí yì yí
        山花红紫树高低|shān huā hóng zǐ shù gāo dī
        始知锁向金笼听|shǐ zhī suǒ xiàng jīn lóng tīng
        不及林间自在啼|bù jí lín jiān zì zài tí"""),
    ("舟过安仁", """
        一叶渔船两小童|yí yè yú chuán liǎng xiǎo tóng
        收篙停棹坐船中|shōu gāo tíng zhào zuò chuán zhōng
        怪生无雨都张伞|guài shēng wú yǔ dōu zhāng sǎn
        不是遮头是使风|bú shì zhē tóu shì shǐ fēng"""),
    ("咏华山", """
        只有天在上|zhǐ yǒu tiān zài shàng
        更无山与齐|gèng wú shān yǔ qí
        举头红日近|jǔ tóu hóng rì jìn
        回首白云低|huí shǒu bái yún dī"""),
    ("池州翠微亭", """
        经年尘土满征衣|jīng nián chén tǔ mǎn zhēng yī
        特特寻芳上翠微|tè tè xún fāng shàng cuì wēi
        好水好山看不足|hǎo shuǐ hǎo shān kàn bù zú
        马蹄催趁月明归|mǎ tí cuī chèn yuè míng guī"""),
    ("牧童（吕岩）", """
        草铺横野六七里|cǎo pū héng yě liù qī lǐ
        笛弄晚风三四声|dí nòng wǎn fēng sān sì shēng
        归来饱饭黄昏后|guī lái bǎo fàn huáng hūn hòu
        不脱蓑衣卧月明|bù tuō suō yī wò yuè míng"""),
    ("山亭夏日", """
        绿树阴浓夏日长|lǜ shù yīn nóng xià rì cháng
        楼台倒影入池塘|lóu tái dào yǐng rù chí táng
        水晶帘动微风起|shuǐ jīng lián dòng wēi fēng qǐ
        满架蔷薇一院香|mǎn jià qiáng wēi yí yuàn xiāng"""),
    ("春夜洛城闻笛", """
        谁家玉笛暗飞声|shuí jiā yù dí àn fēi shēng
        散入春风满洛城|sàn rù chūn fēng mǎn luò chéng
        此夜曲中闻折柳|cǐ yè qǔ zhōng wén zhé liǔ
        何人不起故园情|hé rén bù qǐ gù yuán qíng"""),
    ("闲居初夏午睡起", """
        梅子留酸软齿牙|méi zǐ liú suān ruǎn chǐ yá
        芭蕉分绿与窗纱|bā jiāo fēn lǜ yǔ chuāng shā
        日长睡起无情思|rì cháng shuì qǐ wú qíng sī
        闲看儿童捉柳花|xián kàn ér tóng zhuō liǔ huā"""),
    ("夜雨寄北", """
        君问归期未有期|jūn wèn guī qī wèi yǒu qī
        巴山夜雨涨秋池|bā shān yè yǔ zhǎng qiū chí
        何当共剪西窗烛|hé dāng gòng jiǎn xī chuāng zhú
        却话巴山夜雨时|què huà bā shān yè yǔ shí"""),
    ("逢入京使", """
        故园东望路漫漫|gù yuán dōng wàng lù màn màn
        双袖龙钟泪不干|shuāng xiù lóng zhōng lèi bù gān
        马上相逢无纸笔|mǎ shàng xiāng féng wú zhǐ bǐ
        凭君传语报平安|píng jūn chuán yǔ bào píng ān"""),
    ("江南逢李龟年", """
        岐王宅里寻常见|qí wáng zhái lǐ xún cháng jiàn
        崔九堂前几度闻|cuī jiǔ táng qián jǐ dù wén
        正是江南好风景|zhèng shì jiāng nán hǎo fēng jǐng
        落花时节又逢君|luò huā shí jié yòu féng jūn"""),
]

# Phrases of the textbooks whose verbs and measure words are read by their
# role, with the reading the book prints.
PHRASES = """
    背着弟弟|bēi zhe dì di
    背起书包|bēi qǐ shū bāo
    背着小书包|bēi zhe xiǎo shū bāo
    背课文|bèi kè wén
    背古诗|bèi gǔ shī
    妈妈教我|mā ma jiāo wǒ
    教他写字|jiāo tā xiě zì
    教你画画|jiāo nǐ huà huà
    老师在教室|lǎo shī zài jiào shì
    请教老师|qǐng jiào lǎo shī
    数星星|shǔ xīng xing
    数学课|shù xué kè
    我们得回家了|wǒ men děi huí jiā le
    你得快点走|nǐ děi kuài diǎn zǒu
    他得去学校|tā děi qù xué xiào
    跑得快|pǎo de kuài
    写得好|xiě de hǎo
    得了第一名|dé le dì yī míng
    倒茶|dào chá
    倒垃圾|dào lā jī
    摔倒了|shuāi dǎo le
    跌倒|diē dǎo
    还书|huán shū
    还给他|huán gěi tā
    还要|hái yào
    还没有|hái méi yǒu
    长大了|zhǎng dà le
    长高了|zhǎng gāo le
    很长的路|hěn cháng de lù
    好学|hào xué
    爱好|ài hào
    好奇|hào qí
    放假了|fàng jià le
    暑假|shǔ jià
    种花|zhòng huā
    种菜|zhòng cài
    种树|zhòng shù
    种子|zhǒng zi
    这种花|zhè zhǒng huā
    一种花|yì zhǒng huā
    头发|tóu fa
    理发|lǐ fà
    睡觉|shuì jiào
    午觉|wǔ jiào
    觉得|jué de
    重新|chóng xīn
    很重|hěn zhòng
    音乐|yīn yuè
    快乐|kuài lè
    一行字|yì háng zì
    不行|bù xíng
    朝霞|zhāo xiá
    朝着前方|cháo zhe qián fāng
    为什么|wèi shén me
    成为|chéng wéi
    要求|yāo qiú
    一只鸟|yì zhī niǎo
    两只小鸟|liǎng zhī xiǎo niǎo
    这只小猫|zhè zhī xiǎo māo
    只有一个|zhǐ yǒu yí gè
    一把伞|yì bǎ sǎn
    一担水|yí dàn shuǐ
    担心|dān xīn
    到处|dào chù
    首都|shǒu dū
    我们都来了|wǒ men dōu lái le
    少年|shào nián
    很少|hěn shǎo
    看门|kān mén
    有空|yǒu kòng
    天空|tiān kōng
    薄薄的|báo báo de
    削铅笔|xiāo qiān bǐ
    削苹果|xiāo píng guǒ
    钻进|zuān jìn
    弹琴|tán qín
    子弹|zǐ dàn
    挣钱|zhèng qián
    扇扇子|shān shàn zi
    盛饭|chéng fàn
    盛开|shèng kāi
    团结|tuán jié
    量体温|liáng tǐ wēn
    数量|shù liàng
    转圈|zhuàn quān
    转身|zhuǎn shēn
    试卷|shì juàn
    卷起|juǎn qǐ
    难过|nán guò
    传说|chuán shuō
    便宜|pián yi
    方便|fāng biàn
    应该|yīng gāi
    答应|dā ying
    打中|dǎ zhòng
    差不多|chà bu duō
    出差|chū chāi
    哄孩子|hǒng hái zi
    高兴|gāo xìng
    兴奋|xīng fèn
    尽管|jǐn guǎn
    更好|gèng hǎo
    大夫|dài fu
    茶几|chá jī
    几个人|jǐ gè rén
    露水|lù shuǐ
    正月|zhēng yuè
    淹没|yān mò
    没有|méi yǒu
    湖泊|hú pō
    散步|sàn bù
    漂亮|piào liang
    缝衣服|féng yī fu
    门缝|mén fèng
    磨刀|mó dāo
    铺床|pū chuáng
    歌曲|gē qǔ
    弯曲|wān qū
    系鞋带|jì xié dài
    折纸|zhé zhǐ
    着火了|zháo huǒ le
    睡着了|shuì zháo le
    看着我|kàn zhe wǒ
    了不起|liǎo bu qǐ
    暖和|nuǎn huo
    和面|huó miàn
    一场雨|yì cháng yǔ
    操场|cāo chǎng
    人参|rén shēn
    参加|cān jiā
    一个人|yí gè rén
    一起玩|yì qǐ wán
    一天|yì tiān
    一年级|yī nián jí
    第一课|dì yī kè
    十一月|shí yī yuè
    一二三|yī èr sān
    不要怕|bú yào pà
    不去|bú qù
    不好|bù hǎo
    不来|bù lái
    对不起|duì bu qǐ
    一模一样|yì mú yí yàng
    一本书|yì běn shū
    一件衣服|yí jiàn yī fu
    一条鱼|yì tiáo yú
    一朵花|yì duǒ huā
    一片叶子|yí piàn yè zi
    一棵树|yì kē shù
    一双手|yì shuāng shǒu
    一头牛|yì tóu niú
    一匹马|yì pǐ mǎ
    一座山|yí zuò shān
    一架飞机|yí jià fēi jī
    一辆汽车|yí liàng qì chē
    一块石头|yí kuài shí tou
    一张纸|yì zhāng zhǐ
    一支笔|yì zhī bǐ
    一颗星|yì kē xīng
    一群羊|yì qún yáng
    一阵风|yí zhèn fēng
    一口井|yì kǒu jǐng
    一面红旗|yí miàn hóng qí
    地上|dì shàng
    地面|dì miàn
    天上|tiān shàng
    晚上|wǎn shang
    早上|zǎo shang
    小心地走|xiǎo xīn de zǒu
    高兴地说|gāo xìng de shuō
    大地|dà dì
    我的家|wǒ de jiā
    目的|mù dì
    教书|jiāo shū
    教育|jiào yù
    奶奶|nǎi nai
    妹妹|mèi mei
    喜欢|xǐ huan
    东西|dōng xi
    东西南北|dōng xī nán běi
    衣服|yī fu
    故事|gù shi
    学生|xué sheng
    朋友|péng you
    豆腐|dòu fu
    耳朵|ěr duo
    眼睛|yǎn jing
    尾巴|wěi ba
    骨头|gǔ tou
    石头|shí tou
    木头|mù tou
    时候|shí hou
    明白|míng bai
    清楚|qīng chu
    干净|gān jìng
    热闹|rè nao
    先生|xiān sheng
    月亮|yuè liang
    葡萄|pú tao
    萝卜|luó bo
    休息|xiū xi
    漂流|piāo liú
    空白|kòng bái
    降落|jiàng luò
    投降|tóu xiáng
    血液|xuè yè
    大树|dà shù
    长江|cháng jiāng
    行走|xíng zǒu
    银行|yín háng
    调皮|tiáo pí
    调查|diào chá
    背着妹妹|bēi zhe mèi mei
    教我唱歌|jiāo wǒ chàng gē
    教小朋友|jiāo xiǎo péng you
    数字|shù zì
    长得很高|zhǎng de hěn gāo
    长长的|cháng cháng de
    三只小羊|sān zhī xiǎo yáng
    一条小河|yì tiáo xiǎo hé
    一张桌子|yì zhāng zhuō zi
    一位老师|yí wèi lǎo shī
    一首诗|yì shǒu shī
    一封信|yì fēng xìn
    一盏灯|yì zhǎn dēng
    一根绳子|yì gēn shéng zi
    一道题|yí dào tí
    一扇门|yí shàn mén
    一把扇子|yì bǎ shàn zi
    不会|bú huì
    不对|bú duì
    不用谢|bú yòng xiè
    不高兴|bù gāo xìng
    差一点|chà yì diǎn
    好朋友|hǎo péng you
    爸爸|bà ba
    哥哥|gē ge
    姐姐|jiě jie
    什么|shén me
    窗户|chuāng hu
    桌子|zhuō zi
    认识|rèn shi
    告诉|gào su
    聪明|cōng ming
    舒服|shū fu
    名字|míng zi
    事情|shì qing
    还没来|hái méi lái
    把书还给我|bǎ shū huán gěi wǒ
    重复|chóng fù
    重要|zhòng yào
    好好学习|hǎo hǎo xué xí
    爱好画画|ài hào huà huà
    种下种子|zhòng xià zhǒng zi
    有空来玩|yǒu kòng lái wán
    干活|gàn huó
    干草|gān cǎo
    着急|zháo jí
    找着了|zhǎo zháo le
    音乐课|yīn yuè kè
    乐器|yuè qì
    落叶|luò yè
    丢三落四|diū sān là sì
    照相|zhào xiàng
    为人民服务|wèi rén mín fú wù
    因为|yīn wèi
    处处|chù chù
    处理|chǔ lǐ
    曲子|qǔ zi
    房间|fáng jiān
    中间|zhōng jiān
    的确|dí què
    慢慢地走|màn màn de zǒu
    穿上衣服|chuān shàng yī fu
    一顶帽子|yì dǐng mào zi
    一颗种子|yì kē zhǒng zi
    一间教室|yì jiān jiào shì
    一块蛋糕|yí kuài dàn gāo
    一句话|yí jù huà
    一双鞋|yì shuāng xié
    一场比赛|yì chǎng bǐ sài
    不怕冷|bú pà lěng
    长颈鹿|cháng jǐng lù
    校长|xiào zhǎng
    班长|bān zhǎng
    好听|hǎo tīng
    重新开始|chóng xīn kāi shǐ
    假期|jià qī
    请假|qǐng jià
    真假|zhēn jiǎ
    朝前走|cháo qián zǒu
    降落伞|jiàng luò sǎn
    还给老师|huán gěi lǎo shī
    看书|kàn shū
    看家|kān jiā
    看守|kān shǒu
    骑马|qí mǎ
    乘车|chéng chē
    散开|sàn kāi
    松散|sōng sǎn
    转动|zhuàn dòng
    曲折|qū zhé
    和好|hé hǎo
    附和|fù hè
    载重|zài zhòng
    相处|xiāng chǔ
    尽力|jìn lì
    更加|gèng jiā
    更换|gēng huàn
    蘑菇|mó gu
    骆驼|luò tuo
    狐狸|hú li
    玻璃|bō li
    钥匙|yào shi
    消息|xiāo xi
    知识|zhī shi
    意思|yì si
    一共|yí gòng
    一半|yí bàn
    一直|yì zhí
    一定|yí dìng
    一下子|yí xià zi
    不错|bú cuò
    不够|bú gòu
    不同|bù tóng
    不能|bù néng
    不但|bú dàn
    一幅画|yì fú huà
    一条裙子|yì tiáo qún zi
    一粒米|yí lì mǐ
    一滴水|yì dī shuǐ
    一顿饭|yí dùn fàn
    读一遍|dú yí biàn
    宝藏|bǎo zàng
    扫地|sǎo dì
    扫帚|sào zhou
    他长得很高|tā zhǎng de hěn gāo
    小树长大了|xiǎo shù zhǎng dà le
    头发很长|tóu fa hěn cháng
    长长的尾巴|cháng cháng de wěi ba
    一条长河|yì tiáo cháng hé
    箱子很重|xiāng zi hěn zhòng
    重新写一遍|chóng xīn xiě yí biàn
    一行小字|yì háng xiǎo zì
    你得早点睡|nǐ děi zǎo diǎn shuì
    我得去上学|wǒ děi qù shàng xué
    得到表扬|dé dào biǎo yáng
    唱得真好听|chàng de zhēn hǎo tīng
    开心地笑|kāi xīn de xiào
    认真地写字|rèn zhēn de xiě zì
    土地|tǔ dì
    我的书包|wǒ de shū bāo
    吃完了|chī wán le
    了解|liǎo jiě
    穿着新衣服|chuān zhe xīn yī fu
    好吃|hǎo chī
    好客|hào kè
    老师教数学|lǎo shī jiāo shù xué
    背着书包上学|bēi zhe shū bāo shàng xué
    后背|hòu bèi
    背单词|bèi dān cí
    数到十|shǔ dào shí
    倒一杯水|dào yì bēi shuǐ
    倒下了|dǎo xià le
    发芽|fā yá
    头发长了|tóu fa cháng le
    出发|chū fā
    一觉醒来|yí jiào xǐng lái
    种玉米|zhòng yù mǐ
    各种各样|gè zhǒng gè yàng
    空地|kòng dì
    遇难|yù nàn
    相信|xiāng xìn
    回应|huí yìng
    当时|dāng shí
    上当|shàng dàng
    当作|dàng zuò
    分开|fēn kāi
    一分钟|yì fēn zhōng
    水分|shuǐ fèn
    假如|jiǎ rú
    声调|shēng diào
    自传|zì zhuàn
    薄荷|bò he
    捉迷藏|zhuō mí cáng
    差别|chā bié
    冲锋|chōng fēng
    朝着大海|cháo zhe dà hǎi
    一副担子|yí fù dàn zi
    都来了|dōu lái le
    供给|gōng jǐ
    观看|guān kàn
    还有|hái yǒu
    归还|guī huán
    我和你|wǒ hé nǐ
    中华|zhōng huá
    结果|jié guǒ
    结实|jiē shi
    解开|jiě kāi
    卡片|kǎ piàn
    关卡|guān qiǎ
    量身高|liáng shēn gāo
    蒙上眼睛|méng shàng yǎn jing
    模样|mú yàng
    模仿|mó fǎng
    坚强|jiān qiáng
    勉强|miǎn qiǎng
    散文|sǎn wén
    节省|jié shěng
    反省|fǎn xǐng
    盛一碗饭|chéng yì wǎn fàn
    好似|hǎo sì
    似的|shì de
    宿舍|sù shè
    一宿|yì xiǔ
    旋转|xuán zhuǎn
    记载|jì zǎi
    一只小鸟|yì zhī xiǎo niǎo
    只有|zhǐ yǒu
    转圈圈|zhuàn quān quān
    钻石|zuàn shí
    钻山洞|zuān shān dòng
    我背着妹妹回家|wǒ bēi zhe mèi mei huí jiā
    妈妈教我包饺子|mā ma jiāo wǒ bāo jiǎo zi
    弟弟在数小鸡|dì di zài shǔ xiǎo jī
    姐姐给我倒水|jiě jie gěi wǒ dào shuǐ
    爷爷在种地|yé ye zài zhòng dì
    他把书还给我|tā bǎ shū huán gěi wǒ
    小苗长高了|xiǎo miáo zhǎng gāo le
    我得先写作业|wǒ děi xiān xiě zuò yè
    一只小猫|yì zhī xiǎo māo
    两行大雁|liǎng háng dà yàn
    一场大雪|yì cháng dà xuě
    小草长出来了|xiǎo cǎo zhǎng chū lái le
    他长得真快|tā zhǎng de zhēn kuài
    这件衣服很长|zhè jiàn yī fu hěn cháng
    奶奶的头发白了|nǎi nai de tóu fa bái le
    我们一起做游戏|wǒ men yì qǐ zuò yóu xì
    他们都来了|tā men dōu lái le
    我还要一个|wǒ hái yào yí gè
    把书还给老师|bǎ shū huán gěi lǎo shī
    他在教室里看书|tā zài jiào shì lǐ kàn shū
    老师教大家唱歌|lǎo shī jiāo dà jiā chàng gē
    他数了数人数|tā shǔ le shǔ rén shù
    姐姐在弹钢琴|jiě jie zài tán gāng qín
    他弹吉他|tā tán jí tā
    我觉得很好|wǒ jué de hěn hǎo
    他得了一百分|tā dé le yì bǎi fēn
    大家都喜欢他|dà jiā dōu xǐ huan tā
    一片树叶|yí piàn shù yè
    一个苹果|yí gè píng guǒ
    三行字|sān háng zì
    一担柴|yí dàn chái
    射中|shè zhòng
    他在发言|tā zài fā yán
    快乐地唱歌|kuài lè de chàng gē
    飞快地跑|fēi kuài de pǎo
    静静地听|jìng jìng de tīng
    大声地读|dà shēng de dú
    他笑着说|tā xiào zhe shuō
    我们得走了|wǒ men děi zǒu le
    你得多吃饭|nǐ děi duō chī fàn
    他跳得很高|tā tiào de hěn gāo
    写得真好|xiě de zhēn hǎo
    我给妹妹讲故事|wǒ gěi mèi mei jiǎng gù shi
    小明长高了|xiǎo míng zhǎng gāo le
    哥哥背起弟弟|gē ge bēi qǐ dì di
    爸爸教我骑车|bà ba jiāo wǒ qí chē
    我来数一数|wǒ lái shǔ yī shǔ
    把水倒掉|bǎ shuǐ dào diào
    杯子倒了|bēi zi dǎo le
    一只大公鸡|yì zhī dà gōng jī
    一行白鹭|yì háng bái lù
    种下一棵树|zhòng xià yì kē shù
    这种东西|zhè zhǒng dōng xi
    各种颜色|gè zhǒng yán sè
    他转过身来|tā zhuǎn guò shēn lái
    小鱼钻进水里|xiǎo yú zuān jìn shuǐ lǐ
    一场电影|yì chǎng diàn yǐng
    下了一场雨|xià le yì cháng yǔ
    量一下体温|liáng yí xià tǐ wēn
    给妈妈盛饭|gěi mā ma chéng fàn
    空气|kōng qì
    没有空|méi yǒu kòng
    很难|hěn nán
    难民|nàn mín
    应当|yīng dāng
    当然|dāng rán
    上当了|shàng dàng le
    分数|fēn shù
    一分为二|yì fēn wéi èr
    调皮的小猴|tiáo pí de xiǎo hóu
    传来歌声|chuán lái gē shēng
    快乐的节日|kuài lè de jié rì
    很薄|hěn báo
    薄弱|bó ruò
    冲上去|chōng shàng qù
    弹弓|dàn gōng
    和平|hé píng
    解放|jiě fàng
    力量|lì liàng
    蒙住眼睛|méng zhù yǎn jing
    模型|mó xíng
    强大|qiáng dà
    少年宫|shào nián gōng
    省长|shěng zhǎng
    相似|xiāng sì
    兴趣|xìng qù
    要是|yào shi
    载歌载舞|zài gē zài wǔ
    只要|zhǐ yào
    中心|zhōng xīn
    钻研|zuān yán
    """


# Words whose reading in a child's text is another than the dictionaries'
# first (hand decisions; not part of the measured tables): 地方 "place" is
# dìfang, 一行 "a row" yì háng (一行白鹭, 一行字).
WORD_READINGS = {"地方": ["dì", "fang"], "一行": ["yī", "háng"]}


def poem_lines():
    """[(poem, line, [syllable])] of the poems."""
    out = []
    for title, block in POEMS:
        for line in block.strip().splitlines():
            text, _, pinyin = line.strip().partition("|")
            out.append((title, text, pinyin.split()))
    return out


def phrases():
    """[(phrase, [syllable])] of the phrase table."""
    out = []
    for line in PHRASES.strip().splitlines():
        text, _, pinyin = line.strip().partition("|")
        out.append((text, pinyin.split()))
    return out
