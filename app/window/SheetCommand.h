#pragma once
// velkorin --sheet OUT.pdf TEXT...: writes the practice sheet of TEXT to
// OUT.pdf without showing the window.

// True when the command line asks for a sheet (its first argument is --sheet).
bool IsSheetCommand(int argc, char** argv);

// Writes the sheet; returns 0, or 2 after printing the reason on standard error.
int RunSheetCommand(int argc, char** argv);
