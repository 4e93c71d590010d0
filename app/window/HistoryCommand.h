#pragma once
// velkorin --learner NAME --history-export FILE.csv | --history-import
// FILE.csv | --due [DAY]: the learners' history from the command line,
// without a window; and the 错字本's characters for --sheet --mistakes.

#include <memory>
#include <string>

#include "CommandLine.h"
#include "stroke/History.h"

// Opens the history the command line names (--progress, else the user's
// own). Throws stroke::HistoryError.
std::unique_ptr<stroke::HistoryStore> OpenCommandHistory(const CommandLine& command);

// Runs the history option; returns 0, or 2 after printing the reason on
// standard error.
int RunHistoryCommand(const CommandLine& command);

// The characters of the learner's 错字本: the `count` most missed, most
// mistakes first, ties by the latest. Throws stroke::HistoryError (the
// learner unknown, or no character missed).
std::string MistakesText(const stroke::HistoryStore& store, const std::string& learner, int count);
