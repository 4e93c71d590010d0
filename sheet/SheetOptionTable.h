#pragma once
// The sheet's options, declared once: each option's key in the settings'
// group [Sheet], its command-line option, its label in the options dialog,
// and its names or its range. The command line, the dialog and the settings
// all read this table. A new option is a row here and its field of
// SheetOptions; a new kind of square is a name in its row, a new mode a row
// of SheetModes.h.
//
// Without Qt: the command line reads it before any Qt object exists.

#include <span>
#include <string>
#include <string_view>

struct SheetOptions;

// One value of an option with names.
struct SheetOptionName {
    int value;               // the enum's value
    std::string_view name;   // on the command line and in the settings: "tian"
    std::string_view label;  // in the dialog: "田字格"
};

struct SheetOptionSpec {
    enum class Kind {
        Named,     // one of names
        Number,    // from min to max
        Switch,    // on or off
        Text,      // any text: the title
        Readings,  // 字=pinyin, repeatable: the pinyin line's readings
    };
    Kind kind = Kind::Switch;
    std::string_view key;       // its name in the settings and in code: "grid"
    bool stored = true;         // kept in the settings: the title and the readings belong to one text
    std::string_view option;    // on the command line: "--grid"
    bool switchTo = true;       // the value a switch's option sets: --no-merge turns merge off
    // The option's argument in --help: "KIND", "N"; none for a switch, but
    // "on|off" for one that says which.
    std::string_view argument;
    // The option's line of --help; for a number its start, which ", 0 to 10
    // (3 by default)" follows.
    std::string_view help;
    // Where help is made from another table (the modes'): that line.
    std::string (*describe)() = nullptr;
    std::string_view label;   // in the dialog: a check box's text, or the label of the option's row
    std::string_view unit;    // in the dialog: after a number (" 个")
    std::span<const SheetOptionName> names;  // Named: in the order they are offered
    int min = 0, max = 0;                     // Number
    // The value in options: a name's value, a number, 1 or 0 for a switch (Named, Number, Switch).
    int (*get)(const SheetOptions& options) = nullptr;
    void (*set)(SheetOptions& options, int value) = nullptr;
};

// Every option, in the order --help lists them.
std::span<const SheetOptionSpec> SheetOptionTable();

// The row of a key ("grid"); every key used in code is in the table.
const SheetOptionSpec& SheetOption(std::string_view key);

// The name of a Named option's value, or of a name; nullptr when there is none.
const SheetOptionName* SheetOptionNameOf(const SheetOptionSpec& option, int value);
const SheetOptionName* SheetOptionNamed(const SheetOptionSpec& option, std::string_view name);

// A Named, Number or Switch option's value in the default options.
int SheetOptionDefault(const SheetOptionSpec& option);

// Sets an option: value for a Named, Number or Switch option (a value that
// names nothing is the default, a number is brought into its range), text (UTF-8) for
// the title or for a reading, as 地=dì.
void SetSheetOption(SheetOptions& options, const SheetOptionSpec& option, int value, std::string_view text = {});
