// Practice sheets: rows, layout, the PDF, saving it, the export button and
// velkorin --sheet.

#include <gtest/gtest.h>
#include <sys/stat.h>
#if !defined(_WIN32)
// File size limits and a tiny tmpfs: the write failures of a POSIX system.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/mount.h>
#include <sys/resource.h>
#endif

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QDateTime>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "PracticeSheet.h"
#include "SheetExport.h"
#include "stroke/DataSet.h"
#include "SheetOptionTable.h"
#include "SheetOptions.h"
#include "SheetReadings.h"
#include "SheetSource.h"
#include "Startup.h"
#include "TestFolder.h"
#include "StrokePictureView.h"
#include "WindowFixture.h"

namespace {

namespace fs = std::filesystem;
namespace g = sheetgeometry;
using testsupport::TempDir;

// Lets a sheet that a press of 导出字帖… started be written: the button
// writes it on a thread of its own.
void FinishExport(QPushButton* button) {
    auto* exporter = qobject_cast<SheetExportButton*>(button);
    ASSERT_NE(exporter, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exporter->Exporting(); }, 120'000));
}

// Paths as UTF-8 on every system (a narrow path on Windows is in the ANSI code page).
std::string U8(const fs::path& p) {
    const std::u8string name = p.u8string();
    return std::string(name.begin(), name.end());
}
QString Q(const fs::path& p) { return QString::fromStdString(U8(p)); }

// A picture of n strokes: stroke i is a bar across the square, each lower than the last.
stroke::CharacterPicture BarPicture(int n) {
    stroke::CharacterPicture picture;
    for (int i = 0; i < n; ++i) {
        using K = stroke::PathElement::Kind;
        const auto y = static_cast<std::int16_t>(80 + (860 * i) / std::max(1, n));
        const auto pt = [](int x, int yy) { return stroke::PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(yy)}; };
        picture.strokes.push_back({{K::Move, {pt(120, y)}},
                                   {K::Line, {pt(900, y)}},
                                   {K::Quad, {pt(930, y + 20), pt(900, y + 40)}},
                                   {K::Cubic, {pt(600, y + 60), pt(400, y + 20), pt(120, y + 40)}},
                                   {K::Close, {}}});
    }
    return picture;
}

// Pictures for 中 (4 strokes) and 国 (8 strokes), as the table counts them.
stroke::StrokePictures ZhongGuoPictures() {
    stroke::StrokePictures pictures;
    pictures.Add(U'中', BarPicture(4));
    pictures.Add(U'国', BarPicture(8));
    return pictures;
}

stroke::StrokeTable SmallTable() {
    stroke::StrokeTable table;
    table.LoadBytes(uitest::SmallTable());
    return table;
}

std::vector<SquareKind> Kinds(const SheetBlock& block) {
    std::vector<SquareKind> kinds;
    for (const auto& s : block.squares) kinds.push_back(s.kind);
    return kinds;
}

std::vector<SquareKind> Repeat(std::vector<SquareKind> kinds, SquareKind kind, int n) {
    kinds.insert(kinds.end(), static_cast<std::size_t>(n), kind);
    return kinds;
}

// Every block lies inside the page's writing area, below the last one; its
// steps are under its caption and above its squares, which are whole lines of
// touching squares, each with its 四线三格 right above it where it has one.
// A block per character ends in the rest of its copies' line and its
// writing lines, all empty; a words or lines block has no line all empty.
void ExpectSoundPages(const SheetLayout& layout) {
    const auto perLine = static_cast<std::size_t>(layout.squaresPerLine);
    const double top = g::kMarginTop + g::kTitleHeight;
    ASSERT_GE(layout.squaresPerLine, 8);
    const double bottom = layout.pageSize.height() - g::kMarginBottom - g::kFooterHeight;
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        const SheetPage& page = layout.pages[p];
        EXPECT_EQ(page.number, static_cast<int>(p) + 1);
        EXPECT_LE(page.footer.bottom(), layout.pageSize.height());
        double below = top;
        for (const SheetBlock& block : page.blocks) {
            EXPECT_GE(block.rect.top(), below) << "page " << page.number;
            EXPECT_LE(block.rect.bottom(), bottom) << "page " << page.number << " block " << block.rowText.toStdString();
            EXPECT_GE(block.rect.left(), 0);
            EXPECT_LE(block.rect.right(), layout.pageSize.width() + 1e-6);
            below = block.rect.bottom();
            ASSERT_EQ(block.squares.size() % perLine, 0u);
            const QRectF inside = block.rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
            for (const SheetSquare& step : block.steps) {
                EXPECT_EQ(step.kind, SquareKind::Step);
                EXPECT_TRUE(inside.contains(step.rect));
                EXPECT_GE(step.rect.top(), block.caption.bottom() - 1e-6);
                EXPECT_LE(step.rect.bottom(), block.squares.front().rect.top());
                if (!step.nameRect.isEmpty()) {
                    EXPECT_TRUE(inside.contains(step.nameRect));
                    EXPECT_NEAR(step.nameRect.top(), step.rect.bottom(), 1e-9);
                }
            }
            const auto isEmpty = [](const SheetSquare& s) { return s.kind == SquareKind::Empty; };
            if (layout.options.mode == SheetMode::Characters) {
                const auto empty = std::find_if(block.squares.begin(), block.squares.end(), isEmpty);
                EXPECT_TRUE(std::all_of(empty, block.squares.end(), isEmpty));
                EXPECT_GE(block.squares.end() - empty,
                          static_cast<std::ptrdiff_t>(perLine) * layout.options.writingLines);
                EXPECT_LT(block.squares.end() - empty,
                          static_cast<std::ptrdiff_t>(perLine) * (layout.options.writingLines + 1));
            } else {
                for (std::size_t row = 0; row < block.squares.size(); row += perLine) {
                    EXPECT_FALSE(std::all_of(block.squares.begin() + static_cast<std::ptrdiff_t>(row),
                                             block.squares.begin() + static_cast<std::ptrdiff_t>(row + perLine), isEmpty))
                        << "an empty line in " << block.rowText.toStdString();
                }
                EXPECT_TRUE(block.caption.isEmpty());
            }
            for (const SheetSquare& square : block.squares) {
                EXPECT_TRUE(inside.contains(square.rect));
                EXPECT_GE(square.rect.top(), block.caption.bottom() - 1e-6);
                EXPECT_NEAR(square.rect.width(), square.rect.height(), 1e-9);
                EXPECT_EQ(square.pinyin.isEmpty(), !layout.options.pinyin);
                if (!square.pinyin.isEmpty()) {
                    EXPECT_TRUE(inside.contains(square.pinyin));
                    EXPECT_NEAR(square.pinyin.bottom(), square.rect.top(), 1e-9);
                    EXPECT_EQ(square.pinyin.left(), square.rect.left());
                    EXPECT_EQ(square.pinyin.width(), square.rect.width());
                }
            }
            for (std::size_t i = 1; i < block.squares.size(); ++i) {
                if (i % perLine == 0) continue;
                EXPECT_NEAR(block.squares[i].rect.left(), block.squares[i - 1].rect.right(), 1e-9);
                EXPECT_EQ(block.squares[i].rect.top(), block.squares[i - 1].rect.top());
            }
        }
    }
}

bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// Runs a program; returns its exit code (-1 when it did not finish) with its output.
int RunTool(const QString& program, const QStringList& args, QString* out = nullptr, QString* err = nullptr,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), const QString& dir = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!dir.isEmpty()) process.setWorkingDirectory(dir);
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return -1;
    if (out) *out = QString::fromUtf8(process.readAllStandardOutput());
    if (err) *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The words of a PDF as pdftotext -bbox finds them, page by page, with their
// boxes in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
std::vector<std::vector<PdfWord>> PdfWords(const fs::path& pdf) {
    std::vector<std::vector<PdfWord>> pages;
    QString html;
    if (RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Q(pdf), QStringLiteral("-")}, &html) != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << pdf;
        return pages;
    }
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    for (const QString& page : html.split(QStringLiteral("<page ")).mid(1)) {
        pages.emplace_back();
        for (auto found = word.globalMatch(page); found.hasNext();) {
            const auto w = found.next();
            pages.back().push_back({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                                          QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
        }
    }
    return pages;
}

std::string Where(const QRectF& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") to (" + std::to_string(r.right()) +
           ", " + std::to_string(r.bottom()) + ")";
}

// Every reading over a model or a copy is a word of its own in the PDF, with
// its tone marks (the letters drawn are not the text), inside its square's
// width and in its 四线三格, in one size across its block; every stroke name
// is a word under its step, no wider than it and at least 9 pt (a Chinese
// character is an em wide). Returns the readings found.
int ExpectWordsInTheirSquares(const SheetLayout& layout, const fs::path& pdf) {
    const auto pages = PdfWords(pdf);
    EXPECT_EQ(pages.size(), layout.pages.size());
    int readings = 0;
    for (std::size_t p = 0; p < std::min(pages.size(), layout.pages.size()); ++p) {
        const std::vector<PdfWord>& words = pages[p];
        std::vector<bool> used(words.size());
        for (const PdfWord& word : words) {
            EXPECT_FALSE(word.text.contains(QRegularExpression(QStringLiteral("[ɑɡı]")))) << word.text.toStdString();
        }
        const auto expectWord = [&](const QString& text, const QRectF& around, const QRectF& within) -> QRectF {
            for (std::size_t w = 0; w < words.size(); ++w) {
                if (used[w] || words[w].text != text || !around.contains(words[w].box.center())) continue;
                used[w] = true;
                const QRectF& box = words[w].box;
                EXPECT_TRUE(within.adjusted(-0.05, -0.05, 0.05, 0.05).contains(box))
                    << text.toStdString() << " at " << Where(box) << " outside " << Where(within) << " on page " << p + 1;
                return box;
            }
            ADD_FAILURE() << text.toStdString() << " not found in " << Where(around) << " on page " << p + 1;
            return {};
        };
        for (const SheetBlock& block : layout.pages[p].blocks) {
            double height = 0;
            for (const SheetSquare& square : block.squares) {
                if (square.reading.isEmpty()) continue;
                ++readings;
                const QRectF box = expectWord(square.reading.normalized(QString::NormalizationForm_C), square.pinyin,
                                              QRectF(square.rect.left(), square.pinyin.top(), square.rect.width(),
                                                     square.pinyin.height()));
                if (height == 0) height = box.height();
                EXPECT_NEAR(box.height(), height, 0.01) << square.reading.toStdString() << " in " << block.rowText.toStdString();
            }
            for (const SheetSquare& step : block.steps) {
                if (!step.name.isEmpty()) {
                    const QRectF box = expectWord(step.name, step.nameRect,
                                                  QRectF(step.rect.left(), step.nameRect.top(), step.rect.width(),
                                                         step.nameRect.height() + 2));
                    EXPECT_GE(box.width(), 9 * step.name.size() - 0.01) << step.name.toStdString();
                }
            }
        }
    }
    return readings;
}

// The table, pictures and facts that ship.
struct ShippedData {
    stroke::StrokeTable table;
    stroke::StrokePictures pictures = stroke::StrokePictures::Load(VELKORIN_SHIPPED_PICTURES);
    stroke::FactsFile facts = stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS);
    ShippedData() { table.Load(VELKORIN_SHIPPED_TABLE); }
    SheetSource Source(const QString& text) const { return {text, &table, &pictures, &facts}; }
};

const QString kQuietNight = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");

}  // namespace

TEST(SheetRows, RecordsGiveTextCharacterAndStrokeCount) {
    const QString gap(14, QLatin1Char(' '));
    struct Case {
        stroke::StrokeRow record;
        QString text;
        QString character;
        int strokes;
    } cases[] = {
        {{u"中", "2512"}, QStringLiteral("中") + gap + QStringLiteral("丨乛一丨 "), QStringLiteral("中"), 4},
        {{u"一", "1"}, QStringLiteral("一") + gap + QStringLiteral("一 "), QStringLiteral("一"), 1},
        {{u"𠀀", ""}, QStringLiteral("𠀀") + gap + QStringLiteral("未收录"), QStringLiteral("𠀀"), 0},
    };
    for (const Case& c : cases) {
        const SheetRow row = SheetRowOf(c.record);
        EXPECT_EQ(row.text, c.text);
        EXPECT_EQ(row.character, c.character) << c.text.toStdString();
        EXPECT_EQ(row.strokeCount, c.strokes) << c.text.toStdString();
    }
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("中国龘"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, uitest::Row(QStringLiteral("中"), QStringLiteral("丨乛一丨 ")));
    EXPECT_EQ(rows[1].strokeCount, 8);
    EXPECT_EQ(rows[2].strokeCount, 48);
}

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

TEST(SheetOptionsNames, GridsAndPapers) {
    struct Case {
        const char* name;
        SheetGrid grid;
        const char* label;
    } cases[] = {{"tian", SheetGrid::Tian, "田字格"}, {"mi", SheetGrid::Mi, "米字格"},
                 {"fang", SheetGrid::Fang, "方格"}, {"huigong", SheetGrid::Huigong, "回宫格"}};
    for (const Case& c : cases) {
        SheetGrid grid = SheetGrid::Tian;
        EXPECT_TRUE(SheetGridFromName(QString::fromLatin1(c.name), &grid)) << c.name;
        EXPECT_EQ(grid, c.grid);
        EXPECT_EQ(SheetGridName(c.grid), QString::fromLatin1(c.name));
        EXPECT_EQ(SheetGridLabel(c.grid), QString::fromUtf8(c.label));
    }
    SheetGrid grid = SheetGrid::Mi;
    for (const char* bad : {"", "Tian", "田字格", "hui"}) EXPECT_FALSE(SheetGridFromName(QString::fromUtf8(bad), &grid));
    EXPECT_EQ(grid, SheetGrid::Mi);
    SheetPaper paper = SheetPaper::A4;
    EXPECT_TRUE(SheetPaperFromName(QStringLiteral("letter"), &paper));
    EXPECT_EQ(paper, SheetPaper::Letter);
    EXPECT_FALSE(SheetPaperFromName(QStringLiteral("A5"), &paper));
    EXPECT_EQ(SheetPaperName(SheetPaper::A4), QStringLiteral("a4"));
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
    EXPECT_EQ(layout.pages[0].blocks[1].rowText, uitest::Row(QStringLiteral("〇"), QStringLiteral("乛 ")));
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

TEST(SheetPdfTest, ValidPdfWithEmbeddedFonts) {
    const auto pictures = ZhongGuoPictures();
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("中国龘"));
    const QByteArray pdf = SheetPdf(LayOutSheet(QStringLiteral("中国龘"), rows, pictures), pictures);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    TempDir dir;
    const fs::path file = dir.path() / "sheet.pdf";
    SaveSheetFile(pdf, Q(file));
    EXPECT_EQ(ReadAll(file), pdf.toStdString());

    if (HaveTool("qpdf")) {
        QString out;
        EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Q(file)}, &out), 0) << out.toStdString();
    } else {
        std::cout << "qpdf is not installed: PDF structure not checked\n";
    }
    if (!HaveTool("pdffonts")) GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
    QString fonts;
    ASSERT_EQ(RunTool(QStringLiteral("pdffonts"), {Q(file)}, &fonts), 0);
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        // name type encoding emb sub uni object ID: every font embedded
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << fonts.toStdString();
    }
}

TEST(SheetPdfTest, EveryModelDrawnOrSaidUnknown) {
    struct Case {
        QString character;
        bool drawn;
    } cases[] = {
        {QStringLiteral("中"), true},
        {QStringLiteral("𠀀"), true},          // Extension B: BabelStone Han where the common fonts lack it
        {QString::fromUcs4(U"\U0010FFFD", 1), false},  // private use: no font
        {QStringLiteral("中国"), false},      // not one character
    };
    const bool babelStone = QFontDatabase::families().contains(QStringLiteral("BabelStone Han"));
    for (const Case& c : cases) {
        if (c.character == QStringLiteral("𠀀") && !babelStone) continue;
        EXPECT_EQ(!SheetModelFamily(c.character).isEmpty(), c.drawn) << c.character.toStdString();
    }
    if (babelStone) {
        EXPECT_EQ(SheetModelFamily(QStringLiteral("𠀀")), QStringLiteral("BabelStone Han"));
    }

    // A character with a row that no font draws: the square says so in words, never a box.
    const QString privateUse = QString::fromUcs4(U"\U0010FFFD", 1);
    stroke::StrokeTable table;
    table.LoadText(u"1 \U0010FFFD");
    const auto rows = MakeSheetRows(table, privateUse);
    ASSERT_EQ(rows.size(), 1u);
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TempDir dir;
    SaveSheetFile(SheetPdf(LayOutSheet(QStringLiteral("字"), rows, {}), {}), Q(dir.path() / "u.pdf"));
    QString text;
    ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(dir.path() / "u.pdf"), QStringLiteral("-")}, &text), 0);
    EXPECT_EQ(text.count(QStringLiteral("无字形")), 1) << text.toStdString();
}

TEST(SheetPdfTest, OutlinesStayInsideTheirSquare) {
    // One stroke to the format's limits in every direction.
    using K = stroke::PathElement::Kind;
    const auto pt = [](int x, int y) { return stroke::PicturePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; };
    stroke::CharacterPicture huge;
    huge.strokes.push_back({{K::Move, {pt(-32768, -32768)}},
                            {K::Line, {pt(32767, -32768)}},
                            {K::Line, {pt(32767, 32767)}},
                            {K::Line, {pt(-32768, 32767)}},
                            {K::Close, {}}});
    stroke::StrokePictures pictures;
    pictures.Add(U'一', huge);
    const auto rows = MakeSheetRows(SmallTable(), QStringLiteral("一"));
    ASSERT_EQ(rows.at(0).strokeCount, 1);
    SheetOptions options;
    options.copies = 0;
    const SheetLayout layout = LayOutSheet(QStringLiteral(" "), rows, pictures, options);
    const SheetBlock& block = layout.pages.at(0).blocks.at(0);
    ASSERT_TRUE(block.hasPicture);

    QImage image(layout.pageSize.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintSheetPage(painter, 1.0, layout, layout.pages[0], pictures);
    }
    const auto dark = [&](const QPointF& p) { return qGray(image.pixel(p.toPoint())) < 100; };
    const auto quarter = [](const QRectF& r) { return r.topLeft() + QPointF(r.width() / 4, r.height() / 4); };
    ASSERT_EQ(block.steps.size(), 1u);
    EXPECT_TRUE(dark(quarter(block.squares[0].rect)));   // the model
    EXPECT_TRUE(dark(quarter(block.steps[0].rect)));     // its one step
    EXPECT_FALSE(dark(quarter(block.squares[1].rect)));  // the empty square beside
    EXPECT_FALSE(dark(block.steps[0].rect.topRight() + QPointF(block.steps[0].rect.width() / 2, 4)));  // beside the step
    EXPECT_FALSE(dark(block.squares[0].rect.bottomLeft() + QPointF(8, 6)));  // below the model
    EXPECT_FALSE(dark(block.caption.center()));
    EXPECT_FALSE(dark(layout.pages[0].title.center()));
}

TEST(SheetPdfTest, ReadingsAndStrokeNamesStayInTheirSquares) {
    const stroke::FactsFile facts = stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS);
    auto rows = MakeSheetRows(SmallTable(), QStringLiteral("中国"));
    AddSheetFacts(rows, facts);
    EXPECT_EQ(rows[0].reading, QStringLiteral("zhōng"));
    EXPECT_EQ(rows[0].strokeNames, (QStringList{QStringLiteral("竖"), QStringLiteral("横折"), QStringLiteral("横"), QStringLiteral("竖")}));
    SheetOptions plain;
    plain.strokeNames = true;
    EXPECT_TRUE(LayOutSheet(QStringLiteral("中国"), rows, ZhongGuoPictures(), plain).pages.at(0).blocks.at(0).squares.at(0).reading.isEmpty());
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

    // The long syllables (chuáng, shuāng, zhuàng) in every size of square,
    // upright and on its side, over the model and every copy, in both kinds of sheet.
    const ShippedData data;
    const QString text = QStringLiteral("床前明月光霜壮窗双");
    const auto opts = [](auto change) {
        SheetOptions options;
        options.pinyin = true;
        options.strokeNames = true;
        options.copies = 10;
        change(options);
        return options;
    };
    const struct Case {
        const char* what;
        SheetOptions options;
        int copies = 10;
    } cases[] = {
        {"medium", opts([](SheetOptions&) {})},
        {"small, landscape", opts([](SheetOptions& o) { o.size = SheetSize::Small; o.landscape = true; })},
        {"large, Letter", opts([](SheetOptions& o) { o.size = SheetSize::Large; o.paper = SheetPaper::Letter; })},
        {"lines, small", opts([](SheetOptions& o) { o.mode = SheetMode::Lines; o.size = SheetSize::Small; o.copies = 3; }), 3},
        {"words, fading", opts([](SheetOptions& o) { o.mode = SheetMode::Words; o.fade = true; })},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SheetLayout layout = LayOutSheet(data.Source(text), text, c.options);
        SaveSheetFile(SheetPdf(layout, data.pictures), Q(dir.path() / "p.pdf"));
        // Nine characters: the model and the copies of each.
        EXPECT_EQ(ExpectWordsInTheirSquares(layout, dir.path() / "p.pdf"), 9 * (1 + c.copies));
    }
}

TEST(SheetPdfTest, EveryModePaperAndOrientationReadsAsItIsPrinted) {
    // The PDF's text says the readings with their tones, over every square
    // that shows one; stroke names under the steps are 9 pt at least; a
    // character without steps says 共 3 画; writing lines are whole empty rows.
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const ShippedData data;
    const QString text = QStringLiteral("山床前明月光，疑是地上霜。");
    TempDir dir;
    const fs::path pdf = dir.path() / "sheet.pdf";
    for (const SheetMode mode : {SheetMode::Characters, SheetMode::Words, SheetMode::Lines}) {
        for (const SheetPaper paper : {SheetPaper::A4, SheetPaper::Letter}) {
            for (const bool landscape : {false, true}) {
                SCOPED_TRACE(SheetModeName(mode).toStdString() + " " + SheetPaperName(paper).toStdString() +
                             (landscape ? " landscape" : ""));
                SheetOptions options;
                options.mode = mode;
                options.paper = paper;
                options.landscape = landscape;
                options.pinyin = true;
                options.strokeNames = true;
                options.writingLines = 2;
                const SheetLayout layout = LayOutSheet(data.Source(text), text, options);
                ExpectSoundPages(layout);
                SaveSheetFile(SheetPdf(layout, data.pictures), Q(pdf));
                int shown = 0;
                for (const SheetPage& page : layout.pages) {
                    for (const SheetBlock& block : page.blocks) {
                        for (const SheetSquare& square : block.squares) shown += square.reading.isEmpty() ? 0 : 1;
                    }
                }
                EXPECT_EQ(ExpectWordsInTheirSquares(layout, pdf), shown);
                QString said;
                ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(pdf), QStringLiteral("-")}, &said), 0);
                for (const QString& reading : {QStringLiteral("chuáng"), QStringLiteral("dì"), QStringLiteral("shuāng")}) {
                    EXPECT_TRUE(said.contains(reading)) << reading.toStdString();
                }
                if (mode != SheetMode::Characters) continue;

                // 山: its steps named, then its model and copies, the rest of their row and two empty rows.
                const SheetBlock& shan = layout.pages.at(0).blocks.at(0);
                const auto perLine = static_cast<std::size_t>(layout.squaresPerLine);
                ASSERT_EQ(shan.squares.size(), 3 * perLine);
                for (std::size_t i = 4; i < shan.squares.size(); ++i) EXPECT_EQ(shan.squares[i].kind, SquareKind::Empty);
                ASSERT_EQ(shan.steps.size(), 3u);
                EXPECT_EQ(shan.steps[1].name, QStringLiteral("竖折"));
                EXPECT_EQ(SheetStrokeCountText(shan), QStringLiteral("3 画"));
                options.steps = false;
                const SheetLayout plain = LayOutSheet(data.Source(text), text, options);
                EXPECT_EQ(SheetStrokeCountText(plain.pages.at(0).blocks.at(0)), QStringLiteral("共 3 画"));
                SaveSheetFile(SheetPdf(plain, data.pictures), Q(pdf));
                ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(pdf), QStringLiteral("-")}, &said), 0);
                EXPECT_TRUE(said.contains(QStringLiteral("共3画"))) << said.toStdString();  // pdftotext runs them together
                EXPECT_FALSE(said.contains(QStringLiteral("图示"))) << said.toStdString();
            }
        }
    }
}

TEST(SheetPinyinTest, SetAsASchoolbookSetsIt) {
    using Tone = SheetPinyin::Tone;
    const struct Case {
        const char* reading;
        const char* letters;
        std::vector<Tone> tones;
    } cases[] = {
        {"chuáng", "chuɑnɡ", {{3, 2}}},
        {"shuāng", "shuɑnɡ", {{3, 1}}},
        {"zhuàng", "zhuɑnɡ", {{3, 4}}},
        {"guǐ", "ɡuı", {{2, 3}}},   // the tone over the i stands in for its dot
        {"lǜ", "lü", {{1, 4}}},     // over ü, which keeps its dots
        {"nǚ", "nü", {{1, 3}}},
        {"lü", "lü", {}},
        {"ér", "er", {{0, 2}}},
        {"ma", "mɑ", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const SheetPinyin pinyin = SchoolbookPinyin(QString::fromUtf8(c.reading));
        EXPECT_EQ(pinyin.letters, QString::fromUtf8(c.letters)) << c.reading;
        EXPECT_EQ(pinyin.tones, c.tones) << c.reading;
    }
}

// 一 and 不 as running text is read on words and lines sheets, in their own
// tone on a 生字 sheet and with the option off.
TEST(SheetUnitsTest, OneAndNotTakeTheirToneInRunningText) {
    const ShippedData data;
    const stroke::WordsFile words = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    SheetSource source = data.Source(QStringLiteral("一个人不要怕"));
    source.words = &words;
    const struct Case {
        SheetMode mode;
        bool sandhi;
        QStringList readings;
    } cases[] = {
        {SheetMode::Lines, true, {"yí", "gè", "rén", "bú", "yào", "pà"}},
        {SheetMode::Words, true, {"yí", "gè", "rén", "bú", "yào", "pà"}},
        {SheetMode::Lines, false, {"yī", "gè", "rén", "bù", "yào", "pà"}},
        {SheetMode::Characters, true, {"yī", "gè", "rén", "bù", "yào", "pà"}},
    };
    for (const Case& c : cases) {
        SheetOptions options;
        options.mode = c.mode;
        options.sandhi = c.sandhi;
        EXPECT_EQ(SheetReadingsOf(source, source.query, options), c.readings) << static_cast<int>(c.mode) << c.sandhi;
    }
}

TEST(SheetUnitsTest, WordsAndLinesOfTheText) {
    const ShippedData data;
    const auto texts = [](const std::vector<SheetUnit>& units) {
        QStringList said;
        for (const SheetUnit& unit : units) {
            QString cells;
            for (const SheetRow& cell : unit.cells) cells += cell.character;
            EXPECT_EQ(cells, unit.text);
            said << unit.text;
        }
        return said;
    };
    const struct Case {
        SheetMode mode;
        QString text;
        QStringList units;
    } cases[] = {
        {SheetMode::Lines, kQuietNight,
         {QStringLiteral("床前明月光，"), QStringLiteral("疑是地上霜。"), QStringLiteral("举头望明月，"), QStringLiteral("低头思故乡。")}},
        {SheetMode::Lines, QStringLiteral("床前 明月,光.\n故乡"),
         {QStringLiteral("床前"), QStringLiteral("明月，"), QStringLiteral("光。"), QStringLiteral("故乡")}},
        {SheetMode::Lines, QStringLiteral("他说：“好。”走吧！"),
         {QStringLiteral("他说："), QStringLiteral("“好。”"), QStringLiteral("走吧！")}},
        {SheetMode::Lines, QStringLiteral("A1床 2b"), {QStringLiteral("床")}},
        {SheetMode::Words, QStringLiteral("明月 故乡，举头\n低头、思"),
         {QStringLiteral("明月"), QStringLiteral("故乡"), QStringLiteral("举头"), QStringLiteral("低头"), QStringLiteral("思")}},
        {SheetMode::Words, QStringLiteral("，。 "), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts(MakeSheetUnits(data.table, c.text, c.mode)), c.units) << c.text.toStdString();
    }
    // A run without spaces is cut at the words of the word list, on every
    // system; without one, at those ICU's dictionary knows, where it has one.
    const stroke::WordsFile wordList = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    const QString run = QStringLiteral("望明月低头思故乡");
    EXPECT_EQ(texts(MakeSheetUnits(data.table, run, SheetMode::Words, 100, &wordList)),
              (QStringList{QStringLiteral("望"), QStringLiteral("明月"), QStringLiteral("低头"), QStringLiteral("思"),
                           QStringLiteral("故乡")}));
    EXPECT_EQ(texts(MakeSheetUnits(data.table, run, SheetMode::Words)).join(QString()), run);
    // Each character's record is its row; a mark has none.
    auto lines = MakeSheetUnits(data.table, QStringLiteral("地上霜。"), SheetMode::Lines);
    AddSheetFacts(lines, data.facts);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].cells.size(), 4u);
    EXPECT_EQ(lines[0].cells[2].reading, QStringLiteral("shuāng"));
    EXPECT_EQ(lines[0].cells[2].strokeCount, 17);
    EXPECT_TRUE(lines[0].cells[3].reading.isEmpty());
    EXPECT_EQ(lines[0].cells[3].strokeCount, 0);
    // The characters stop at the bound; marks do not count.
    EXPECT_EQ(texts(MakeSheetUnits(data.table, kQuietNight, SheetMode::Lines, 7)),
              (QStringList{QStringLiteral("床前明月光，"), QStringLiteral("疑是")}));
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
                for (const SheetMode mode : {SheetMode::Characters, SheetMode::Words, SheetMode::Lines}) {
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

class SheetSaveTest : public ::testing::Test {
protected:
    TempDir dir;
    const QByteArray sheet = QByteArray("%PDF-1.4\n") + QByteArray(200000, 'x');
    const std::string earlier = "the sheet of last week";

    fs::path Earlier() const {
        const fs::path file = dir.path() / u8"字帖.pdf";
        std::ofstream(file, std::ios::binary) << earlier;
        return file;
    }
    // The folder holds exactly these names: no temporary file is left behind.
    void ExpectOnly(const fs::path& folder, std::vector<std::string> names) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(U8(entry.path().filename()));
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }
    // Runs SaveSheetFile, expecting it to fail with a message naming the file.
    std::string FailedSave(const fs::path& file) const {
        try {
            SaveSheetFile(sheet, Q(file));
        } catch (const SheetWriteError& e) {
            EXPECT_EQ(e.path(), Q(fs::absolute(file)));
            EXPECT_FALSE(e.reason().isEmpty());
            EXPECT_NE(std::string(e.what()).find(U8(fs::absolute(file))), std::string::npos) << e.what();
            return e.what();
        }
        ADD_FAILURE() << "saving to " << file << " did not fail";
        return {};
    }
};

TEST_F(SheetSaveTest, ReplacesAnEarlierFileWhole) {
    const fs::path file = Earlier();
    SaveSheetFile(sheet, Q(file));
    EXPECT_EQ(ReadAll(file), sheet.toStdString());
    ExpectOnly(dir.path(), {"字帖.pdf"});
}

TEST_F(SheetSaveTest, FolderThatDoesNotExist) {
    const std::string message = FailedSave(dir.path() / "no-such-folder" / u8"字帖.pdf");
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir.path() / "no-such-folder"));
}

TEST_F(SheetSaveTest, FolderOrDeviceInTheWayIsRefused) {
    fs::create_directory(dir.path() / "a folder");
    FailedSave(dir.path() / "a folder");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a folder"));

    // A link to /dev/full: the device is refused, not replaced by a file.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing";
    fs::create_symlink("/dev/full", dir.path() / "full.pdf");
    FailedSave(dir.path() / "full.pdf");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "full.pdf"));
}

#if !defined(_WIN32)
TEST_F(SheetSaveTest, FullDiskKeepsTheEarlierFile) {
    // A file size limit fails writes beyond it as a full disk does.
    const fs::path file = Earlier();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = FailedSave(file);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(file), earlier);
    ExpectOnly(dir.path(), {"字帖.pdf"});
}

TEST_F(SheetSaveTest, FullTmpfsKeepsTheEarlierFile) {
    const fs::path mountPoint = dir.path() / "tiny";
    fs::create_directory(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): needs root outside a locked container";
    }
    struct Unmount {
        fs::path at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{mountPoint};
    const fs::path file = mountPoint / u8"字帖.pdf";
    std::ofstream(file, std::ios::binary) << earlier;
    const std::string message = FailedSave(file);
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(file), earlier);
    ExpectOnly(mountPoint, {"字帖.pdf"});
}
#endif

class SheetButtonTest : public ::testing::Test {
protected:
    SheetButtonTest() {
        SheetExportHooks hooks;
        hooks.source = [this] { return source; };
        hooks.askOptions = [this](QWidget*, const SheetSource& shown, auto said) {
            shownQueries << shown.query;
            said(request);
        };
        hooks.askFileName = [this](QWidget*, const QString& suggested, auto said) {
            suggestions << suggested;
            said(answer);
        };
        hooks.reportError = [this](const QString& message) { errors << message; };
        hooks.askPrinter = [this](QWidget*, const std::shared_ptr<QPrinter>& printer, auto said) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(Q(dir.path() / "printed.pdf"));
            said(true);
        };
        button = MakeSheetExportButton(&parent, std::move(hooks));
        QObject::connect(button, &SheetExportButton::ExportSaid, [this](const QString& message) { said << message; });
        source = {QStringLiteral("中国"), &table, &pictures};
        request = SheetRequest{SheetRequest::Action::Pdf, QStringLiteral("中国中"), {}};
    }
    TempDir dir;
    QWidget parent;
    SheetExportButton* button = nullptr;
    stroke::StrokeTable table = SmallTable();
    stroke::StrokePictures pictures = ZhongGuoPictures();
    SheetSource source;
    std::optional<SheetRequest> request;
    QString answer;
    QStringList shownQueries;
    QStringList suggestions;
    QStringList errors;
    QStringList said;  // for the status line
};

TEST_F(SheetButtonTest, WritesTheSheetWhereTheUserSays) {
    EXPECT_EQ(button->text(), QStringLiteral("导出字帖…"));
    EXPECT_EQ(button->objectName(), QStringLiteral("Button_Sheet"));
    answer = Q(dir.path() / u8"第一课.pdf");
    button->click();
    FinishExport(button);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(shownQueries, QStringList{QStringLiteral("中国")});
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(suggestions[0], DefaultSheetPath());
    EXPECT_TRUE(DefaultSheetPath().endsWith(QStringLiteral("/字帖.pdf")));
    EXPECT_EQ(ReadAll(dir.path() / u8"第一课.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(said, QStringList{QStringLiteral("字帖已保存：第一课.pdf（共 1 页），在 %1").arg(QDir::toNativeSeparators(Q(dir.path())))});
    if (HaveTool("pdftotext")) {
        QString text;
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(dir.path() / u8"第一课.pdf"), QStringLiteral("-")}, &text), 0);
        EXPECT_EQ(text.count(QStringLiteral("丨乛一丨")), 1) << text.toStdString();  // 中 merged
        EXPECT_TRUE(text.contains(QStringLiteral("中国中"))) << text.toStdString();    // the title: the edited text
    }

    answer.clear();  // cancelled: nothing is written, the last file is suggested
    button->click();
    FinishExport(button);
    ASSERT_EQ(suggestions.size(), 2);
    EXPECT_EQ(suggestions[1], Q(dir.path() / u8"第一课.pdf"));
    request.reset();  // the options dialog cancelled: no file is asked for
    button->click();
    FinishExport(button);
    EXPECT_EQ(suggestions.size(), 2);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(said.size(), 1);  // nothing was written: nothing more to say
}

TEST_F(SheetButtonTest, FailuresAreReportedWithTheReason) {
    answer = Q(dir.path() / "gone" / u8"字帖.pdf");
    button->click();
    FinishExport(button);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(answer)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("No such file or directory"))) << errors[0].toStdString();
    ASSERT_EQ(said.size(), 1);  // the status line says why too
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("字帖未能保存："))) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(answer) && said[0].contains(QStringLiteral("No such file or directory")))
        << said[0].toStdString();

    // Too long a sheet: the bound is named, nothing is written.
    answer = Q(dir.path() / u8"长.pdf");
    request->options.merge = false;
    request->text = QString((g::kMaxBlocksPerPage + 1) * g::kMaxPages, QChar(u'中'));
    button->click();
    FinishExport(button);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QStringLiteral("1000 页"))) << errors[1].toStdString();
    EXPECT_FALSE(fs::exists(dir.path() / u8"长.pdf"));
}

TEST_F(SheetButtonTest, NothingQueriedAsksForNothing) {
    source.query = QStringLiteral(" ,");
    button->click();
    FinishExport(button);
    EXPECT_TRUE(shownQueries.isEmpty());
    EXPECT_TRUE(suggestions.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("没有可导出的汉字：请先查询。"));
}

TEST_F(SheetButtonTest, PrintsAndPreviewsTheSameLayout) {
    request->action = SheetRequest::Action::Print;
    request->options.landscape = true;
    button->click();
    EXPECT_TRUE(button->Exporting());  // printed on a thread of its own: the click is back at once
    FinishExport(button);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const fs::path printed = dir.path() / "printed.pdf";
    ASSERT_TRUE(fs::exists(printed));
    if (HaveTool("pdfinfo")) {
        QString info;
        ASSERT_EQ(RunTool(QStringLiteral("pdfinfo"), {Q(printed)}, &info), 0);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
    }

    request->action = SheetRequest::Action::Preview;
    int previewPages = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        EXPECT_EQ(QThread::currentThread()->loopLevel(), 0);  // opened, not run in an event loop of its own
        ASSERT_NE(preview, nullptr);
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        previewPages = widget->pageCount();
        request.reset();  // the options come back: closed this time
        preview->reject();
    });
    shownQueries.clear();
    button->click();
    FinishExport(button);
    EXPECT_EQ(previewPages, 1);
    // Back to the options after the preview, with the characters the preview showed.
    EXPECT_EQ(shownQueries, (QStringList{QStringLiteral("中国"), QStringLiteral("中国中")}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST(SheetSavePdfTest, StoppedWritingLeavesTheEarlierFile) {
    const auto pictures = ZhongGuoPictures();
    SheetOptions options;
    options.merge = false;
    const SheetLayout layout = LayOutSheet(QStringLiteral("中"), MakeSheetRows(SmallTable(), QString(40, QChar(u'中'))), pictures, options);
    ASSERT_GT(layout.pages.size(), 3u);
    TempDir dir;
    const fs::path file = dir.path() / u8"字帖.pdf";
    std::ofstream(file, std::ios::binary) << "earlier";
    std::vector<int> seen;
    EXPECT_FALSE(SaveSheetPdf(layout, pictures, Q(file), [&](int pages) {
        seen.push_back(pages);
        return pages < 2;
    }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ReadAll(file), "earlier");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    EXPECT_TRUE(SaveSheetPdf(layout, pictures, Q(file)));
    EXPECT_EQ(ReadAll(file).substr(0, 5), "%PDF-");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

class SheetCommandTest : public ::testing::Test {
protected:
    SheetCommandTest() {
        dir.Write("BH.dat", uitest::SmallTable());
        dir.Link(VELKORIN_SHIPPED_PICTURES, "strokes.dat");
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // no platform and no display: still writes
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    // VELKORIN_SHEET_PROGRAM stands in another program: tests/windows/wine_test.sh
    // runs these tests against velkorin.exe under Wine, whose PDFs are checked here.
    int Sheet(const QStringList& args) {
        const QString program = qEnvironmentVariable("VELKORIN_SHEET_PROGRAM", QStringLiteral(VELKORIN_PROGRAM));
        return RunTool(program, QStringList{QStringLiteral("--sheet")} + args, &out, &err, env, Q(dir.path()));
    }
    TempDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString out, err;
};

TEST_F(SheetCommandTest, WritesTheSheetOfItsText) {
    ASSERT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("中国"), QStringLiteral("--"), QStringLiteral("-style")}), 0)
        << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    const std::string pdf = ReadAll(dir.path() / "out.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    if (HaveTool("pdftotext")) {
        QString text;
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(dir.path() / "out.pdf"), QStringLiteral("-")}, &text), 0);
        EXPECT_TRUE(text.contains(QStringLiteral("中国 -style"))) << text.toStdString();  // the title
        EXPECT_TRUE(text.contains(QStringLiteral("丨乛一丨"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("第 1 页，共 1 页"))) << text.toStdString();
    }
}

TEST_F(SheetCommandTest, OptionsShapeTheSheet) {
    dir.Link(VELKORIN_SHIPPED_FACTS, "facts.dat");
    dir.Link(VELKORIN_SHIPPED_WORDS, "words.dat");
    if (!HaveTool("pdftotext") || !HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        QStringList options;
        QString text;     // found in the sheet's text this many times
        int count;
        QString info;     // in pdfinfo's answer
    } cases[] = {
        {{QStringLiteral("--grid"), QStringLiteral("mi"), QStringLiteral("--copies"), QStringLiteral("2")},
         QStringLiteral("丨乛一丨"), 1, QStringLiteral("Pages:           1\n")},
        {{QStringLiteral("--no-merge")}, QStringLiteral("丨乛一丨"), 2, QStringLiteral("595 x 842 pts (A4)")},
        {{QStringLiteral("--title"), QStringLiteral("第一课"), QStringLiteral("--paper"), QStringLiteral("letter"),
          QStringLiteral("--landscape"), QStringLiteral("--name-line")},
         QStringLiteral("第一课"), 1, QStringLiteral("792 x 612 pts (letter)")},
        {{QStringLiteral("--pinyin"), QStringLiteral("--copies=0")}, QStringLiteral("zhōng"), 1, QString()},
        {{QStringLiteral("--pinyin")}, QStringLiteral("zhonɡ"), 0, QString()},  // the letters drawn are not the text
        {{QStringLiteral("--no-steps")}, QStringLiteral("共4画"), 1, QString()},  // pdftotext runs 共 4 画 together
        {{QStringLiteral("--lines"), QStringLiteral("0")}, QStringLiteral("丨乛一丨"), 1, QStringLiteral("Pages:           1\n")},
        {{QStringLiteral("--lines=5")}, QStringLiteral("丨乛一丨"), 1, QStringLiteral("Pages:           2\n")},
        {{QStringLiteral("--mode"), QStringLiteral("lines"), QStringLiteral("--grid-color=green"), QStringLiteral("--size"),
          QStringLiteral("large"), QStringLiteral("--fade"), QStringLiteral("--shade"), QStringLiteral("10")},
         QStringLiteral("丨乛一丨"), 0, QStringLiteral("Pages:           1\n")},  // no rows in a line's block
        {{QStringLiteral("--stroke-names"), QStringLiteral("--no-steps")}, QStringLiteral("竖、横折、横、竖"), 1, QString()},
    };
    for (const Case& c : cases) {
        const std::string what = c.options.join(' ').toStdString();
        fs::remove(dir.path() / "out.pdf");
        ASSERT_EQ(Sheet(c.options + QStringList{QStringLiteral("out.pdf"), QStringLiteral("中国中")}), 0) << what << err.toStdString();
        QString text, info;
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(dir.path() / "out.pdf"), QStringLiteral("-")}, &text), 0);
        ASSERT_EQ(RunTool(QStringLiteral("pdfinfo"), {Q(dir.path() / "out.pdf")}, &info), 0);
        EXPECT_EQ(text.count(c.text), c.count) << what << "\n" << text.toStdString();
        EXPECT_TRUE(info.contains(c.info)) << what << "\n" << info.toStdString();
    }
    // Wrong values: exit 2 with the reason, nothing written.
    fs::remove(dir.path() / "out.pdf");
    const QStringList wrong[] = {{QStringLiteral("--grid"), QStringLiteral("hex")},
                                 {QStringLiteral("--copies"), QStringLiteral("11")},
                                 {QStringLiteral("--copies"), QStringLiteral("-1")},
                                 {QStringLiteral("--paper"), QStringLiteral("a5")},
                                 {QStringLiteral("--mode"), QStringLiteral("poem")},
                                 {QStringLiteral("--grid-color"), QStringLiteral("blue")},
                                 {QStringLiteral("--size"), QStringLiteral("huge")},
                                 {QStringLiteral("--shade"), QStringLiteral("4")},
                                 {QStringLiteral("--shade"), QStringLiteral("61")},
                                 {QStringLiteral("--lines"), QStringLiteral("6")},
                                 {QStringLiteral("--lines"), QStringLiteral("-1")},
                                 {QStringLiteral("--lines"), QStringLiteral("1.5")},
                                 {QStringLiteral("--sandhi"), QStringLiteral("yes")}};
    for (const QStringList& options : wrong) {
        EXPECT_EQ(Sheet(options + QStringList{QStringLiteral("out.pdf"), QStringLiteral("中")}), 2) << options.join(' ').toStdString();
        EXPECT_TRUE(err.contains(options[0] + QStringLiteral(" takes"))) << err.toStdString();
        EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
    }
    fs::remove(dir.path() / "facts.dat");  // asked for, the facts must be there
    EXPECT_EQ(Sheet({QStringLiteral("--pinyin"), QStringLiteral("out.pdf"), QStringLiteral("中")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("facts.dat"))) << err.toStdString();
}

TEST_F(SheetCommandTest, PinyinOfEveryCharacterInsideItsSquare) {
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    fs::remove(dir.path() / "BH.dat");
    dir.Link(VELKORIN_SHIPPED_TABLE, "BH.dat");
    dir.Link(VELKORIN_SHIPPED_FACTS, "facts.dat");
    dir.Link(VELKORIN_SHIPPED_WORDS, "words.dat");
    const QString text = QStringLiteral("床前明月光");
    ASSERT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("--pinyin"), text}), 0) << err.toStdString();
    const ShippedData data;
    SheetOptions options;
    options.pinyin = true;
    const SheetLayout layout = LayOutSheet(data.Source(text), text, options);
    // Over the model and each of the three copies of the five characters.
    EXPECT_EQ(ExpectWordsInTheirSquares(layout, dir.path() / "out.pdf"), 5 * 4);

    ASSERT_EQ(Sheet({QStringLiteral("words.pdf"), QStringLiteral("--mode"), QStringLiteral("words"), QStringLiteral("--pinyin"),
                     QStringLiteral("明月 故乡")}), 0) << err.toStdString();
    options.mode = SheetMode::Words;
    EXPECT_EQ(ExpectWordsInTheirSquares(LayOutSheet(data.Source(text), QStringLiteral("明月 故乡"), options),
                                        dir.path() / "words.pdf"), 4 * 4);
}

TEST_F(SheetCommandTest, DamagedPictureFileFails) {
    fs::remove(dir.path() / "strokes.dat");
    dir.Write("strokes.dat", "not a picture file");
    EXPECT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("中")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("velkorin: ")) && err.contains(QStringLiteral("strokes.dat")))
        << err.toStdString();
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
}

// A picture read when the sheet asks for it and found damaged (中's record,
// a byte of it changed) fails the command as a damaged file does.
TEST_F(SheetCommandTest, DamagedPictureRecordFails) {
    std::string bytes = ReadAll(VELKORIN_SHIPPED_PICTURES);
    const auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
        return v;
    };
    for (std::size_t at = 20; at < 20 + 22 * std::size_t{u32(12)}; at += 22) {
        if (u32(at) == U'中') bytes[u32(at + 4) + u32(at + 8) / 2] ^= 0x01;
    }
    fs::remove(dir.path() / "strokes.dat");
    dir.Write("strokes.dat", bytes);
    EXPECT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("中")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("the checksum of the record of U+4E2D does not match"))) << err.toStdString();
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
}

// The poem's characters, 长 城 大 and those of the small table.
std::string PoemTable() {
    return uitest::SmallTable() + "\r\n<--1-->\r\n121525 地\r\n121135534 城\r\n134 大\r\n14524444123425111 霜\r\n<--/1-->"
                                  "\r\n<--2-->\r\n251112134 是\r\n211 上\r\n<--/2-->\r\n<--3-->\r\n3154 长\r\n"
                                  "35311345452134 疑\r\n<--/3-->";
}

TEST_F(SheetCommandTest, ThePinyinLineReadsEachCharacterAsItsTextDoes) {
    dir.Write("BH.dat", PoemTable());
    dir.Link(VELKORIN_SHIPPED_FACTS, "facts.dat");
    dir.Link(VELKORIN_SHIPPED_WORDS, "words.dat");
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils are not installed";
    struct Case {
        QStringList args;      // before out.pdf and the text
        QString text;
        QStringList readings;  // the pinyin lines, in order (one a block: no copies)
    } cases[] = {
        {{QStringLiteral("--pinyin")}, QStringLiteral("疑是地上霜"),
         {QStringLiteral("yí"), QStringLiteral("shì"), QStringLiteral("dì"), QStringLiteral("shàng"), QStringLiteral("shuāng")}},  // the poem's 地上
        {{QStringLiteral("--pinyin"), QStringLiteral("--no-merge")}, QStringLiteral("长城长大"),
         {QStringLiteral("cháng"), QStringLiteral("chéng"), QStringLiteral("zhǎng"), QStringLiteral("dà")}},
        // The teacher's reading, for every block of the character; --reading turns the line on.
        {{QStringLiteral("--reading"), QStringLiteral("地=de"), QStringLiteral("--reading=上=shàng")},
         QStringLiteral("疑是地上霜"),
         {QStringLiteral("yí"), QStringLiteral("shì"), QStringLiteral("de"), QStringLiteral("shàng"), QStringLiteral("shuāng")}},
        {{QStringLiteral("--no-merge"), QStringLiteral("--reading"), QStringLiteral("长=zhǎng")}, QStringLiteral("长城长大"),
         {QStringLiteral("zhǎng"), QStringLiteral("chéng"), QStringLiteral("zhǎng"), QStringLiteral("dà")}},
        // A words sheet reads its characters in the text too.
        {{QStringLiteral("--mode=words"), QStringLiteral("--pinyin")}, QStringLiteral("长城 长大"),
         {QStringLiteral("cháng"), QStringLiteral("chéng"), QStringLiteral("zhǎng"), QStringLiteral("dà")}},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(' ').toStdString();
        fs::remove(dir.path() / "out.pdf");
        ASSERT_EQ(Sheet(c.args + QStringList{QStringLiteral("--copies=0"), QStringLiteral("out.pdf"), c.text}), 0)
            << what << err.toStdString();
        QString text;
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(dir.path() / "out.pdf"), QStringLiteral("-")}, &text), 0);
        QStringList lines;
        // The PDF's text is the reading with its tone marks, whatever
        // letters the page draws (ɑ ɡ, ı under a tone).
        static const QRegularExpression pinyin(QStringLiteral("^[a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü]+$"));
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (pinyin.match(word).hasMatch()) lines << word;
            }
        }
        EXPECT_EQ(lines, c.readings) << what << "\n" << text.toStdString();
    }
    // A reading that is not one: exit 2 with the reason, nothing written.
    fs::remove(dir.path() / "out.pdf");
    for (const QString& wrong : {QStringLiteral("地"), QStringLiteral("地="), QStringLiteral("=dì"), QStringLiteral("地上=dì"),
                                 QStringLiteral("地=DI"), QStringLiteral("地=d i"), QStringLiteral("地=dì2")}) {
        EXPECT_EQ(Sheet({QStringLiteral("--reading"), wrong, QStringLiteral("out.pdf"), QStringLiteral("地")}), 2)
            << wrong.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("--reading takes"))) << err.toStdString();
        EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
    }
    // Without the words, the line cannot read in context: the sheet is refused.
    fs::remove(dir.path() / "words.dat");
    fs::path installed = stroke::DataSet::InstalledDataDir() / "words.dat";
    if (fs::exists(installed)) GTEST_SKIP() << "installed words would be found";
    EXPECT_EQ(Sheet({QStringLiteral("--pinyin"), QStringLiteral("out.pdf"), QStringLiteral("地")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("words.dat"))) << err.toStdString();
}

TEST_F(SheetCommandTest, FailuresExitTwoWithTheReason) {
    struct Case {
        QStringList args;
        QString reason;
    } cases[] = {
        {{}, QStringLiteral("--sheet needs OUT.pdf and TEXT")},
        {{QStringLiteral("out.pdf")}, QStringLiteral("--sheet needs OUT.pdf and TEXT")},
        {{QStringLiteral("gone/out.pdf"), QStringLiteral("中国")}, QStringLiteral("Cannot write file")},
        {{QStringLiteral("out.pdf"), QStringLiteral(" "), QStringLiteral("“”")}, QStringLiteral("no characters")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sheet(c.args), 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("velkorin: ") + c.reason)) << err.toStdString();
        EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
    }
    fs::remove(dir.path() / "BH.dat");
    if (fs::exists(stroke::DataSet::InstalledDataDir() / "BH.dat")) GTEST_SKIP() << "an installed table would be found";
    EXPECT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("中国")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("BH.dat"))) << err.toStdString();
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
}

// The window's settings go to a folder of the test's own (XDG_CONFIG_HOME
// on Linux, APPDATA on Windows).
class SheetWindowTest : public uitest::WindowTest {
protected:
    SheetWindowTest() : oldConfig(qgetenv(kConfigVariable)) {
        qputenv(kConfigVariable, Q(configDir).toLocal8Bit());
    }
    ~SheetWindowTest() override {
        if (oldConfig.isEmpty()) qunsetenv(kConfigVariable);
        else qputenv(kConfigVariable, oldConfig);
    }
#ifdef _WIN32
    static constexpr const char* kConfigVariable = "APPDATA";
    const fs::path settingsFile = dir.path() / "config" / "Velkorin" / "Velkorin.ini";
#else
    static constexpr const char* kConfigVariable = "XDG_CONFIG_HOME";
    const fs::path settingsFile = dir.path() / "config" / "Velkorin" / "Velkorin.conf";
#endif
    const fs::path configDir = dir.path() / "config";
    const QByteArray oldConfig;
};

TEST_F(SheetWindowTest, ExportFromTheStrokePictureTab) {
    form->TabSheet3->SetPictureLoader(ZhongGuoPictures);
    LoadSmallTable();
    ASSERT_NE(form->Button_Sheet, nullptr);
    EXPECT_EQ(form->Button_Sheet->text(), QStringLiteral("导出字帖…"));
    EXPECT_TRUE(form->TabSheet3->isAncestorOf(form->Button_Sheet));

    form->ComboBox1->setEditText(QStringLiteral("中国中"));
    form->Button_SearchClick();
    uitest::FinishQuery(form.get());
    form->ComboBox1->setEditText(QStringLiteral("龘"));  // an edit after the query changes nothing
    form->PageControl1->setCurrentWidget(form->TabSheet3);

    // The options: the queried characters, merged; the user picks 米字格 and exports.
    // Then the standard save dialog starts at 字帖.pdf; the user names another file.
    const fs::path file = dir.path() / u8"第一课";
    QString shownText, shownSummary, suggested;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<SheetOptionsDialog*>(QApplication::activeModalWidget());
        EXPECT_EQ(QThread::currentThread()->loopLevel(), 0);  // opened, not run in an event loop of its own
        ASSERT_NE(options, nullptr);
        shownText = options->Text();
        shownSummary = options->Summary();
        options->grid->setCurrentIndex(1);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            EXPECT_EQ(QThread::currentThread()->loopLevel(), 0);  // opened, not run in an event loop of its own
            ASSERT_NE(dialog, nullptr);
            suggested = dialog->selectedFiles().value(0);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(Q(file));  // as typed: the box has the focus
            static_cast<QDialog*>(dialog)->accept();  // as the 保存 button does
        });
        options->pdfButton->click();
    });
    form->Button_Sheet->click();
    FinishExport(form->Button_Sheet);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(shownText, QStringLiteral("中国中"));
    EXPECT_EQ(shownSummary, QStringLiteral("3 个字，合并重复后 2 个，共 1 页"));
    EXPECT_EQ(suggested, DefaultSheetPath());
    const fs::path written = dir.path() / u8"第一课.pdf";  // the dialog adds the suffix
    ASSERT_TRUE(fs::exists(written));
    // The status line names the file written, and no box is in the way.
    EXPECT_EQ(form->StatusText(),
              QStringLiteral("字帖已保存：第一课.pdf（共 1 页），在 %1").arg(QDir::toNativeSeparators(Q(dir.path()))));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ReadAll(written).substr(0, 5), "%PDF-");
    if (HaveTool("pdftotext")) {
        QString text;
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(written), QStringLiteral("-")}, &text), 0);
        EXPECT_EQ(text.count(QStringLiteral("丨乛一丨")), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("丨乛一一丨一丶一"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("龘"))) << text.toStdString();
    }
    // The choice is remembered in the program's own settings file.
    const auto settings = ProgramSettings();
    EXPECT_EQ(settings->Path(), settingsFile);
    EXPECT_TRUE(fs::is_regular_file(settingsFile));
    EXPECT_EQ(LoadSheetOptions(*settings).grid, SheetGrid::Mi);
    EXPECT_EQ(settings->Groups(), std::vector<std::string>{"Sheet"});
    EXPECT_TRUE(settings->TakeWarnings().empty());
}

#ifndef _WIN32
// A FIFO in the settings file's place does not hold up 导出字帖…: the dialog
// opens with the defaults, the FIFO stays as it was, a warning says so.
TEST_F(SheetWindowTest, SettingsFifoDoesNotFreezeTheWindow) {
    LoadSmallTable();
    fs::create_directories(settingsFile.parent_path());
    ASSERT_EQ(::mkfifo(settingsFile.c_str(), 0600), 0);
    form->ComboBox1->setEditText(QStringLiteral("中国"));
    form->Button_SearchClick();
    uitest::FinishQuery(form.get());

    QStringList warnings;
    static QStringList* caught = nullptr;
    caught = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.startsWith(QStringLiteral("velkorin: "))) caught->append(m);  // not the platform's own notes
    });
    int copies = -1;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<SheetOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        copies = options->copies->value();
        QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });  // the save dialog: cancelled
        options->pdfButton->click();
    });
    // A read that waited for the FIFO's other end would never come back: the
    // test would end at its timeout.
    form->Button_Sheet->click();
    FinishExport(form->Button_Sheet);
    qInstallMessageHandler(previous);
    EXPECT_EQ(copies, SheetOptions{}.copies);
    struct stat info {};
    ASSERT_EQ(::lstat(settingsFile.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // One line when read, one when the choice is not saved; no box.
    ASSERT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("Not a regular file: it is left alone and the defaults are used")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("velkorin: The settings are not saved"))) << warnings[1].toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
#endif

// The save dialog keeps no settings of its own (QtProject.conf), even when cancelled.
TEST_F(SheetWindowTest, SaveDialogWritesNoSettings) {
    const QString conf = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    // Sent nowhere for the whole process at start-up (KeepQtSettingsAway);
    // Windows' registry is put back by the dialog itself.
    if (QSysInfo::productType() != QStringLiteral("windows")) {
        EXPECT_TRUE(conf.startsWith(QStringLiteral("/dev/null/"))) << conf.toStdString();
    }
    const auto qtSettings = [] {  // Windows' registry too
        const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        QMap<QString, QVariant> values;
        for (const QString& key : settings.allKeys()) values.insert(key, settings.value(key));
        return values;
    };
#ifdef _WIN32
    // No key is made either (tests/windows/wine_test.sh starts without one).
    // Reading QtProject's settings would make its key: its parent is asked.
    const auto qtKeyThere = [] {
        return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat)
            .childGroups()
            .contains(QStringLiteral("QtProject"), Qt::CaseInsensitive);
    };
    const bool keyBefore = qtKeyThere();
#else
    const bool keyBefore = true;
#endif
    const QMap<QString, QVariant> keys = keyBefore ? qtSettings() : QMap<QString, QVariant>();
    const QFileInfo before(conf);
    const QDateTime changed = before.exists() ? before.lastModified() : QDateTime();
    for (const bool accept : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (accept) dialog->selectFile(Q(dir.path() / "x.pdf"));
            accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
        });
        const QPointer<QFileDialog> asked = AskSheetFileName(form.get(), Q(dir.path() / u8"字帖.pdf"), [](const QString&) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return asked.isNull(); }, 60'000));  // gone, and its settings with it
    }
    const QFileInfo after(conf);
    EXPECT_EQ(after.exists(), before.exists()) << conf.toStdString();
    if (after.exists()) {
        EXPECT_EQ(after.lastModified(), changed) << conf.toStdString();
    }
#ifdef _WIN32
    EXPECT_EQ(qtKeyThere(), keyBefore);
#endif
    if (keyBefore) {
        EXPECT_TRUE(qtSettings() == keys);
    }
    // Other settings still go where they belong.
    EXPECT_EQ(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(), conf);
}

TEST_F(SheetWindowTest, ExportBeforeAnyQueryAsksToQuery) {
    LoadSmallTable();
    form->Button_Sheet->click();
    FinishExport(form->Button_Sheet);
    EXPECT_EQ(errors, QStringList{QStringLiteral("没有可导出的汉字：请先查询。")});
}

// Every option the settings keep comes back as saved, each name and each end
// of a range; a value cast from nothing is the default again.
TEST(SheetOptionsTest, EveryKeptOptionComesBack) {
    TempDir dir;
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (!option.stored) continue;
        SCOPED_TRACE(std::string(option.key));
        std::vector<int> values;
        if (option.kind == SheetOptionSpec::Kind::Named) {
            for (const SheetOptionName& name : option.names) values.push_back(name.value);
        } else if (option.kind == SheetOptionSpec::Kind::Number) {
            values = {option.min, option.max};
        } else {
            values = {0, 1};
        }
        for (const int value : values) {
            SheetOptions options;
            option.set(options, value);
            const fs::path file = dir.path() / ("settings-" + std::string(option.key) + std::to_string(value) + ".ini");
            stroke::SettingsFile settings(file);
            SaveSheetOptions(settings, options);
            stroke::SettingsFile again(file);
            EXPECT_EQ(LoadSheetOptions(again), options) << value;
            EXPECT_TRUE(again.TakeWarnings().empty());
        }
        if (option.kind == SheetOptionSpec::Kind::Named) {
            SheetOptions odd;
            option.set(odd, 99);
            EXPECT_EQ(option.get(odd.Bounded()), SheetOptionDefault(option));
        }
    }
}

TEST(SheetOptionsTest, RememberedWithoutTheTitleAndBounded) {
    TempDir dir;
    stroke::SettingsFile settings(dir.path() / "settings.ini");
    EXPECT_EQ(LoadSheetOptions(settings), SheetOptions{});  // nothing stored: the defaults
    EXPECT_TRUE(settings.TakeWarnings().empty());
    EXPECT_TRUE(SheetOptions{}.merge);

    SheetOptions chosen;
    chosen.grid = SheetGrid::Huigong;
    chosen.copies = 0;
    chosen.steps = false;
    chosen.merge = false;
    chosen.title = QStringLiteral("第一课");
    chosen.nameLine = true;
    chosen.traceShade = 40;
    chosen.paper = SheetPaper::Letter;
    chosen.landscape = true;
    chosen.mode = SheetMode::Words;
    chosen.gridColor = SheetColor::Grey;
    chosen.size = SheetSize::Small;
    chosen.fade = true;
    chosen.writingLines = 3;
    SaveSheetOptions(settings, chosen);
    SheetOptions expected = chosen;
    expected.title.clear();  // a title belongs to one text
    EXPECT_EQ(LoadSheetOptions(settings), expected);

    stroke::SettingsFile reread(settings.Path());
    EXPECT_EQ(LoadSheetOptions(reread), expected);  // as read back
    EXPECT_TRUE(settings.TakeWarnings().empty());

    settings.SetValue("Sheet", "grid", "砖格");
    settings.SetValue("Sheet", "copies", "99");
    settings.SetValue("Sheet", "traceShade", "-3");
    settings.SetValue("Sheet", "paper", "A5");
    settings.SetValue("Sheet", "mode", "poem");
    settings.SetValue("Sheet", "gridColor", "蓝");
    settings.SetValue("Sheet", "size", "huge");
    settings.SetValue("Sheet", "fade", "maybe");
    settings.SetValue("Sheet", "lines", "12");
    const SheetOptions nonsense = LoadSheetOptions(settings);
    EXPECT_EQ(nonsense.mode, SheetMode::Characters);
    EXPECT_EQ(nonsense.gridColor, SheetColor::Red);
    EXPECT_EQ(nonsense.size, SheetSize::Medium);
    EXPECT_FALSE(nonsense.fade);
    EXPECT_EQ(nonsense.grid, SheetGrid::Tian);
    EXPECT_EQ(nonsense.copies, SheetOptions::kMaxCopies);
    EXPECT_EQ(nonsense.traceShade, SheetOptions::kMinShade);
    EXPECT_EQ(nonsense.writingLines, SheetOptions::kMaxWritingLines);
    EXPECT_EQ(nonsense.paper, SheetPaper::A4);
    EXPECT_EQ(settings.TakeWarnings().size(), 6);  // every name and switch; numbers out of range are brought in
    // A value that names nothing, as a cast may make, is the default.
    SheetOptions cast;
    cast.mode = static_cast<SheetMode>(7);
    cast.gridColor = static_cast<SheetColor>(-1);
    cast.size = static_cast<SheetSize>(3);
    EXPECT_EQ(cast.Bounded(), SheetOptions{});
}

// A file as QSettings wrote it (the earlier versions' settings) is read as it was.
TEST(SheetOptionsTest, ReadsWhatQSettingsWrote) {
    TempDir dir;
    const fs::path file = dir.path() / "Velkorin.conf";
    {
        QSettings qt(Q(file), QSettings::IniFormat);
        qt.setValue(QStringLiteral("Sheet/grid"), QStringLiteral("huigong"));
        qt.setValue(QStringLiteral("Sheet/paper"), QStringLiteral("letter"));
        qt.setValue(QStringLiteral("Sheet/copies"), 5);
        qt.setValue(QStringLiteral("Sheet/traceShade"), 35);
        qt.setValue(QStringLiteral("Sheet/steps"), false);
        qt.setValue(QStringLiteral("Sheet/merge"), false);
        qt.setValue(QStringLiteral("Sheet/pinyin"), true);
        qt.setValue(QStringLiteral("Sheet/strokeNames"), true);
        qt.setValue(QStringLiteral("Sheet/nameLine"), true);
        qt.setValue(QStringLiteral("Sheet/landscape"), true);
    }
    stroke::SettingsFile settings(file);
    SheetOptions expected;
    expected.grid = SheetGrid::Huigong;
    expected.paper = SheetPaper::Letter;
    expected.copies = 5;
    expected.traceShade = 35;
    expected.steps = false;
    expected.merge = false;
    expected.pinyin = expected.strokeNames = expected.nameLine = expected.landscape = true;
    EXPECT_EQ(LoadSheetOptions(settings), expected);
    EXPECT_TRUE(settings.TakeWarnings().empty());
    // And what the program writes, QSettings reads.
    SaveSheetOptions(settings, SheetOptions{});
    QSettings qt(Q(file), QSettings::IniFormat);
    EXPECT_EQ(qt.value(QStringLiteral("Sheet/copies")).toInt(), SheetOptions{}.copies);
    EXPECT_EQ(qt.value(QStringLiteral("Sheet/merge")).toBool(), true);
    EXPECT_EQ(qt.value(QStringLiteral("Sheet/grid")).toString(), QStringLiteral("tian"));
}

// What an earlier version kept in QSettings (the registry, on Windows) is
// taken over once into an empty settings file, and never over one in use.
TEST(SheetOptionsTest, TakesOverTheEarlierSettingsOnce) {
    TempDir dir;
    QSettings old(Q(dir.path() / "old.ini"), QSettings::IniFormat);
    old.setValue(QStringLiteral("Sheet/copies"), 6);
    old.setValue(QStringLiteral("Sheet/landscape"), true);
    old.setValue(QStringLiteral("Sheet/traceShade"), QStringLiteral("garbage"));
    stroke::SettingsFile settings(dir.path() / "Velkorin.ini");
    ASSERT_TRUE(TakeOverSheetOptions(old, settings));
    SheetOptions expected;
    expected.copies = 6;
    expected.landscape = true;
    EXPECT_EQ(LoadSheetOptions(settings), expected);
    EXPECT_EQ(settings.TakeWarnings().size(), 1u);  // the shade
    EXPECT_FALSE(TakeOverSheetOptions(old, settings));  // the file holds options now
    stroke::SettingsFile none(dir.path() / "none.ini");
    QSettings empty(Q(dir.path() / "empty.ini"), QSettings::IniFormat);
    EXPECT_FALSE(TakeOverSheetOptions(empty, none));
}

// Values that do not parse give the defaults, each said in one line, and are
// never written back as they were.
TEST(SheetOptionsTest, GarbageValuesGiveTheDefaults) {
    TempDir dir;
    const fs::path file = dir.Write("Velkorin.conf",
                                    "[Sheet]\ncopies=garbage\ntraceShade=garbage\npinyin=garbage\nsteps=garbage\n"
                                    "merge=\nlandscape=yes\nnameLine=2\ngrid=\x01\xff\nnot a line\n");
    stroke::SettingsFile settings(file);
    const SheetOptions read = LoadSheetOptions(settings);
    EXPECT_EQ(read, SheetOptions{});
    const std::vector<std::string> warnings = settings.TakeWarnings();
    ASSERT_EQ(warnings.size(), 9u);
    EXPECT_NE(warnings[0].find("line 10: not a setting"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Sheet/grid=\\x01\xff is not valid; the default tian is used instead"), std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[2].find("Sheet/copies=garbage is not valid; the default 3 is used instead"), std::string::npos)
        << warnings[2];
    EXPECT_NE(warnings[3].find("Sheet/traceShade=garbage is not valid; the default 20 is used"), std::string::npos)
        << warnings[3];
    SaveSheetOptions(settings, read);
    EXPECT_TRUE(settings.TakeWarnings().empty());
    const std::string written = ReadAll(file);
    EXPECT_EQ(written.find("garbage"), std::string::npos) << written;
    EXPECT_EQ(written.find("not a line"), std::string::npos) << written;
    EXPECT_NE(written.find("copies=3\n"), std::string::npos) << written;
    EXPECT_NE(written.find("traceShade=20\n"), std::string::npos) << written;
    EXPECT_NE(written.find("pinyin=false\n"), std::string::npos) << written;
    stroke::SettingsFile again(file);
    EXPECT_EQ(LoadSheetOptions(again), SheetOptions{});
    EXPECT_TRUE(again.TakeWarnings().empty());
}

TEST(SheetOptionsTest, DialogShowsTheSheetAndHandsBackTheChoice) {
    const stroke::StrokeTable table = SmallTable();
    const stroke::StrokePictures pictures = ZhongGuoPictures();
    const SheetSource source{QStringLiteral("中国中"), &table, &pictures};
    TempDir dir;
    const auto settings = std::make_shared<stroke::SettingsFile>(dir.path() / "settings.ini");

    std::optional<SheetRequest> request;
    bool answered = false;
    const auto answer = [&](std::optional<SheetRequest> chosen) {
        request = std::move(chosen);
        answered = true;
    };
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<SheetOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->pinyin->isVisibleTo(dialog));  // no readings yet
        EXPECT_EQ(dialog->Summary(), QStringLiteral("3 个字，合并重复后 2 个，共 1 页"));
        dialog->merge->setChecked(false);
        dialog->characters->setPlainText(QStringLiteral("中国中国"));
        dialog->copies->setValue(7);
        dialog->title->setText(QStringLiteral("  第一课 "));
        // The summary follows a moment later, when the dialog's timer is due.
        const auto summaryDue = [dialog] {
            return QTest::qWaitFor([dialog] {
                for (const QTimer* t : dialog->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
                    if (t->isActive()) return false;
                }
                return true;
            }, 60'000);
        };
        EXPECT_TRUE(summaryDue());
        EXPECT_EQ(dialog->Summary(), QStringLiteral("4 个字，共 1 页"));
        EXPECT_EQ(dialog->writingLines->value(), 1);
        EXPECT_EQ(dialog->writingLines->maximum(), 5);
        dialog->writingLines->setValue(2);  // a line more to write in for each: a page more
        QTest::qWait(300);
        EXPECT_EQ(dialog->Summary(), QStringLiteral("4 个字，共 2 页"));
        dialog->characters->setPlainText(QStringLiteral("abc"));
        EXPECT_TRUE(summaryDue());
        EXPECT_EQ(dialog->Summary(), QStringLiteral("没有可写的汉字。"));
        EXPECT_FALSE(dialog->printButton->isEnabled());
        dialog->characters->setPlainText(QStringLiteral("中国中国"));
        // Words and lines: no steps, no merging; every size of square says its millimetres.
        EXPECT_TRUE(dialog->steps->isEnabled());
        dialog->mode->setCurrentIndex(dialog->mode->findText(QStringLiteral("句子")));
        EXPECT_FALSE(dialog->steps->isEnabled());
        EXPECT_FALSE(dialog->merge->isEnabled());
        EXPECT_FALSE(dialog->writingLines->isEnabled());  // a line's copies fill their rows
        dialog->gridColor->setCurrentIndex(dialog->gridColor->findText(QStringLiteral("绿")));
        EXPECT_EQ(dialog->size->count(), 3);
        EXPECT_EQ(dialog->size->itemText(0), QStringLiteral("小（15 毫米）"));
        dialog->size->setCurrentIndex(2);
        dialog->fade->setChecked(true);
        EXPECT_TRUE(summaryDue());
        EXPECT_TRUE(dialog->Summary().startsWith(QStringLiteral("4 个字，共 "))) << dialog->Summary().toStdString();
        dialog->printButton->click();
    });
    AskSheetOptions(nullptr, source, settings, answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 60'000));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->action, SheetRequest::Action::Print);
    EXPECT_EQ(request->text, QStringLiteral("中国中国"));
    EXPECT_EQ(request->options.copies, 7);
    EXPECT_FALSE(request->options.merge);
    EXPECT_EQ(request->options.title, QStringLiteral("第一课"));
    EXPECT_EQ(request->options.mode, SheetMode::Lines);
    EXPECT_EQ(request->options.gridColor, SheetColor::Green);
    EXPECT_EQ(request->options.size, SheetSize::Large);
    EXPECT_TRUE(request->options.fade);
    EXPECT_EQ(LoadSheetOptions(*settings).copies, 7);
    EXPECT_EQ(request->options.writingLines, 2);
    EXPECT_EQ(LoadSheetOptions(*settings).writingLines, 2);
    EXPECT_EQ(LoadSheetOptions(*settings).mode, SheetMode::Lines);

    answered = false;
    QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });  // closed: nothing to do
    AskSheetOptions(nullptr, source, settings, answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 60'000));
    EXPECT_FALSE(request.has_value());
}

// Without its words file a sheet with pinyin would print the readings the
// words decide (银行 háng) as each character's commonest (xíng): the dialog
// says why and offers no sheet until the pinyin is off.
TEST(SheetOptionsTest, NoPinyinSheetWithoutTheWords) {
    stroke::StrokeTable table;
    table.LoadBytes(PoemTable());
    const stroke::StrokePictures pictures;
    const stroke::FactsFile facts = stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS);
    auto data = std::make_shared<stroke::DataSet>();
    data->SetWordsLoader([]() -> stroke::WordsFile {
        throw stroke::WordsError("Words file \"/data/words.dat\" is damaged: more words than bytes left (at byte 17)");
    });
    SheetSource source{QStringLiteral("疑是地上霜"), &table, &pictures, &facts, data};
    SheetOptions remembered;
    remembered.pinyin = true;
    SheetOptionsDialog dialog(source, remembered);
    EXPECT_EQ(dialog.Summary(), QStringLiteral("words.dat 读不了，按词定的读音无从得知：请去掉拼音，或修好 words.dat。"));
    for (QPushButton* button : {dialog.pdfButton, dialog.printButton}) EXPECT_FALSE(button->isEnabled());
    dialog.pinyin->setChecked(false);
    QTest::qWait(300);  // the summary follows a moment later
    EXPECT_EQ(dialog.Summary(), QStringLiteral("5 个字，共 1 页"));
    EXPECT_TRUE(dialog.pdfButton->isEnabled());
}

TEST(SheetOptionsTest, TheTeacherChangesAReadingAndTheSheetFollows) {
    stroke::StrokeTable table;
    table.LoadBytes(PoemTable());
    const stroke::StrokePictures pictures;
    const stroke::FactsFile facts = stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS);
    const stroke::WordsFile words = stroke::WordsFile::Load(VELKORIN_SHIPPED_WORDS);
    SheetSource source{QStringLiteral("疑是地上霜"), &table, &pictures, &facts};
    source.words = &words;
    SheetOptions remembered;
    remembered.pinyin = true;
    SheetOptionsDialog dialog(source, remembered);
    SheetReadingsEditor* readings = dialog.readings;
    EXPECT_TRUE(readings->isVisibleTo(&dialog));
    EXPECT_EQ(readings->Characters(), (QStringList{"疑", "是", "地", "上", "霜"}));
    QComboBox* di = readings->Box(2);
    ASSERT_NE(di, nullptr);
    EXPECT_EQ(di->currentText(), QStringLiteral("dì"));
    EXPECT_EQ(di->itemText(0), QStringLiteral("dì"));  // the text's reading, then the others
    EXPECT_EQ(di->itemText(1), QStringLiteral("de"));
    EXPECT_TRUE(dialog.Options().readings.isEmpty());  // nothing changed

    di->setCurrentIndex(1);
    EXPECT_EQ(dialog.Options().readings, (QMap<QString, QString>{{QStringLiteral("地"), QStringLiteral("de")}}));
    std::vector<SheetBlock> blocks;
    for (const SheetPage& page : LayOutSheet(source, dialog.Text(), dialog.Options()).pages) {
        blocks.insert(blocks.end(), page.blocks.begin(), page.blocks.end());
    }
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[2].reading, QStringLiteral("de"));
    EXPECT_EQ(blocks[3].reading, QStringLiteral("shàng"));  // the poem's 地上 dì shàng

    // A typed reading; the choice outlives another text that still holds 地,
    // and only the text's characters are handed back.
    readings->Box(3)->setEditText(QStringLiteral("shang"));  // the dictionary's neutral tone
    dialog.characters->setPlainText(QStringLiteral("地上"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings->Characters() == QStringList{"地", "上"}; }, 60'000))
        << readings->Characters().join(' ').toStdString();
    EXPECT_EQ(readings->Box(0)->currentText(), QStringLiteral("de"));
    EXPECT_EQ(dialog.Options().readings.value(QStringLiteral("上")), QStringLiteral("shang"));
    dialog.characters->setPlainText(QStringLiteral("霜"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings->Characters() == QStringList{"霜"}; }, 60'000));
    EXPECT_TRUE(dialog.Options().readings.isEmpty());
    // Back to the text's reading: no choice left.
    dialog.characters->setPlainText(QStringLiteral("地"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return readings->Characters() == QStringList{"地"}; }, 60'000));
    readings->Box(0)->setCurrentText(QStringLiteral("dì"));
    EXPECT_TRUE(dialog.Options().readings.isEmpty());
    // The pinyin line off: the readings hide and are not handed back.
    readings->Box(0)->setCurrentText(QStringLiteral("de"));
    dialog.pinyin->setChecked(false);
    EXPECT_FALSE(readings->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Options().readings.isEmpty());
}

#ifndef _WIN32
namespace {

// The export SheetSignalTest interrupts, run in a process of its own (this
// test program again, with VELKORIN_EXPORT_CHILD naming the folder): the
// export button's 导出 PDF… of 2,000 characters from the shipped table, as
// the window runs it, with the interruption handling of the program's start-up.
TEST(SheetSignalChild, Export) {
    const QByteArray folder = qgetenv("VELKORIN_EXPORT_CHILD");
    if (folder.isEmpty()) GTEST_SKIP() << "run by SheetSignalTest";
    RemoveUnfinishedFilesOnInterrupt();
    fs::current_path(folder.toStdString());
    stroke::DataSet data;
    data.LoadTable();
    const stroke::StrokePictures* pictures = data.Pictures();
    ASSERT_NE(pictures, nullptr);
    QString text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) text += QString::fromUcs4(&c, 1);
    QWidget window;
    SheetExportHooks hooks;
    hooks.source = [&] { return SheetSource{text, &data.Table(), pictures}; };
    hooks.askOptions = [&](QWidget*, const SheetSource&, auto answer) {
        answer(SheetRequest{SheetRequest::Action::Pdf, text, SheetOptions{}});
    };
    hooks.askFileName = [](QWidget*, const QString&, auto answer) { answer(QStringLiteral("c.pdf")); };
    hooks.reportError = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
    SheetExportButton* button = MakeSheetExportButton(&window, hooks);
    window.show();
    button->click();
    (void)QTest::qWaitFor([&] { return !button->Exporting(); }, 120'000);
    ADD_FAILURE() << "the export ended without being interrupted";
}

}  // namespace

// SIGTERM, SIGINT or SIGHUP during the window's 导出 PDF… removes the
// temporary file; the process ends killed by the signal; an earlier sheet of
// the same name stays.
TEST(SheetSignalTest, InterruptedExportLeavesNothing) {
    if (qEnvironmentVariableIsSet("VELKORIN_EXPORT_CHILD")) GTEST_SKIP() << "the child";
    TempDir dir;
    dir.Link(VELKORIN_SHIPPED_PICTURES, "strokes.dat");
    dir.Link(VELKORIN_SHIPPED_TABLE, "BH.dat");
    dir.Write("c.pdf", "an earlier sheet");
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    const std::string filter = "--gtest_filter=SheetSignalChild.Export";
    const std::string variable = "VELKORIN_EXPORT_CHILD=" + dir.path().string();
    std::vector<std::string> environment{variable, "QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "VELKORIN_EXPORT_CHILD=", 22) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) {
            environment.push_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
            ::execve(program.c_str(), argv, envp.data());
            ::_exit(127);
        }
        // Interrupted once its temporary file has grown past 1 MB.
        bool growing = false;
        for (int t = 0; t < 1200 && !growing; ++t) {
            for (const auto& entry : fs::directory_iterator(dir.path())) {
                const std::string name = entry.path().filename().string();
                std::error_code ec;
                if (name.rfind(".c.pdf.velkorin-", 0) == 0 && fs::file_size(entry.path(), ec) > 1000000) growing = true;
            }
            if (!growing) ::usleep(50000);
        }
        ASSERT_TRUE(growing) << "no temporary file grew in 60 s";
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "signal " << signal << ": status " << status;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"BH.dat", "c.pdf", "strokes.dat"})) << "signal " << signal;
        EXPECT_EQ(ReadAll(dir.path() / "c.pdf"), "an earlier sheet");
    }
}
#endif
