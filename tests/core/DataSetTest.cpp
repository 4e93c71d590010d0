// The data set's shapes: the shipped shapes.dat gives the characters that have
// a row but no picture as many medians as their rows have strokes, and a data
// set without shapes.dat still has its table and pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "TestFolder.h"
#include "stroke/DataSet.h"
#include "stroke/StrokeRows.h"
#include "stroke/Utf.h"

namespace {

const std::filesystem::path kShippedData = VELKORIN_DATA_DIR;

int RowStrokes(const stroke::StrokeTable& table, std::u16string_view character) {
    int strokes = 0;
    stroke::MakeStrokeRowRecords(table, character,
                                 [&](const stroke::StrokeRow& row) { strokes = row.StrokeCount(); });
    return strokes;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataSetShapes, ShippedShapesGiveEachRowItsStrokes) {
    stroke::DataSet data(kShippedData);
    data.LoadTable();
    ASSERT_NE(data.Pictures(), nullptr) << data.PicturesError();
    ASSERT_NE(data.Shapes(), nullptr) << data.ShapesError();
    EXPECT_GT(data.Shapes()->Count(), 1000u);

    // Characters of the 通用规范汉字表 without a picture, counted by hand from
    // their components: side by side, one above the other, around, repeated,
    // decomposed as their traditional form (𬘓 紃), and a picture withheld
    // for its order whose medians are kept (哌).
    const struct {
        std::u16string_view character;
        int strokes;
    } cases[] = {
        {u"玕", 7},  {u"抔", 7},  {u"芼", 7},  {u"辿", 6},  {u"瘆", 13}, {u"匜", 5},
        {u"骉", 9},  {u"燚", 16}, {u"闿", 9},  {u"𬘓", 6},  {u"哌", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(stroke::ToUtf8(c.character));
        const char32_t character = stroke::CodePointAt(c.character);
        EXPECT_EQ(data.Pictures()->Find(character), nullptr) << "has a picture: no longer a case for the shapes";
        const auto* shape = data.Shapes()->Find(character);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(static_cast<int>(shape->medians.size()), c.strokes);
        EXPECT_EQ(shape->strokes.size(), shape->medians.size());
        for (const auto& median : shape->medians) {
            ASSERT_FALSE(median.empty());
            for (const auto& p : median) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 1024) << p.x << ", " << p.y;
            }
        }
        EXPECT_EQ(RowStrokes(data.Table(), c.character), c.strokes);
    }
}

TEST(DataSetShapes, WithoutShapesFileThePicturesStillLoad) {
    const testsupport::TempDir dir;
    dir.Write("BH.dat", Bytes(kShippedData / "BH.dat"));
    dir.Write("strokes.dat", Bytes(kShippedData / "strokes.dat"));
    stroke::DataSet data(dir.path());
    data.LoadTable(dir.path() / "BH.dat");
    EXPECT_GT(data.Table().Count(), 0u);
    EXPECT_NE(data.Pictures(), nullptr) << data.PicturesError();
    EXPECT_EQ(data.Shapes(), nullptr);
    EXPECT_NE(data.ShapesError().find("shapes.dat"), std::string::npos) << data.ShapesError();
}

// A shapes.dat that cannot be read leaves the recogniser without the
// characters it alone gives: the recogniser is refused with the file's
// reason, as for the pictures, never built short in silence.
TEST(DataSetShapes, DamagedShapesFileRefusesTheRecogniser) {
    const std::string shapes = Bytes(kShippedData / "shapes.dat");
    std::string wrongSum = shapes;
    wrongSum[wrongSum.size() / 2] ^= 0x55;
    const struct {
        const char* name;
        std::string bytes;  // written as shapes.dat
        bool folder;
        std::string reason;
    } cases[] = {
        {"missing", "", false, "Cannot open file"},
        {"empty", "", false, "is empty"},
        {"not a picture file", "shapes", false, "is not a picture file"},
        {"cut short", shapes.substr(0, shapes.size() - 7), false, "its checksum does not match"},
        {"a byte changed", wrongSum, false, "its checksum does not match"},
        {"a folder", "", true, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir dir;
        dir.Write("strokes.dat", Bytes(kShippedData / "strokes.dat"));
        if (c.folder) {
            std::filesystem::create_directory(dir.path() / "shapes.dat");
        } else if (c.reason != "Cannot open file") {
            dir.Write("shapes.dat", c.bytes);
        }
        stroke::DataSet data(dir.path());
        EXPECT_NE(data.Pictures(), nullptr) << data.PicturesError();
        EXPECT_EQ(data.Handwriting(), nullptr);
        const std::string error = data.HandwritingError();
        EXPECT_NE(error.find((dir.path() / "shapes.dat").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
