// The layout: titles, blocks and pages.
#include <gtest/gtest.h>

#include "SheetFixture.h"

using namespace sheettest;

TEST(SheetTitle, ShortenedWholeCharactersAndOneLine) {
    const QString thirty = QString(g::kTitleMaxCharacters, QChar(u'永'));
    EXPECT_EQ(SheetTitle(QStringLiteral("中国")), QStringLiteral("中国"));
    EXPECT_EQ(SheetTitle(QStringLiteral("  中\n国\t 人 ")), QStringLiteral("中 国 人"));
    EXPECT_EQ(SheetTitle(thirty), thirty);
    EXPECT_EQ(SheetTitle(thirty + QStringLiteral("国")), thirty + QStringLiteral("…"));
    // A surrogate pair at the cut is kept whole or left out whole.
    QString astral;
    for (int i = 0; i < g::kTitleMaxCharacters + 5; ++i) astral += QStringLiteral("𠀀");
    EXPECT_EQ(SheetTitle(astral), astral.left(2 * g::kTitleMaxCharacters) + QStringLiteral("…"));
    EXPECT_EQ(SheetPageText(2, 7), QStringLiteral("第 2 页，共 7 页"));
}

TEST(SheetTitle, ControlCharactersAreDropped) {
    EXPECT_EQ(SheetTitle(QStringLiteral("中\u0001国\u001B[31m\u0007")), QStringLiteral("中国[31m"));
    EXPECT_EQ(SheetTitle(QStringLiteral("\u202E中国\u200B人\u007F\u0085练习")), QStringLiteral("中国人 练习"));
    EXPECT_EQ(SheetTitle(QString(QChar(0xD800)) + QStringLiteral("中")), QStringLiteral("中"));
    // A title of controls alone is no title: the query stands instead.
    SheetOptions options;
    options.title = QStringLiteral("\u0001\u0002");
    const auto pictures = ZhongGuoPictures();
    EXPECT_EQ(LayOutSheet(QStringLiteral("中国"), MakeSheetRows(SmallTable(), QStringLiteral("中国")), pictures, options)
                  .title,
              QStringLiteral("中国"));
    options.title = QStringLiteral("第\u0003一课");
    EXPECT_EQ(LayOutSheet(QStringLiteral("中国"), MakeSheetRows(SmallTable(), QStringLiteral("中国")), pictures, options)
                  .title,
              QStringLiteral("第一课"));
}

TEST(SheetLayoutTest, ZhongGuoIsOnePageOfTwoBlocks) {
    const auto pictures = ZhongGuoPictures();
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("中国"));
    const SheetLayout layout = LayOutSheet(QStringLiteral("中国"), rows, pictures);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.title, QStringLiteral("中国"));
    EXPECT_NEAR(layout.pageSize.width(), 595.28, 0.01);
    EXPECT_NEAR(layout.pageSize.height(), 841.89, 0.01);
    const auto& blocks = layout.pages[0].blocks;
    ASSERT_EQ(blocks.size(), 2u);

    // 中: 4 steps on a line of their own; then the model, 3 copies to trace,
    // the rest of the line empty and a line to write in.
    EXPECT_EQ(blocks[0].character, QStringLiteral("中"));
    EXPECT_EQ(blocks[0].rowText, rows[0].text);
    EXPECT_EQ(blocks[0].strokeCount, 4);
    EXPECT_TRUE(blocks[0].hasPicture);
    EXPECT_EQ(Kinds(blocks[0]), Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 16));
    ASSERT_EQ(blocks[0].steps.size(), 4u);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(blocks[0].steps[static_cast<std::size_t>(s - 1)].strokes, s);
    EXPECT_EQ(SheetStrokeCountText(blocks[0]), QStringLiteral("4 画"));
    // Steps are smaller squares than those to write in, and not on their line.
    EXPECT_LT(blocks[0].steps[0].rect.width(), blocks[0].squares[0].rect.width());
    EXPECT_LE(blocks[0].steps[0].rect.bottom(), blocks[0].squares[0].rect.top());

    // 国: 8 steps, and the same squares.
    EXPECT_EQ(Kinds(blocks[1]), Kinds(blocks[0]));
    ASSERT_EQ(blocks[1].steps.size(), 8u);
    EXPECT_EQ(blocks[1].steps[7].strokes, 8);
    EXPECT_TRUE(blocks[1].steps[7].name.isEmpty());  // no names asked for
    ExpectSoundPages(layout);
}

TEST(SheetLayoutTest, OptionsShapeEachBlock) {
    const auto pictures = ZhongGuoPictures();
    const QString text = QStringLiteral("中国中");
    const auto all = MakeSheetRows(SmallTable(), text);
    const auto merged = MakeSheetRows(SmallTable(), text, true);
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[1].character, QStringLiteral("国"));
    EXPECT_EQ(MakeSheetRows(SmallTable(), text, false, 2).size(), 2u);

    const auto opts = [](auto change) {
        SheetOptions options;
        change(options);
        return options;
    };
    struct Case {
        const char* what;
        SheetOptions options;
        std::vector<SquareKind> zhong;  // the block of 中
        std::size_t steps = 4;
    } cases[] = {
        {"no copies", opts([](SheetOptions& o) { o.copies = 0; }), Repeat({SquareKind::Model}, SquareKind::Empty, 19)},
        {"ten copies: a second line", opts([](SheetOptions& o) { o.copies = 10; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 10), SquareKind::Empty, 19)},
        {"copies beyond ten are ten", opts([](SheetOptions& o) { o.copies = 99; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 10), SquareKind::Empty, 19)},
        {"nine copies fill their line", opts([](SheetOptions& o) { o.copies = 9; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 9), SquareKind::Empty, 10)},
        {"no writing lines: the rest of the copies' line", opts([](SheetOptions& o) { o.writingLines = 0; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 6)},
        {"two writing lines", opts([](SheetOptions& o) { o.writingLines = 2; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 26)},
        {"writing lines beyond five are five", opts([](SheetOptions& o) { o.writingLines = 9; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 56)},
        {"writing lines below none are none", opts([](SheetOptions& o) { o.writingLines = -1; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 6)},
        {"no steps", opts([](SheetOptions& o) { o.steps = false; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 16), 0},
        {"landscape: 14 squares a line", opts([](SheetOptions& o) { o.landscape = true; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 24)},
        {"small squares: 12 a line", opts([](SheetOptions& o) { o.size = SheetSize::Small; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 20)},
        {"large squares: 8 a line", opts([](SheetOptions& o) { o.size = SheetSize::Large; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 12)},
        {"pinyin and names", opts([](SheetOptions& o) { o.pinyin = true; o.strokeNames = true; }),
         Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 16)},
    };
    for (const Case& c : cases) {
        const SheetLayout layout = LayOutSheet(text, all, pictures, c.options);
        ASSERT_FALSE(layout.pages.empty()) << c.what;
        ExpectSoundPages(layout);
        EXPECT_EQ(Kinds(layout.pages[0].blocks.at(0)), c.zhong) << c.what;
        EXPECT_EQ(layout.pages[0].blocks.at(0).steps.size(), c.steps) << c.what;
        EXPECT_EQ(layout.options.copies, std::clamp(c.options.copies, 0, 10)) << c.what;
        EXPECT_EQ(layout.options.writingLines, std::clamp(c.options.writingLines, 0, 5)) << c.what;
        if (!c.options.steps) {
            EXPECT_EQ(SheetStrokeCountText(layout.pages[0].blocks.at(0)), QStringLiteral("共 4 画")) << c.what;
        }
        // The squares are about as large as asked: the line's width shared out.
        const double side = layout.pages[0].blocks.at(0).squares.at(0).rect.width() * 25.4 / 72;
        EXPECT_GE(side, SheetSizeMillimetres(c.options.size)) << c.what;
        EXPECT_LT(side, SheetSizeMillimetres(c.options.size) * 1.1) << c.what;
    }

    // Copies fade from dark to light where asked, else all have the chosen shade.
    SheetOptions fading;
    fading.copies = 4;
    fading.traceShade = 15;
    for (const bool fade : {false, true}) {
        fading.fade = fade;
        const SheetBlock block = LayOutSheet(text, all, pictures, fading).pages.at(0).blocks.at(0);
        std::vector<int> shades;
        for (const SheetSquare& square : block.squares) {
            if (square.kind == SquareKind::Trace) shades.push_back(square.shade);
        }
        EXPECT_EQ(shades, fade ? (std::vector<int>{55, 42, 28, 15}) : (std::vector<int>{15, 15, 15, 15}));
    }

    // Paper, title and the 姓名/日期 line.
    SheetOptions letter;
    letter.paper = SheetPaper::Letter;
    letter.landscape = true;
    letter.title = QStringLiteral("第一课");
    letter.nameLine = true;
    const SheetLayout layout = LayOutSheet(text, merged, pictures, letter);
    EXPECT_NEAR(layout.pageSize.width(), 792, 0.01);
    EXPECT_NEAR(layout.pageSize.height(), 612, 0.01);
    EXPECT_EQ(layout.title, QStringLiteral("第一课"));
    const SheetPage& page = layout.pages.at(0);
    EXPECT_FALSE(page.nameLine.isEmpty());
    EXPECT_LE(page.title.bottom(), page.nameLine.top());
    EXPECT_LE(page.nameLine.bottom(), page.blocks.at(0).rect.top());
    // 班级, 姓名 and 日期 blanks long enough to write in, side by side on the line.
    ASSERT_EQ(page.nameBlanks.size(), 3u);
    EXPECT_GE(page.nameBlanks[1].width(), 35 * 72 / 25.4);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(page.nameBlanks[i].width(), 25 * 72 / 25.4);
        EXPECT_TRUE(page.nameLine.contains(page.nameBlanks[i]));
        if (i > 0) {
            EXPECT_LT(page.nameBlanks[i - 1].right(), page.nameBlanks[i].left() - 30);
        }
    }
    EXPECT_EQ(page.blocks.size(), 2u);
    ExpectSoundPages(layout);
}

TEST(SheetLayoutTest, WithoutPictureModelAndEmptySquares) {
    stroke::StrokePictures pictures;
    pictures.Add(U'中', BarPicture(4));
    pictures.Add(U'国', BarPicture(7));  // a picture that disagrees with the row is none
    pictures.Add(U'一', stroke::CharacterPicture{});
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("国〇一"));
    const SheetLayout layout = LayOutSheet(QStringLiteral("国〇一"), rows, pictures);
    ASSERT_EQ(layout.pages.size(), 1u);
    ASSERT_EQ(layout.pages[0].blocks.size(), 3u);
    for (const SheetBlock& block : layout.pages[0].blocks) {
        EXPECT_FALSE(block.hasPicture);
        // A font draws the model and its copies; then the rest of the line and a line to write in.
        EXPECT_EQ(Kinds(block), Repeat(Repeat({SquareKind::Model}, SquareKind::Trace, 3), SquareKind::Empty, 16));
        EXPECT_TRUE(block.steps.empty());
    }
    EXPECT_EQ(layout.pages[0].blocks[1].rowText, testsupport::Row(QStringLiteral("〇"), QStringLiteral("乛 ")));
}

TEST(SheetLayoutTest, NoRowsGiveOnePageWithTheTitle) {
    for (const SheetLayout& layout : {LayOutSheet(QStringLiteral(" "), std::vector<SheetRow>{}, {}),
                                      LayOutSheet(QStringLiteral(" "), std::vector<SheetUnit>{})}) {
        ASSERT_EQ(layout.pages.size(), 1u);
        EXPECT_TRUE(layout.pages[0].blocks.empty());
    }
}

TEST(SheetLayoutTest, TwoHundredCharactersNumberedPagesNoSplitBlock) {
    // Many kinds of block: one line, two lines, 龘 with 48 strokes in six lines, and no picture.
    stroke::StrokePictures pictures;
    const std::u32string characters = U"一不中国龘〇";
    const int strokes[] = {1, 4, 4, 8, 48, 0};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (strokes[i] > 0) pictures.Add(characters[i], BarPicture(strokes[i]));
    }
    const stroke::StrokeTable table = SmallTable();
    QString text;
    for (int i = 0; i < 200; ++i) text += QString::fromUcs4(&characters[static_cast<std::size_t>(i) % characters.size()], 1);
    const auto rows = MakeSheetRows(table, text);
    ASSERT_EQ(rows.size(), 200u);

    SheetOptions separate;
    separate.merge = false;
    const SheetLayout layout = LayOutSheet(text, rows, pictures, separate);
    ASSERT_GT(layout.pages.size(), 10u);
    ExpectSoundPages(layout);
    std::size_t next = 0;  // every row once, in order
    for (const SheetPage& page : layout.pages) {
        EXPECT_FALSE(page.blocks.empty());
        for (const SheetBlock& block : page.blocks) {
            ASSERT_LT(next, rows.size());
            EXPECT_EQ(block.rowText, rows[next++].text);
            if (block.character == QStringLiteral("龘")) {
                EXPECT_EQ(block.squares.size(), 20u);
                EXPECT_EQ(block.stepsShown, 48);  // in three lines of 16
                EXPECT_EQ(block.steps.size(), 48u);
                EXPECT_NEAR(block.steps.back().rect.top() - block.steps.front().rect.top(),
                            2 * (block.steps.front().rect.height() + g::kLineGap), 1e-9);
            }
        }
    }
    EXPECT_EQ(next, rows.size());
    EXPECT_EQ(layout.title.size(), g::kTitleMaxCharacters + 1);

    if (!HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    TempDir dir;
    const fs::path file = dir.path() / "many.pdf";
    SaveSheetFile(SheetPdf(layout, pictures), Q(file));
    QString info;
    ASSERT_EQ(RunTool(QStringLiteral("pdfinfo"), {Q(file)}, &info), 0);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(layout.pages.size())))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral(" pts (A4)"))) << info.toStdString();
}

TEST(SheetLayoutTest, StrokesBeyondAPageAreCutAndCounted) {
    stroke::StrokePictures pictures;
    pictures.Add(U'中', BarPicture(400));
    stroke::StrokeTable table;
    table.LoadText(std::u16string(400, u'1') + u" 中");
    const auto rows = MakeSheetRows(table, QStringLiteral("中中"));
    const SheetLayout layout = LayOutSheet(QStringLiteral("中中"), rows, pictures);
    ASSERT_EQ(layout.pages.size(), 2u);
    ExpectSoundPages(layout);
    const SheetBlock& block = layout.pages[0].blocks.at(0);
    EXPECT_LT(block.stepsShown, 400);
    EXPECT_GT(block.stepsShown, 50);
    EXPECT_EQ(static_cast<int>(block.steps.size()), block.stepsShown);
    EXPECT_EQ(SheetStrokeCountText(block), QStringLiteral("共 400 画，图示前 %1 画").arg(block.stepsShown));
}

TEST(SheetLayoutTest, PagesBeyondTheBoundAreRefused) {
    const auto pictures = ZhongGuoPictures();
    SheetOptions options;
    options.merge = false;
    const auto perPage = static_cast<int>(
        LayOutSheet(QStringLiteral("中"), MakeSheetRows(SmallTable(), QString(20, QChar(u'中'))), pictures, options)
            .pages.at(0)
            .blocks.size());
    EXPECT_LE(perPage, g::kMaxBlocksPerPage);
    const SheetLayout most = LayOutSheet(QStringLiteral("中"), MakeSheetRows(SmallTable(), QString(perPage * g::kMaxPages, QChar(u'中'))), pictures, options);
    EXPECT_EQ(most.pages.size(), static_cast<std::size_t>(g::kMaxPages));
    const auto rows = MakeSheetRows(SmallTable(), QString(perPage * g::kMaxPages + 1, QChar(u'中')));
    try {
        LayOutSheet(QStringLiteral("中"), rows, pictures, options);
        ADD_FAILURE() << "no error past the bound";
    } catch (const SheetTooLongError& e) {
        EXPECT_EQ(std::string(e.what()), "字帖超过 1000 页的上限：请减少汉字，或合并重复的字。");
    }
    // Merging on, or every character distinct: merging would not help, and
    // the message does not advise it.
    options.merge = true;
    try {
        LayOutSheet(QStringLiteral("中"), rows, pictures, options);
        ADD_FAILURE() << "no error past the bound";
    } catch (const SheetTooLongError& e) {
        EXPECT_EQ(std::string(e.what()), "字帖超过 1000 页的上限：请减少汉字。");
    }
    options.merge = false;
    std::vector<SheetRow> distinct;
    for (int i = 0; i < g::kMaxBlocksPerPage * g::kMaxPages + 1; ++i) {
        SheetRow row = rows.front();
        row.character = QString(QChar(static_cast<char16_t>(0x4E00 + i)));
        distinct.push_back(row);
    }
    try {
        LayOutSheet(QStringLiteral("中"), distinct, pictures, options);
        ADD_FAILURE() << "no error past the bound";
    } catch (const SheetTooLongError& e) {
        EXPECT_EQ(std::string(e.what()), "字帖超过 1000 页的上限：请减少汉字。");
    }
    // A words sheet too: its text is not cut where a sheet of blocks would stop.
    SheetOptions lines;
    lines.mode = SheetMode::Lines;
    lines.copies = 0;
    lines.size = SheetSize::Small;
    const stroke::StrokeTable table = SmallTable();
    const SheetSource source{QString(), &table, &pictures};
    EXPECT_THROW(LayOutSheet(source, QString(200000, QChar(u'中')), lines), SheetTooLongError);
    // The export's rows stop where no sheet could hold them.
    EXPECT_EQ(SheetRowsOf(SmallTable(), QString(100000, QChar(u'中')), options).size(),
              static_cast<std::size_t>(g::kMaxPages) * g::kMaxBlocksPerPage + 1);
}

TEST(SheetLayoutTest, WordsSheetWritesTheTextInOrder) {
    const ShippedData data;
    SheetOptions options;
    options.mode = SheetMode::Lines;
    options.pinyin = true;
    options.copies = 2;
    const SheetLayout layout = LayOutSheet(data.Source(kQuietNight), kQuietNight, options);
    ExpectSoundPages(layout);
    QStringList blocks;
    for (const SheetPage& page : layout.pages) {
        for (const SheetBlock& block : page.blocks) blocks << block.rowText;
    }
    EXPECT_EQ(blocks.join(QString()), kQuietNight);
    // 床前明月光，: the model and the first copy on a line, the second copy
    // and the rest of its line to write in; the mark in the square of 光.
    const SheetBlock& first = layout.pages.at(0).blocks.at(0);
    EXPECT_EQ(Kinds(first), Repeat(Repeat(Repeat({SquareKind::Model}, SquareKind::Model, 4), SquareKind::Trace, 10),
                                   SquareKind::Empty, 5));
    EXPECT_TRUE(first.steps.empty());
    QString model;
    for (int i = 0; i < 5; ++i) model += first.squares[static_cast<std::size_t>(i)].character;
    EXPECT_EQ(model, QStringLiteral("床前明月光"));
    for (const std::size_t at : {4, 9, 14}) EXPECT_EQ(first.squares[at].mark, QStringLiteral("，")) << at;
    EXPECT_TRUE(first.squares[3].mark.isEmpty());
    EXPECT_EQ(first.squares[0].reading, QStringLiteral("chuáng"));
    EXPECT_EQ(first.squares[5].reading, QStringLiteral("chuáng"));
    EXPECT_EQ(first.squares[4].reading, QStringLiteral("guāng"));
    // An opening mark has a square of its own; the closing ones go with the
    // character before them.
    const QString said = QStringLiteral("他说：“好。”");
    const SheetBlock quoted = LayOutSheet(data.Source(said), said, options).pages.at(0).blocks.at(1);
    ASSERT_GE(quoted.squares.size(), 2u);
    EXPECT_EQ(quoted.squares[0].character, QStringLiteral("“"));
    EXPECT_EQ(quoted.squares[1].character, QStringLiteral("好"));
    EXPECT_EQ(quoted.squares[1].mark, QStringLiteral("。”"));
    EXPECT_EQ(quoted.squares[2].character, QStringLiteral("“"));

    // Words: 床前明月光 in order, each word's model in squares of its own.
    SheetOptions words = options;
    words.mode = SheetMode::Words;
    const QString verse = QStringLiteral("床前明月光");
    QString written;
    for (const SheetPage& page : LayOutSheet(data.Source(verse), verse, words).pages) {
        for (const SheetBlock& block : page.blocks) {
            for (const SheetSquare& square : block.squares) {
                if (square.kind == SquareKind::Model) written += square.character;
            }
        }
    }
    EXPECT_EQ(written, verse);

    // A line longer than a line of squares goes on in pieces, in order.
    const QString lengthy = QStringLiteral("床前明月光疑是地上霜举头望明月。");
    const SheetLayout cut = LayOutSheet(data.Source(lengthy), lengthy, options);
    ASSERT_EQ(cut.pages.at(0).blocks.size(), 2u);
    EXPECT_EQ(cut.pages[0].blocks[0].rowText, lengthy.left(10));
    EXPECT_EQ(cut.pages[0].blocks[1].rowText, lengthy.mid(10));

    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TempDir dir;
    SaveSheetFile(SheetPdf(layout, data.pictures), Q(dir.path() / "w.pdf"));
    EXPECT_EQ(ExpectWordsInTheirSquares(layout, dir.path() / "w.pdf"), 20 * 3);
}

TEST(SheetLayoutTest, LinesAndWordsArePackedAsASchoolbookPacksThem) {
    // 静夜思 at the defaults, on every paper both ways round, with and
    // without its pinyin: a unit's copies follow its model on the row where
    // they fit whole, a row is filled before the next starts, no copy is cut,
    // and the poem as lines fits one A4 page upright with its title. The
    // words are the shipped ones, as the program cuts them.
    const ShippedData data;
    const stroke::WordsFile words = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    SheetSource source = data.Source(kQuietNight);
    source.words = &words;
    const struct Case {
        SheetMode mode;
        SheetPaper paper;
        bool landscape;
        bool pinyin;
        std::size_t pages;
    } cases[] = {
        {SheetMode::Lines, SheetPaper::A4, false, true, 1},     {SheetMode::Lines, SheetPaper::A4, false, false, 1},
        {SheetMode::Lines, SheetPaper::A4, true, true, 2},      {SheetMode::Lines, SheetPaper::A4, true, false, 1},
        {SheetMode::Lines, SheetPaper::Letter, false, true, 1}, {SheetMode::Lines, SheetPaper::Letter, false, false, 1},
        {SheetMode::Lines, SheetPaper::Letter, true, true, 2},  {SheetMode::Lines, SheetPaper::Letter, true, false, 1},
        {SheetMode::Words, SheetPaper::A4, false, true, 2},     {SheetMode::Words, SheetPaper::A4, false, false, 2},
        {SheetMode::Words, SheetPaper::A4, true, true, 3},      {SheetMode::Words, SheetPaper::A4, true, false, 3},
        {SheetMode::Words, SheetPaper::Letter, false, true, 3}, {SheetMode::Words, SheetPaper::Letter, false, false, 2},
        {SheetMode::Words, SheetPaper::Letter, true, true, 3},  {SheetMode::Words, SheetPaper::Letter, true, false, 2},
    };
    for (const Case& c : cases) {
        SheetOptions options;
        options.mode = c.mode;
        options.paper = c.paper;
        options.landscape = c.landscape;
        options.pinyin = c.pinyin;
        const std::string what = SheetModeName(c.mode).toStdString() + " " + SheetPaperName(c.paper).toStdString() +
                                 (c.landscape ? " landscape" : "") + (c.pinyin ? " pinyin" : "");
        SCOPED_TRACE(what);
        const SheetLayout layout = LayOutSheet(source, kQuietNight, options);
        ExpectSoundPages(layout);
        EXPECT_EQ(layout.title, kQuietNight);
        const auto perLine = static_cast<std::size_t>(layout.squaresPerLine);
        QString written;
        for (const SheetPage& page : layout.pages) {
            for (const SheetBlock& block : page.blocks) {
                written += block.rowText;
                std::vector<const SheetSquare*> model;
                for (const SheetSquare& square : block.squares) {
                    if (square.kind == SquareKind::Model) model.push_back(&square);
                }
                const std::size_t length = model.size();
                ASSERT_GT(length, 0u);
                // The copies, each whole on one row, in the order of the model.
                std::size_t units = 0;
                for (std::size_t i = 0; i < block.squares.size();) {
                    if (block.squares[i].kind == SquareKind::Empty) {
                        ++i;
                        continue;
                    }
                    EXPECT_LE(i % perLine + length, perLine) << "a copy cut at square " << i;
                    for (std::size_t k = 0; k < length && i < block.squares.size(); ++k, ++i) {
                        EXPECT_EQ(block.squares[i].character, model[k]->character);
                        EXPECT_EQ(block.squares[i].mark, model[k]->mark);
                        EXPECT_EQ(block.squares[i].reading, model[k]->reading);
                    }
                    ++units;
                }
                EXPECT_EQ(units, 1u + static_cast<std::size_t>(options.copies));
                // No row but the last leaves room for a copy it sent to the next.
                for (std::size_t row = 0; row + perLine < block.squares.size(); row += perLine) {
                    std::size_t room = 0;
                    while (room < perLine && block.squares[row + perLine - 1 - room].kind == SquareKind::Empty) ++room;
                    EXPECT_LT(room, length) << "row " << row / perLine;
                }
            }
        }
        // Every character in order; the marks of a poem line in its last character's square.
        EXPECT_EQ(written, c.mode == SheetMode::Lines ? kQuietNight
                                                      : QString(kQuietNight).remove(QRegularExpression(QStringLiteral("[，。]"))));
        EXPECT_EQ(layout.pages.size(), c.pages);
    }
}

TEST(SheetLayoutTest, PagesAreFilledBeforeTheNextStarts) {
    // No page but the last leaves room for the block that starts the next
    // one, on every paper, both ways round, with and without everything on.
    const ShippedData data;
    for (const SheetPaper paper : {SheetPaper::A4, SheetPaper::Letter}) {
        for (const bool landscape : {false, true}) {
            for (const bool everything : {false, true}) {
                for (const SheetModeSpec& spec : kSheetModes) {
                    const SheetMode mode = spec.mode;  // every mode of the table, a new one too
                    SheetOptions options;
                    options.paper = paper;
                    options.landscape = landscape;
                    options.mode = mode;
                    options.pinyin = options.strokeNames = options.nameLine = options.fade = everything;
                    options.merge = false;
                    const std::string what = SheetPaperName(paper).toStdString() + (landscape ? " landscape" : "") +
                                             (everything ? " with everything" : "") +
                                             " " + SheetModeName(mode).toStdString();
                    const SheetLayout layout = LayOutSheet(data.Source(kQuietNight), kQuietNight, options);
                    ExpectSoundPages(layout);
                    const double bottom = layout.pageSize.height() - g::kMarginBottom - g::kFooterHeight - g::kFooterGap;
                    double tallest = 0;
                    for (const SheetPage& page : layout.pages) {
                        for (const SheetBlock& block : page.blocks) tallest = std::max(tallest, block.rect.height());
                    }
                    const double gap = mode == SheetMode::Characters ? g::kBlockGap : g::kUnitGap;
                    for (std::size_t p = 0; p + 1 < layout.pages.size(); ++p) {
                        const double blank = bottom - layout.pages[p].blocks.back().rect.bottom();
                        EXPECT_LT(blank, layout.pages[p + 1].blocks.front().rect.height() + gap)
                            << what << ", page " << p + 1;
                        EXPECT_LE(blank, tallest + gap) << what << ", page " << p + 1;
                    }
                    // As many squares a line as the width holds.
                    const double width = layout.pageSize.width() - 2 * g::kMarginX;
                    EXPECT_EQ(layout.squaresPerLine, static_cast<int>(width / (18 * 72 / 25.4))) << what;
                }
            }
        }
    }
}
