#pragma once
// velkorin --sheet OUT.pdf TEXT...: writes the practice sheet of TEXT to
// OUT.pdf without showing the window, and without a display.

#include "CommandLine.h"

// Writes the sheet the command line asks for; returns 0, or 2 after printing
// the reason on standard error.
int RunSheetCommand(const CommandLine& command, char* program);
