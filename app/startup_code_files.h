// The code files both front ends load at start: the math library "math.vtc"
// when "Include Math Library" is on, then every other ".vtc" of the program's
// folder. The window and vantrel-cli load them through this one routine, so
// a library function answers the same in both.
#pragma once

#include "ui/platform/files.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel {

// The code file of library functions loaded at start-up with "Include Math Library".
inline constexpr char kMathLibraryName[] = "math.vtc";

// The files to load, in order: the math library (a copy in the program's
// folder first, then the build's or installation's, see findDataFile), then
// the program folder's other code files by name.
std::vector<FilePath> startupCodeFiles(const FilePath& programFolder, bool includeMathLibrary);

// Loads them into the code-file registry, each once (a file loaded before is
// replaced). A file that cannot be read is reported through `report` with
// its message and loading goes on with the next.
void loadStartupCodeFiles(const FilePath& programFolder, bool includeMathLibrary,
                          const std::function<void(const std::string&)>& report);

}  // namespace vantrel
