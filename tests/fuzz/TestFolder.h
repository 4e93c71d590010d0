#pragma once
// The hostile-input tests' names for the shared test folders.

#include "../support/TestFolder.h"  // IWYU pragma: export

namespace hostile {

using TestFolder = testsupport::TempDir;
using InFolder = testsupport::CurrentDir;

}  // namespace hostile
