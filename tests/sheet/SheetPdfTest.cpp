// The PDF of a sheet and its file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#if !defined(_WIN32)
// File size limits and a tiny tmpfs: the write failures of a POSIX system.
#include <sys/mount.h>
#include <sys/resource.h>
#endif

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "SheetFixture.h"

using namespace sheettest;

// Turns layouts into PDFs, saves them, and checks both the bytes on disk and what outside tools
// read back from them. The first tests lead from rows or a source through a layout to a file for
// qpdf, pdffonts or pdftotext; where a tool is missing, its checks are left out. The fixture's
// tests then save plain bytes, mostly under conditions that make the write fail, and look at what
// remains in the folder. The last test stops a save between pages through its callback, then lets
// one run to the end.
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
        // qpdf exits with 0 only if it found neither errors nor warnings, so a warning fails the
        // test too.
        EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), Q(file)}, &out), 0) << out.toStdString();
    } else {
        std::cout << "qpdf is not installed: PDF structure not checked\n";
    }
    // The skip returns from the test, so checks that need no pdffonts have to stand above it.
    if (!HaveTool("pdffonts")) GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
    QString fonts;
    ASSERT_EQ(RunTool(QStringLiteral("pdffonts"), {Q(file)}, &fonts), 0);
    // pdffonts prints column names and a row of dashes first; what follows is one line per font.
    // An empty list is refused below, since the loop would then pass without checking anything.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    // The pattern is tied to the line's end because names and types can hold spaces. "yes yes no
    // 12 0" matches with the first yes as emb; "no yes yes 12 0" does not, as only one flag
    // follows a yes.
    for (const QString& line : lines) {
        // name type encoding emb sub uni object ID: every font embedded
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << fonts.toStdString();
    }
}

TEST(SheetPdfTest, ReadingsAndStrokeNamesStayInTheirSquares) {
    const stroke::FactsFile facts = stroke::FactsFile::Load(VELKORIN_SHIPPED_FACTS);
    auto rows = MakeSheetRows(SmallTable(), QStringLiteral("中国"));
    // The facts are written into the rows themselves, so this has to come before the layout is
    // made from them.
    AddSheetFacts(rows, facts);
    EXPECT_EQ(rows[0].reading, QStringLiteral("zhōng"));
    EXPECT_EQ(rows[0].strokeNames, (QStringList{QStringLiteral("竖"), QStringLiteral("横折"), QStringLiteral("横"), QStringLiteral("竖")}));
    SheetOptions plain;
    plain.strokeNames = true;
    // The rows carry readings by now, yet a layout whose options do not ask for pinyin must leave
    // them out of its squares.
    EXPECT_TRUE(LayOutSheet(QStringLiteral("中国"), rows, ZhongGuoPictures(), plain).pages.at(0).blocks.at(0).squares.at(0).reading.isEmpty());
    if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

    // The long syllables (chuáng, shuāng, zhuàng) in every size of square,
    // upright and on its side, over the model and every copy, in both kinds of sheet.
    const ShippedData data;
    const QString text = QStringLiteral("床前明月光霜壮窗双");
    // The change is applied last, so a case can override the shared values, as "lines, small" does
    // with its copies.
    const auto opts = [](auto change) {
        SheetOptions options;
        options.pinyin = true;
        options.strokeNames = true;
        options.copies = 10;
        change(options);
        return options;
    };
    // The copies here repeat the number in the options for the expected count. A case that changes
    // options.copies must give the same number as its third field.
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
        // Each case overwrites the same file, so it has to be read before the next round.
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
    for (const SheetModeSpec& spec : kSheetModes) {
        const SheetMode mode = spec.mode;  // every mode of the table, a new one too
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
                // The expected count is taken from the layout, because the number of squares with
                // a reading changes with mode, paper and orientation.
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
                // What follows looks at steps and rows of a single character's block, which only
                // this mode is tested for; the other modes go on to their next combination.
                if (mode != SheetMode::Characters) continue;

                // 山: its steps named, then its model and copies, the rest of their row and two empty rows.
                const SheetBlock& shan = layout.pages.at(0).blocks.at(0);
                // The squares in a row depend on the page, so the size is given in rows: one for
                // the model and copies, two for writingLines.
                const auto perLine = static_cast<std::size_t>(layout.squaresPerLine);
                ASSERT_EQ(shan.squares.size(), 3 * perLine);
                for (std::size_t i = 4; i < shan.squares.size(); ++i) EXPECT_EQ(shan.squares[i].kind, SquareKind::Empty);
                ASSERT_EQ(shan.steps.size(), 3u);
                EXPECT_EQ(shan.steps[1].name, QStringLiteral("竖折"));
                EXPECT_EQ(SheetStrokeCountText(shan), QStringLiteral("3 画"));
                // The options are built anew in each round, so switching the steps off does not
                // reach the next combination.
                options.steps = false;
                const SheetLayout plain = LayOutSheet(data.Source(text), text, options);
                EXPECT_EQ(SheetStrokeCountText(plain.pages.at(0).blocks.at(0)), QStringLiteral("共 3 画"));
                // This replaces the PDF with steps, and the next run refills the text, so the
                // checks on the first PDF must be done by now.
                SaveSheetFile(SheetPdf(plain, data.pictures), Q(pdf));
                ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {Q(pdf), QStringLiteral("-")}, &said), 0);
                EXPECT_TRUE(said.contains(QStringLiteral("共3画"))) << said.toStdString();  // pdftotext runs them together
                EXPECT_FALSE(said.contains(QStringLiteral("图示"))) << said.toStdString();
            }
        }
    }
}

// Common ground for the save tests. GoogleTest builds a new fixture for each test, so each starts
// with a folder of its own.
class SheetSaveTest : public ::testing::Test {
protected:
    TempDir dir;
    // The 200,009 bytes are well over the 64 KiB that the two full-disk tests allow, so those
    // writes cannot fit.
    const QByteArray sheet = QByteArray("%PDF-1.4\n") + QByteArray(200000, 'x');
    const std::string earlier = "the sheet of last week";

    fs::path Earlier() const {
        const fs::path file = dir.path() / u8"字帖.pdf";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << earlier;
        return file;
    }
    // The folder holds exactly these names: no temporary file is left behind.
    void ExpectOnly(const fs::path& folder, std::vector<std::string> names) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(U8(entry.path().filename()));
        // A directory is listed in no set order, so both lists are sorted before they are
        // compared.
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
        // Reached only if nothing was thrown. ADD_FAILURE is used because the fatal macros cannot
        // stand in a function that returns a value; the empty message then fails the callers' text
        // checks as well.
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
    // Saving must not create the missing folder on its own.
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
    // A save that renamed a finished file over the path would turn the link into a plain file, so
    // the link itself is checked besides the device.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "full.pdf"));
}

#if !defined(_WIN32)
TEST_F(SheetSaveTest, FullDiskKeepsTheEarlierFile) {
    // A file size limit fails writes beyond it as a full disk does.
    const fs::path file = Earlier();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write beyond the limit also raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that SaveSheetFile can report.
    const auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = FailedSave(file);
    // Limit and signal hold for the whole process, so they are put back before the checks,
    // whatever those find.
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
    // Made only after the mount succeeded, so a skipped test unmounts nothing. As a local it runs
    // before the fixture's folder is destroyed, when the mount must be gone.
    struct Unmount {
        fs::path at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{mountPoint};
    const fs::path file = mountPoint / u8"字帖.pdf";
    // Written here because Earlier() puts its file in the fixture's folder, outside the small file
    // system.
    std::ofstream(file, std::ios::binary) << earlier;
    const std::string message = FailedSave(file);
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(file), earlier);
    ExpectOnly(mountPoint, {"字帖.pdf"});
}
#endif

TEST(SheetSavePdfTest, StoppedWritingLeavesTheEarlierFile) {
    const auto pictures = ZhongGuoPictures();
    SheetOptions options;
    // Unmerged, the 40 equal characters keep a row each and fill several pages; merged, they would
    // be a single row.
    options.merge = false;
    const SheetLayout layout = LayOutSheet(QStringLiteral("中"), MakeSheetRows(SmallTable(), QString(40, QChar(u'中'))), pictures, options);
    // Stopping after the second page proves something only if more pages were still to come.
    ASSERT_GT(layout.pages.size(), 3u);
    TempDir dir;
    const fs::path file = dir.path() / u8"字帖.pdf";
    std::ofstream(file, std::ios::binary) << "earlier";
    std::vector<int> seen;
    // The callback gets the number of pages so far and returns whether to go on: 1 < 2 continues,
    // 2 < 2 stops, so it is called with 1 and 2 and not again.
    EXPECT_FALSE(SaveSheetPdf(layout, pictures, Q(file), [&](int pages) {
        seen.push_back(pages);
        return pages < 2;
    }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ReadAll(file), "earlier");
    // One entry means the earlier file is alone, with no half-written one beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // The same path still takes a full save after the stopped one, here without a callback.
    EXPECT_TRUE(SaveSheetPdf(layout, pictures, Q(file)));
    EXPECT_EQ(ReadAll(file).substr(0, 5), "%PDF-");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
