/*
 * Builds the ordered list of start-up code files and loads each into the shared code-file
 * registry. Each file is removed from the registry before it is loaded, so calling the loader
 * again replaces files instead of adding them twice.
 */
#include "app/startup_code_files.h"

#include "app/code_file.h"
#include "lang/code_file_registry.h"

#include <system_error>

namespace vantrel {

std::vector<FilePath> startupCodeFiles(const FilePath& programFolder, bool includeMathLibrary) {
  std::vector<FilePath> files;
  if (includeMathLibrary) {
    std::error_code ec;
    FilePath math = programFolder / kMathLibraryName;
    // A math library in the program folder wins. If it is missing or cannot be checked,
    // findDataFile is asked, and an empty result skips the library.
    if (!std::filesystem::is_regular_file(math, ec)) math = findDataFile(kMathLibraryName);
    if (!math.empty()) files.push_back(math);
  }
  // The math library is left out here so that it is never loaded twice, even when it sits in the
  // program folder.
  for (const FilePath& file : listFiles(programFolder, "*.vtc")) {
    if (file.filename() != kMathLibraryName) files.push_back(file);
  }
  return files;
}

void loadStartupCodeFiles(const FilePath& programFolder, bool includeMathLibrary,
                          const std::function<void(const std::string&)>& report) {
  CodeFileRegistry& registry = codeFileRegistry();
  for (const FilePath& file : startupCodeFiles(programFolder, includeMathLibrary)) {
    registry.removeFile(file.string());  // a second start-up in one process reloads it
    WString why;
    if (!loadCodeFile(file, registry, why) && report) report(toUtf8(why));
  }
}

}  // namespace vantrel
