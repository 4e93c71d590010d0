/*
 * Holds the sheet's options as one constexpr table, with the functions that look up its rows and
 * read or write the SheetOptions fields behind them. Rows with an int-like field carry a getter
 * and a setter, so SetSheetOption can check and store their values by kind alone; the title and
 * the readings have neither and are written there directly. Bounded runs a whole SheetOptions
 * through that same routine. The name and label functions near the end find their row by its key
 * and translate between enum values and text.
 */
#include "SheetOptionTable.h"

#include <QString>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "SheetModes.h"
#include "SheetOptionValues.h"

namespace {

using Kind = SheetOptionSpec::Kind;

template <typename T>
constexpr SheetOptionName N(T value, std::string_view name, std::string_view label) {
    return {static_cast<int>(value), name, label};
}

// The modes' names, as their table (SheetModes.h) declares them.
constexpr auto kModes = [] {
    // The length comes from kSheetModes, so a new mode row needs no second entry here.
    std::array<SheetOptionName, std::size(kSheetModes)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = {static_cast<int>(kSheetModes[i].mode), kSheetModes[i].name, kSheetModes[i].label};
    }
    return names;
}();
constexpr SheetOptionName kGrids[] = {N(SheetGrid::Tian, "tian", "田字格"), N(SheetGrid::Mi, "mi", "米字格"),
                                      N(SheetGrid::Fang, "fang", "方格"), N(SheetGrid::Huigong, "huigong", "回宫格")};
constexpr SheetOptionName kColors[] = {N(SheetColor::Red, "red", "红"), N(SheetColor::Green, "green", "绿"),
                                       N(SheetColor::Black, "black", "黑"), N(SheetColor::Grey, "grey", "灰")};
constexpr SheetOptionName kSizes[] = {N(SheetSize::Small, "small", "小"), N(SheetSize::Medium, "medium", "中"),
                                      N(SheetSize::Large, "large", "大")};
constexpr SheetOptionName kPapers[] = {N(SheetPaper::A4, "a4", "A4"), N(SheetPaper::Letter, "letter", "Letter")};

// A row's field of SheetOptions, as the int the table hands around.
#define SHEET_FIELD(field, type)                                                  \
    [](const SheetOptions& o) { return static_cast<int>(o.field); },              \
    [](SheetOptions& o, int value) { o.field = static_cast<type>(value); }

using Get = int (*)(const SheetOptions&);
using Set = void (*)(SheetOptions&, int);

// Base of the other builders. Members not passed keep their initial values from SheetOptionSpec,
// and a null get marks a row with no int field behind it, which Bounded and SheetOptionDefault
// test for.
constexpr SheetOptionSpec Row(Kind kind, std::string_view key, std::string_view option, std::string_view argument,
                              std::string_view help, std::string_view label, Get get = nullptr, Set set = nullptr) {
    SheetOptionSpec spec;
    spec.kind = kind;
    spec.key = key;
    spec.option = option;
    spec.argument = argument;
    spec.help = help;
    spec.label = label;
    spec.get = get;
    spec.set = set;
    return spec;
}

// names is only a view, so the array passed must outlive the table, as the namespace-level arrays
// above do. get and set have no default here, because SetSheetOption calls set for this kind
// without testing it.
constexpr SheetOptionSpec Named(std::string_view key, std::string_view option, std::string_view argument,
                                std::string_view help, std::string_view label, std::span<const SheetOptionName> names,
                                Get get, Set set) {
    SheetOptionSpec spec = Row(Kind::Named, key, option, argument, help, label, get, set);
    spec.names = names;
    return spec;
}

// min must not be above max, because SetSheetOption hands both to std::clamp, which requires that
// order.
constexpr SheetOptionSpec Number(std::string_view key, std::string_view option, std::string_view argument,
                                 std::string_view help, std::string_view label, std::string_view unit, int min, int max,
                                 Get get, Set set) {
    SheetOptionSpec spec = Row(Kind::Number, key, option, argument, help, label, get, set);
    spec.unit = unit;
    spec.min = min;
    spec.max = max;
    return spec;
}

// switchTo is what the option sets, not the field's default: --no-merge passes false, while merge
// itself starts as true.
constexpr SheetOptionSpec Switch(std::string_view key, std::string_view option, bool switchTo, std::string_view help,
                                 std::string_view label, Get get, Set set) {
    SheetOptionSpec spec = Row(Kind::Switch, key, option, {}, help, label, get, set);
    spec.switchTo = switchTo;
    return spec;
}

// An option whose line of --help is made from another table.
constexpr SheetOptionSpec Described(SheetOptionSpec spec, std::string (*describe)()) {
    // The row is constexpr, so it keeps a pointer to the function and the std::string is built
    // only when the help is asked for.
    spec.describe = describe;
    return spec;
}

// A switch whose option says on or off.
constexpr SheetOptionSpec OnOff(std::string_view key, std::string_view option, std::string_view help,
                                std::string_view label, Get get, Set set) {
    // The argument lets the option ask for either state. sandhi starts as true, so an option that
    // could only turn it on would change nothing in the defaults.
    SheetOptionSpec spec = Switch(key, option, true, help, label, get, set);
    spec.argument = "on|off";
    return spec;
}

// The title and the readings: of one text, never kept.
constexpr SheetOptionSpec OfOneText(Kind kind, std::string_view key, std::string_view option,
                                    std::string_view argument, std::string_view help, std::string_view label) {
    // With no get and set, the row is passed over by Bounded and has 0 as its SheetOptionDefault.
    SheetOptionSpec spec = Row(kind, key, option, argument, help, label);
    spec.stored = false;
    return spec;
}

// Constant: the command line's table is made from it before main.
constexpr std::array kTable = {
    Described(Named("mode", "--mode", "KIND", {}, "练习：", kModes, SHEET_FIELD(mode, SheetMode)), SheetModesHelp),
    Named("grid", "--grid", "KIND", "squares: tian 田字格 (default), mi 米字格, fang 方格, huigong 回宫格", "格子：",
          kGrids, SHEET_FIELD(grid, SheetGrid)),
    Named("gridColor", "--grid-color", "COLOR", "the squares' lines: red 红 (default), green 绿, black 黑, grey 灰", "",
          kColors, SHEET_FIELD(gridColor, SheetColor)),
    Named("size", "--size", "SIZE", "squares of small 15 mm, medium 18 mm (default), large 22 mm", "", kSizes,
          SHEET_FIELD(size, SheetSize)),
    Number("copies", "--copies", "N", "grey copies to trace", "描红：", " 个", 0, SheetOptions::kMaxCopies, SHEET_FIELD(copies, int)),
    Number("traceShade", "--shade", "PERCENT", "ink of the copies to trace", "描红深浅：", " %", SheetOptions::kMinShade,
           SheetOptions::kMaxShade,
           SHEET_FIELD(traceShade, int)),
    Number("lines", "--lines", "N", "rows of empty squares after each character's copies", "书写行：", " 行", 0,
           SheetOptions::kMaxWritingLines,
           SHEET_FIELD(writingLines, int)),
    Switch("fade", "--fade", true, "copies to trace fading from dark to light (描红渐淡)", "描红渐淡",
           SHEET_FIELD(fade, bool)),
    Switch("pinyin", "--pinyin", true, "a 四线三格 over each square with the character's reading", "拼音格（四线三格）",
           SHEET_FIELD(pinyin, bool)),
    OfOneText(Kind::Readings, "readings", "--reading", "字=PINYIN",
              "the reading over a character, as 地=dì (repeatable; turns on --pinyin)", ""),
    OnOff("sandhi", "--sandhi", "一 and 不 with the tone of running text on words and lines sheets (on by default)",
          "一、不变调（词语、句子）", SHEET_FIELD(sandhi, bool)),
    Switch("strokeNames", "--stroke-names", true, "each stroke's name under its step", "笔画名称",
           SHEET_FIELD(strokeNames, bool)),
    Switch("merge", "--no-merge", false, "a block for every repeat of a character too", "重复的字只写一次",
           SHEET_FIELD(merge, bool)),
    Switch("steps", "--no-steps", false, "no step-by-step strokes", "逐笔画出笔顺", SHEET_FIELD(steps, bool)),
    OfOneText(Kind::Text, "title", "--title", "TEXT", "the sheet's title (by default the text itself)", "标题："),
    Switch("nameLine", "--name-line", true, "a 班级 ____ 姓名 ____ 日期 ____ line under the title", "班级、姓名、日期栏",
           SHEET_FIELD(nameLine, bool)),
    Named("paper", "--paper", "SIZE", "a4 (the default) or letter", "纸张：", kPapers, SHEET_FIELD(paper, SheetPaper)),
    Switch("landscape", "--landscape", true, "the page on its side", "", SHEET_FIELD(landscape, bool)),
};

#undef SHEET_FIELD

}  // namespace

std::span<const SheetOptionSpec> SheetOptionTable() { return kTable; }

const SheetOptionSpec& SheetOption(std::string_view key) {
    for (const SheetOptionSpec& option : kTable) {
        if (option.key == key) return option;
    }
    // An unknown key is a mistake in the calling code, so it throws instead of returning an empty
    // result.
    throw std::logic_error("no sheet option " + std::string(key));
}

// Rows of other kinds have an empty names, so they give nullptr whatever the value. The result
// points into static arrays and is not the caller's to free.
const SheetOptionName* SheetOptionNameOf(const SheetOptionSpec& option, int value) {
    for (const SheetOptionName& name : option.names) {
        if (name.value == value) return &name;
    }
    return nullptr;
}

// Exact, case-sensitive match on the name and not the label: "mi" is found, "Mi" and "米字格" are
// not.
const SheetOptionName* SheetOptionNamed(const SheetOptionSpec& option, std::string_view name) {
    for (const SheetOptionName& named : option.names) {
        if (named.name == name) return &named;
    }
    return nullptr;
}

// Reads the field from a freshly made SheetOptions, so a default is changed at its member
// initialiser there and nowhere in the table: copies gives 3, traceShade 20.
int SheetOptionDefault(const SheetOptionSpec& option) { return option.get ? option.get(SheetOptions{}) : 0; }

// The first three kinds go through the row's set, which must not be null; the last two write their
// own field and ignore value.
void SetSheetOption(SheetOptions& options, const SheetOptionSpec& option, int value, std::string_view text) {
    switch (option.kind) {
    case Kind::Named:
        // A grid value of 9 names no square, so the field gets the default, Tian, and not the
        // nearest value.
        option.set(options, SheetOptionNameOf(option, value) ? value : SheetOptionDefault(option));
        return;
    case Kind::Number:
        // Moves the value to the nearer end of the range: for lines, 9 becomes 5 and -1 becomes 0.
        option.set(options, std::clamp(value, option.min, option.max));
        return;
    case Kind::Switch:
        option.set(options, value != 0);
        return;
    case Kind::Text:
        options.title = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return;
    case Kind::Readings:
        // Splits at the first '=', so a later one stays in the reading. Text without one changes
        // nothing and raises no error. A second reading for the same character replaces the first.
        if (const auto eq = text.find('='); eq != std::string_view::npos) {
            options.readings.insert(QString::fromUtf8(text.data(), static_cast<qsizetype>(eq)),
                                    QString::fromUtf8(text.data() + eq + 1, static_cast<qsizetype>(text.size() - eq - 1)));
        }
        return;
    }
}

// The names of SheetOptionValues.h, from the table.

namespace {

// A Named option's name and label of value, and the value of a name.
QString NameOf(std::string_view key, int value) {
    // A value that names nothing gives a null QString here, not the default's name.
    const SheetOptionName* named = SheetOptionNameOf(SheetOption(key), value);
    return named ? QString::fromUtf8(named->name.data(), static_cast<qsizetype>(named->name.size())) : QString();
}
QString LabelOf(std::string_view key, int value) {
    const SheetOptionName* named = SheetOptionNameOf(SheetOption(key), value);
    return named ? QString::fromUtf8(named->label.data(), static_cast<qsizetype>(named->label.size())) : QString();
}
// T must be the enum of the key's row, since the int is cast to it unchecked. On false, *value
// keeps what the caller had in it.
template <typename T>
bool FromName(std::string_view key, const QString& name, T* value) {
    // The temporary std::string lives until the end of this statement, long enough for the search;
    // the result points into the table, not into that string.
    const SheetOptionName* named = SheetOptionNamed(SheetOption(key), name.toStdString());
    if (!named) return false;
    *value = static_cast<T>(named->value);
    return true;
}

}  // namespace

// In these wrappers the key must belong to the enum: the cast to int hides the type, so a wrong
// key would still compile and give another option's name.
QString SheetModeName(SheetMode mode) { return NameOf("mode", static_cast<int>(mode)); }
QString SheetModeLabel(SheetMode mode) { return LabelOf("mode", static_cast<int>(mode)); }
bool SheetModeFromName(const QString& name, SheetMode* mode) { return FromName("mode", name, mode); }
QString SheetColorName(SheetColor color) { return NameOf("gridColor", static_cast<int>(color)); }
QString SheetColorLabel(SheetColor color) { return LabelOf("gridColor", static_cast<int>(color)); }
bool SheetColorFromName(const QString& name, SheetColor* color) { return FromName("gridColor", name, color); }
// The same three figures stand in the --size help text in kTable, so a change here must be made
// there too. Medium and a value that names no size both give 18.
double SheetSizeMillimetres(SheetSize size) {
    switch (size) {
        case SheetSize::Small: return 15;
        case SheetSize::Large: return 22;
        case SheetSize::Medium: break;
    }
    return 18;
}

QString SheetSizeName(SheetSize size) { return NameOf("size", static_cast<int>(size)); }
QString SheetSizeLabel(SheetSize size) {
    return QStringLiteral("%1（%2 毫米）").arg(LabelOf("size", static_cast<int>(size))).arg(SheetSizeMillimetres(size));
}
bool SheetSizeFromName(const QString& name, SheetSize* size) { return FromName("size", name, size); }
QString SheetGridName(SheetGrid grid) { return NameOf("grid", static_cast<int>(grid)); }
QString SheetGridLabel(SheetGrid grid) { return LabelOf("grid", static_cast<int>(grid)); }
bool SheetGridFromName(const QString& name, SheetGrid* grid) { return FromName("grid", name, grid); }
QString SheetPaperName(SheetPaper paper) { return NameOf("paper", static_cast<int>(paper)); }
bool SheetPaperFromName(const QString& name, SheetPaper* paper) { return FromName("paper", name, paper); }

SheetOptions SheetOptions::Bounded() const {
    // Numbers into their ranges; values from elsewhere (a settings file, a
    // cast) that name nothing are the defaults.
    SheetOptions bounded = *this;
    // Reads from *this and writes to the copy, so the title and the readings, whose rows have no
    // get, come through as they are. Copies of 12 and a shade of 0 become 10 and 5; values already
    // valid stay, so a second call changes nothing.
    for (const SheetOptionSpec& option : SheetOptionTable()) {
        if (option.get) SetSheetOption(bounded, option, option.get(*this));
    }
    return bounded;
}
