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

#include "Sheet.h"
#include "SheetExport.h"
#include "stroke/DataSet.h"
#include "SheetOptionTable.h"
#include "SheetOptions.h"
#include "SheetReadings.h"
#include "SheetSource.h"
#include "Startup.h"
#include "TestFolder.h"
#include "StrokePictureView.h"
#include "SheetFixture.h"
#include "WindowFixture.h"

using namespace sheettest;

namespace {

// Lets a sheet that a press of 导出字帖… started be written: the button
// writes it on a thread of its own.
void FinishExport(QPushButton* button) {
    auto* exporter = qobject_cast<SheetExportButton*>(button);
    ASSERT_NE(exporter, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exporter->Exporting(); }, 120'000));
}

}  // namespace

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

// The button gone while its sheet is written (the window closing): the
// writing stops at its next page and the button waits for it; what is left
// is the whole sheet or nothing, never a part or a temporary file, and the
// end of the writing is said to nobody.
TEST_F(SheetButtonTest, GoneWhileWritingStopsAndWaits) {
    answer = Q(dir.path() / "long.pdf");
    request->text = QStringLiteral("中国").repeated(600);
    button->click();
    ASSERT_TRUE(button->Exporting());
    delete button;
    button = nullptr;
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), fs::path("long.pdf"));
        const std::string pdf = ReadAll(entry.path());
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        EXPECT_NE(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0), std::string::npos);
    }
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
// on Linux, APPDATA on Windows), read as at start-up.
class SheetWindowTest : public uitest::WindowTest {
protected:
    SheetWindowTest() : oldConfig(qgetenv(kConfigVariable)) {
        qputenv(kConfigVariable, Q(configDir).toLocal8Bit());
        NewForm(settings::LoadProgramSettings());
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
    settings::Settings settings(stroke::SettingsFile::ProgramFile());
    EXPECT_EQ(settings.Path(), settingsFile);
    EXPECT_TRUE(fs::is_regular_file(settingsFile));
    EXPECT_EQ(settings.Sheet().grid, SheetGrid::Mi);
    EXPECT_EQ(settings.File().Groups(), std::vector<std::string>{"Sheet"});
    EXPECT_TRUE(settings.TakeWarnings().empty());
}

#ifndef _WIN32
// A FIFO in the settings file's place does not hold up 导出字帖…: the dialog
// opens with the defaults, the FIFO stays as it was, a warning says so.
TEST_F(SheetWindowTest, SettingsFifoDoesNotFreezeTheWindow) {
    QStringList warnings;
    static QStringList* caught = nullptr;
    caught = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.startsWith(QStringLiteral("velkorin: "))) caught->append(m);  // not the platform's own notes
    });
    fs::create_directories(settingsFile.parent_path());
    ASSERT_EQ(::mkfifo(settingsFile.c_str(), 0600), 0);
    // A read that waited for the FIFO's other end would never come back: the
    // test would end at its timeout.
    NewForm(settings::LoadProgramSettings());  // a start with the FIFO there
    LoadSmallTable();
    form->ComboBox1->setEditText(QStringLiteral("中国"));
    form->Button_SearchClick();
    uitest::FinishQuery(form.get());
    int copies = -1;
    QTimer::singleShot(0, [&] {
        auto* options = qobject_cast<SheetOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        copies = options->copies->value();
        QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });  // the save dialog: cancelled
        options->pdfButton->click();
    });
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

// The dialog hands back every option of the table as it was given, each
// changed from its default: a box for each, read back through the table.
TEST(SheetOptionsTest, DialogHandsBackEveryOptionAsGiven) {
    const ShippedData data;
    const SheetSource source = data.Source(QStringLiteral("中国"));
    SheetOptions given;
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        const int byDefault = SheetOptionDefault(option);
        switch (option.kind) {
        case SheetOptionSpec::Kind::Named:
            SetSheetOption(given, option, option.names.back().value == byDefault ? option.names.front().value
                                                                                 : option.names.back().value);
            break;
        case SheetOptionSpec::Kind::Number:
            SetSheetOption(given, option, byDefault == option.max ? option.min : option.max);
            break;
        case SheetOptionSpec::Kind::Switch:
            SetSheetOption(given, option, byDefault == 0 ? 1 : 0);
            break;
        case SheetOptionSpec::Kind::Text:
            SetSheetOption(given, option, 0, "第一课");
            break;
        case SheetOptionSpec::Kind::Readings:
            break;  // the readings editor's own tests
        }
    }
    given.pinyin = true;  // the switches' defaults are off, but for those on by default
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (option.get && option.kind != SheetOptionSpec::Kind::Text) {
            EXPECT_NE(option.get(given), option.get(SheetOptions{})) << option.key;
        }
    }
    const SheetOptionsDialog dialog(source, given);
    EXPECT_EQ(dialog.Options(), given);
}

TEST(SheetOptionsTest, DialogShowsTheSheetAndHandsBackTheChoice) {
    const stroke::StrokeTable table = SmallTable();
    const stroke::StrokePictures pictures = ZhongGuoPictures();
    const SheetSource source{QStringLiteral("中国中"), &table, &pictures};
    TempDir dir;
    const auto settings = std::make_shared<settings::Settings>(dir.path() / "settings.ini");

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
    EXPECT_EQ(settings->Sheet().copies, 7);
    EXPECT_EQ(request->options.writingLines, 2);
    EXPECT_EQ(settings->Sheet().writingLines, 2);
    EXPECT_EQ(settings->Sheet().mode, SheetMode::Lines);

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
