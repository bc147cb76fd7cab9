// The command line of vantrel-cli: parsed options and the modes they select.
//
// main.cpp parses the arguments into CliOptions and hands them to the mode's
// run function; each mode lives in its own file (bytecode_mode.cpp, ...).
#pragma once

#include <string>
#include <vector>

namespace vantrel::cli {

enum class Mode { Banner, Help, Version, Bytecode, Png };

struct CliOptions {
  Mode mode = Mode::Banner;
  std::vector<std::string> expressions;  // -e TEXT, in order; empty: read stdin
  std::string pngPath;                   // --png FILE
  double scale = 1.0;                    // --scale S: font scale of --png
};

// --bytecode: prints the compiled instructions of each entry. Returns the
// exit status (0 when every entry compiled).
int runBytecodeMode(const CliOptions& options);

// --png FILE: draws the display form of each entry, as parsed, into a PNG.
// Returns the exit status (0 when every entry was drawn and the file written).
int runPngMode(const CliOptions& options);

}  // namespace vantrel::cli
