// The command line of vantrel-cli: parsed options and the modes they select.
//
// main.cpp parses the arguments into CliOptions and hands them to the mode's
// run function; each mode lives in its own file (bytecode_mode.cpp, ...).
#pragma once

#include <string>
#include <vector>

namespace vantrel::cli {

enum class Mode { Banner, Help, Version, Bytecode };

struct CliOptions {
  Mode mode = Mode::Banner;
  std::vector<std::string> expressions;  // -e TEXT, in order; empty: read stdin
};

// --bytecode: prints the compiled instructions of each entry. Returns the
// exit status (0 when every entry compiled).
int runBytecodeMode(const CliOptions& options);

}  // namespace vantrel::cli
