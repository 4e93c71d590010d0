// Practice sheets: rows, layout, the PDF, saving it, the export button and
// velkorin --sheet.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QDateTime>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <map>
#include <string>

#include "PracticeSheet.h"
#include "SheetExport.h"
#include "TestFolder.h"
#include "StrokePictureView.h"
#include "WindowFixture.h"

namespace {

namespace fs = std::filesystem;
namespace g = sheetgeometry;
using testsupport::TempDir;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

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

// Every block lies inside the page's writing area, below the last one, and its
// squares are whole lines of touching squares under its caption.
void ExpectSoundPages(const SheetLayout& layout) {
    const double top = g::kMarginTop + g::kTitleHeight;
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
            ASSERT_EQ(block.squares.size() % g::kSquaresPerLine, 0u);
            for (const SheetSquare& square : block.squares) {
                EXPECT_TRUE(block.rect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(square.rect));
                EXPECT_GE(square.rect.top(), block.caption.bottom() - 1e-6);
                EXPECT_NEAR(square.rect.width(), square.rect.height(), 1e-9);
            }
            for (std::size_t i = 1; i < block.squares.size(); ++i) {
                if (i % g::kSquaresPerLine == 0) continue;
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

}  // namespace

TEST(SheetRows, RowTextGivesCharacterAndStrokeCount) {
    const QString gap(14, QLatin1Char(' '));
    struct Case {
        QString row;
        QString character;
        int strokes;
    } cases[] = {
        {QStringLiteral("中") + gap + QStringLiteral("丨乛一丨 "), QStringLiteral("中"), 4},
        {QStringLiteral("一") + gap + QStringLiteral("一 "), QStringLiteral("一"), 1},  // the character is no stroke
        {QStringLiteral("𠀀") + gap + QStringLiteral("未收录"), QStringLiteral("𠀀"), 0},
        {QStringLiteral(">") + gap + QStringLiteral("<--/乛--"), QStringLiteral(">"), 1},
        {QString(), QString(), 0},
    };
    for (const Case& c : cases) {
        const SheetRow row = SheetRowFromText(c.row);
        EXPECT_EQ(row.text, c.row);
        EXPECT_EQ(row.character, c.character) << c.row.toStdString();
        EXPECT_EQ(row.strokeCount, c.strokes) << c.row.toStdString();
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

    // 中: model, 4 steps, then the 5 squares left on the line: 3 to trace, 2 empty.
    EXPECT_EQ(blocks[0].character, QStringLiteral("中"));
    EXPECT_EQ(blocks[0].rowText, rows[0].text);
    EXPECT_EQ(blocks[0].strokeCount, 4);
    EXPECT_TRUE(blocks[0].hasPicture);
    EXPECT_EQ(Kinds(blocks[0]), Repeat(Repeat(Repeat({SquareKind::Model}, SquareKind::Step, 4), SquareKind::Trace, 3),
                                       SquareKind::Empty, 2));
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(blocks[0].squares[static_cast<std::size_t>(s)].strokes, s);

    // 国: model and 8 steps leave one square, too few to practise: one more line.
    EXPECT_EQ(blocks[1].squares.size(), 2u * g::kSquaresPerLine);
    EXPECT_EQ(Kinds(blocks[1]), Repeat(Repeat(Repeat({SquareKind::Model}, SquareKind::Step, 8), SquareKind::Trace, 6),
                                       SquareKind::Empty, 5));
    EXPECT_EQ(blocks[1].squares[8].strokes, 8);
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
        EXPECT_EQ(Kinds(block), Repeat({SquareKind::Model}, SquareKind::Empty, g::kSquaresPerLine - 1));
    }
    EXPECT_EQ(layout.pages[0].blocks[1].rowText, uitest::Row(QStringLiteral("〇"), QStringLiteral("乛 ")));
}

TEST(SheetLayoutTest, NoRowsGiveOnePageWithTheTitle) {
    const SheetLayout layout = LayOutSheet(QStringLiteral(" "), {}, {});
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_TRUE(layout.pages[0].blocks.empty());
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

    const SheetLayout layout = LayOutSheet(text, rows, pictures);
    ASSERT_GT(layout.pages.size(), 10u);
    ExpectSoundPages(layout);
    std::size_t next = 0;  // every row once, in order
    for (const SheetPage& page : layout.pages) {
        EXPECT_FALSE(page.blocks.empty());
        for (const SheetBlock& block : page.blocks) {
            ASSERT_LT(next, rows.size());
            EXPECT_EQ(block.rowText, rows[next++].text);
            if (block.character == QStringLiteral("龘")) {
                EXPECT_EQ(block.squares.size(), 6u * g::kSquaresPerLine);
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

TEST(SheetLayoutTest, StrokesBeyondAPageAreCutNotSplit) {
    stroke::StrokePictures pictures;
    pictures.Add(U'中', BarPicture(400));
    stroke::StrokeTable table;
    table.LoadText(std::u16string(400, u'1') + u" 中");
    const auto rows = MakeSheetRows(table, QStringLiteral("中中"));
    const SheetLayout layout = LayOutSheet(QStringLiteral("中中"), rows, pictures);
    ASSERT_EQ(layout.pages.size(), 2u);
    ExpectSoundPages(layout);
    const SheetBlock& block = layout.pages[0].blocks.at(0);
    EXPECT_EQ(block.squares.back().kind, SquareKind::Step);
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

class SheetSaveTest : public ::testing::Test {
protected:
    TempDir dir;
    const QByteArray sheet = QByteArray("%PDF-1.4\n") + QByteArray(200000, 'x');
    const std::string earlier = "the sheet of last week";

    fs::path Earlier() const {
        const fs::path file = dir.path() / "字帖.pdf";
        std::ofstream(file, std::ios::binary) << earlier;
        return file;
    }
    // The folder holds exactly these names: no temporary file is left behind.
    void ExpectOnly(const fs::path& folder, std::vector<std::string> names) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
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
            EXPECT_NE(std::string(e.what()).find(fs::absolute(file).string()), std::string::npos) << e.what();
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
    const std::string message = FailedSave(dir.path() / "no-such-folder" / "字帖.pdf");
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
    const fs::path file = mountPoint / "字帖.pdf";
    std::ofstream(file, std::ios::binary) << earlier;
    const std::string message = FailedSave(file);
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(file), earlier);
    ExpectOnly(mountPoint, {"字帖.pdf"});
}

class SheetButtonTest : public ::testing::Test {
protected:
    SheetButtonTest() {
        button = MakeSheetExportButton(&parent, {[this] { return source; },
                                                 [this](QWidget*, const QString& suggested) {
                                                     suggestions << suggested;
                                                     return answer;
                                                 },
                                                 [this](const QString& message) { errors << message; }});
        source = {QStringLiteral("中国"), MakeSheetRows(table, QStringLiteral("中国")), &pictures};
    }
    TempDir dir;
    QWidget parent;
    QPushButton* button = nullptr;
    stroke::StrokeTable table = SmallTable();
    stroke::StrokePictures pictures = ZhongGuoPictures();
    SheetSource source;
    QString answer;
    QStringList suggestions;
    QStringList errors;
};

TEST_F(SheetButtonTest, WritesTheSheetWhereTheUserSays) {
    EXPECT_EQ(button->text(), QStringLiteral("导出字帖…"));
    EXPECT_EQ(button->objectName(), QStringLiteral("Button_Sheet"));
    answer = Q(dir.path() / "第一课.pdf");
    button->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(suggestions[0], DefaultSheetPath());
    EXPECT_TRUE(DefaultSheetPath().endsWith(QStringLiteral("/字帖.pdf")));
    EXPECT_EQ(ReadAll(dir.path() / "第一课.pdf").substr(0, 5), "%PDF-");

    answer.clear();  // cancelled: nothing is written, the last file is suggested
    button->click();
    ASSERT_EQ(suggestions.size(), 2);
    EXPECT_EQ(suggestions[1], Q(dir.path() / "第一课.pdf"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SheetButtonTest, FailureIsReportedWithPathAndReason) {
    answer = Q(dir.path() / "gone" / "字帖.pdf");
    button->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(answer)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("No such file or directory"))) << errors[0].toStdString();
}

TEST_F(SheetButtonTest, NothingQueriedAsksForNoFile) {
    source.rows.clear();
    button->click();
    EXPECT_TRUE(suggestions.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("没有可导出的汉字：请先查询。"));
}

class SheetCommandTest : public ::testing::Test {
protected:
    SheetCommandTest() {
        dir.Write("BH.dat", uitest::SmallTable());
        fs::create_symlink(VELKORIN_SHIPPED_PICTURES, dir.path() / "strokes.dat");
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // no platform and no display: still writes
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    int Sheet(const QStringList& args) {
        return RunTool(QStringLiteral(VELKORIN_PROGRAM), QStringList{QStringLiteral("--sheet")} + args, &out, &err, env,
                   Q(dir.path()));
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

TEST_F(SheetCommandTest, DamagedPictureFileFails) {
    fs::remove(dir.path() / "strokes.dat");
    dir.Write("strokes.dat", "not a picture file");
    EXPECT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("中")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("velkorin: ")) && err.contains(QStringLiteral("strokes.dat")))
        << err.toStdString();
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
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
    if (fs::exists(fs::path(VELKORIN_DATA_DIR) / "BH.dat")) GTEST_SKIP() << "an installed table would be found";
    EXPECT_EQ(Sheet({QStringLiteral("out.pdf"), QStringLiteral("中国")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("BH.dat"))) << err.toStdString();
    EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
}

class SheetWindowTest : public uitest::WindowTest {};

TEST_F(SheetWindowTest, ExportFromTheStrokePictureTab) {
    form->TabSheet3->SetPictureLoader(ZhongGuoPictures);
    LoadSmallTable();
    ASSERT_NE(form->Button_Sheet, nullptr);
    EXPECT_EQ(form->Button_Sheet->text(), QStringLiteral("导出字帖…"));
    EXPECT_TRUE(form->TabSheet3->isAncestorOf(form->Button_Sheet));

    form->Button_SearchClick();
    form->ComboBox1->setEditText(QStringLiteral("龘"));  // an edit after the query changes nothing
    form->PageControl1->setCurrentWidget(form->TabSheet3);

    // The standard save dialog: it starts at 字帖.pdf; the user names another file.
    const fs::path file = dir.path() / "第一课";
    QString suggested;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        suggested = dialog->selectedFiles().value(0);
        dialog->selectFile(Q(file));
        static_cast<QDialog*>(dialog)->accept();  // as the 保存 button does
    });
    form->Button_Sheet->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(suggested, DefaultSheetPath());
    const fs::path written = dir.path() / "第一课.pdf";  // the dialog adds the suffix
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(ReadAll(written).substr(0, 5), "%PDF-");
    if (HaveTool("pdftotext")) {
        QString text;
        ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(written), QStringLiteral("-")}, &text), 0);
        EXPECT_TRUE(text.contains(QStringLiteral("丨乛一丨"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("丨乛一一丨一丶一"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("龘"))) << text.toStdString();
    }
}

// The save dialog keeps no settings of its own (QtProject.conf), even when cancelled.
TEST_F(SheetWindowTest, SaveDialogWritesNoSettings) {
    const QString conf = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    const QFileInfo before(conf);
    const QDateTime changed = before.exists() ? before.lastModified() : QDateTime();
    for (const bool accept : {false, true}) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (accept) dialog->selectFile(Q(dir.path() / "x.pdf"));
            accept ? static_cast<QDialog*>(dialog)->accept() : dialog->reject();
        });
        AskSheetFileName(form.get(), Q(dir.path() / "字帖.pdf"));
    }
    const QFileInfo after(conf);
    EXPECT_EQ(after.exists(), before.exists()) << conf.toStdString();
    if (after.exists()) {
        EXPECT_EQ(after.lastModified(), changed) << conf.toStdString();
    }
    // Other settings still go where they belong.
    EXPECT_EQ(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(), conf);
}

TEST_F(SheetWindowTest, ExportBeforeAnyQueryAsksToQuery) {
    LoadSmallTable();
    form->Button_Sheet->click();
    EXPECT_EQ(errors, QStringList{QStringLiteral("没有可导出的汉字：请先查询。")});
}
