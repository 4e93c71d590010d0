#pragma once
// What the sheet's tests share: small pictures and tables, the shipped data,
// the checks every layout must pass and the words of a PDF as poppler reads
// them. Qt Gui only.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Sheet.h"
#include "SheetSource.h"
#include "SmallTable.h"
#include "TestFolder.h"
#include "stroke/CharacterFacts.h"
#include "stroke/StrokePictures.h"
#include "stroke/StrokeTable.h"

namespace sheettest {

namespace fs = std::filesystem;
namespace g = sheetgeometry;
using testsupport::TempDir;

// Paths as UTF-8 on every system (a narrow path on Windows is in the ANSI code page).
inline std::string U8(const fs::path& p) {
    const std::u8string name = p.u8string();
    return std::string(name.begin(), name.end());
}
inline QString Q(const fs::path& p) { return QString::fromStdString(U8(p)); }

// A picture of n strokes: stroke i is a bar across the square, each lower than the last.
inline stroke::CharacterPicture BarPicture(int n) {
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
inline stroke::StrokePictures ZhongGuoPictures() {
    stroke::StrokePictures pictures;
    pictures.Add(U'中', BarPicture(4));
    pictures.Add(U'国', BarPicture(8));
    return pictures;
}

inline stroke::StrokeTable SmallTable() {
    stroke::StrokeTable table;
    table.LoadBytes(testsupport::SmallTable());
    return table;
}

inline std::vector<SquareKind> Kinds(const SheetBlock& block) {
    std::vector<SquareKind> kinds;
    for (const auto& s : block.squares) kinds.push_back(s.kind);
    return kinds;
}

inline std::vector<SquareKind> Repeat(std::vector<SquareKind> kinds, SquareKind kind, int n) {
    kinds.insert(kinds.end(), static_cast<std::size_t>(n), kind);
    return kinds;
}

// Every block lies inside the page's writing area, below the last one; its
// steps are under its caption and above its squares, which are whole lines of
// touching squares, each with its 四线三格 right above it where it has one.
// A block per character ends in the rest of its copies' line and its
// writing lines, all empty; a words or lines block has no line all empty.
inline void ExpectSoundPages(const SheetLayout& layout) {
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
            if (SheetModeOf(layout.options.mode).ByCharacter()) {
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

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// Runs a program; returns its exit code (-1 when it did not finish) with its output.
inline int RunTool(const QString& program, const QStringList& args, QString* out = nullptr, QString* err = nullptr,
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

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The words of a PDF as pdftotext -bbox finds them, page by page, with their
// boxes in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};
inline std::vector<std::vector<PdfWord>> PdfWords(const fs::path& pdf) {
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

inline std::string Where(const QRectF& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") to (" + std::to_string(r.right()) +
           ", " + std::to_string(r.bottom()) + ")";
}

// Every reading over a model or a copy is a word of its own in the PDF, with
// its tone marks (the letters drawn are not the text), inside its square's
// width and in its 四线三格, in one size across its block; every stroke name
// is a word under its step, no wider than it and at least 9 pt (a Chinese
// character is an em wide). Returns the readings found.
inline int ExpectWordsInTheirSquares(const SheetLayout& layout, const fs::path& pdf) {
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

inline const QString kQuietNight = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");

// The texts of units, each checked to be its cells' characters.
inline QStringList UnitTexts(const std::vector<SheetUnit>& units) {
    QStringList said;
    for (const SheetUnit& unit : units) {
        QString cells;
        for (const SheetRow& cell : unit.cells) cells += cell.character;
        EXPECT_EQ(cells, unit.text);
        said << unit.text;
    }
    return said;
}

}  // namespace sheettest
