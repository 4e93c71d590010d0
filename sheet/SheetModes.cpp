/*
 * Finds a mode's row in kSheetModes and joins the rows into the --mode help text, so a new row
 * shows up in both with no change here.
 */
#include "SheetModes.h"

const SheetModeSpec& SheetModeOf(SheetMode mode) {
    for (const SheetModeSpec& spec : kSheetModes) {
        if (spec.mode == mode) return spec;
    }
    return kSheetModes[0];
}

std::string SheetModesHelp() {
    const auto said = [](const SheetModeSpec& spec) {
        std::string text = std::string(spec.name) + " " + std::string(spec.label);
        // Compares addresses, so spec must be a reference into kSheetModes and not a copy.
        if (&spec == &kSheetModes[0]) text += " (default)";
        return text;
    };
    std::string blocks, inOrder;
    std::vector<const SheetModeSpec*> running;
    for (const SheetModeSpec& spec : kSheetModes) {
        if (spec.ByCharacter()) {
            blocks += (blocks.empty() ? "" : ", ") + said(spec);
        } else {
            running.push_back(&spec);
        }
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        // Three such modes would read "a, b or c".
        if (i > 0) inOrder += i + 1 == running.size() ? " or " : ", ";
        inOrder += said(*running[i]);
    }
    if (inOrder.empty()) return blocks;
    return blocks + (blocks.empty() ? "" : ", or ") + "the text in order by " + inOrder;
}
