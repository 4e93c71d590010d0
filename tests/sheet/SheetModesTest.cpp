// The modes' table: names, labels and the help and options made from it.
#include <gtest/gtest.h>

#include <set>

#include "SheetFixture.h"
#include "SheetOptionTable.h"

using namespace sheettest;

TEST(SheetModesTest, EachModeOnceByNameLabelAndValue) {
    std::set<std::string_view> names, labels;
    std::set<int> values;
    for (const SheetModeSpec& spec : kSheetModes) {
        EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
        EXPECT_TRUE(labels.insert(spec.label).second) << spec.label;
        EXPECT_TRUE(values.insert(static_cast<int>(spec.mode)).second) << spec.name;
        EXPECT_EQ(&SheetModeOf(spec.mode), &spec);
        // The options' table offers the same name and label for it.
        const SheetOptionName* named = SheetOptionNameOf(SheetOption("mode"), static_cast<int>(spec.mode));
        ASSERT_NE(named, nullptr) << spec.name;
        EXPECT_EQ(named->name, spec.name);
        EXPECT_EQ(named->label, spec.label);
    }
    EXPECT_EQ(SheetOption("mode").names.size(), std::size(kSheetModes));
    // The default options' mode is the first; a value that names none is it too.
    EXPECT_EQ(SheetOptions{}.mode, kSheetModes[0].mode);
    EXPECT_EQ(&SheetModeOf(static_cast<SheetMode>(99)), &kSheetModes[0]);
    EXPECT_TRUE(SheetModeOf(SheetMode::Characters).ByCharacter());
    // --help names each mode and its label in the table's order, the first the default.
    const std::string help = SheetModesHelp();
    std::size_t at = 0;
    for (const SheetModeSpec& spec : kSheetModes) {
        const std::string said = std::string(spec.name) + " " + std::string(spec.label);
        const std::size_t found = help.find(said, at);
        ASSERT_NE(found, std::string::npos) << said << " in " << help;
        at = found + said.size();
        EXPECT_EQ(help.compare(at, 10, " (default)") == 0, &spec == &kSheetModes[0]) << help;
    }
    EXPECT_EQ(SheetModeLabel(SheetMode::Lines), QStringLiteral("句子"));
    SheetMode mode{};
    EXPECT_TRUE(SheetModeFromName(QStringLiteral("words"), &mode));
    EXPECT_EQ(mode, SheetMode::Words);
    EXPECT_FALSE(SheetModeFromName(QStringLiteral("Words"), &mode));
}

// Every mode lays out a text: a block per character with its caption, the
// others the text in order without one.
TEST(SheetModesTest, EveryModeLaysOutTheText) {
    const ShippedData data;
    for (const SheetModeSpec& spec : kSheetModes) {
        SCOPED_TRACE(std::string(spec.name));
        SheetOptions options;
        options.mode = spec.mode;
        options.pinyin = true;
        const SheetLayout layout = LayOutSheet(data.Source(kQuietNight), kQuietNight, options);
        ExpectSoundPages(layout);
        ASSERT_FALSE(layout.pages.at(0).blocks.empty());
        EXPECT_EQ(layout.pages[0].blocks[0].caption.isEmpty(), !spec.ByCharacter());
        QString written;
        for (const SheetPage& page : layout.pages) {
            for (const SheetBlock& block : page.blocks) written += block.character;
        }
        EXPECT_TRUE(written.startsWith(QStringLiteral("床前明月"))) << written.toStdString();
    }
}
