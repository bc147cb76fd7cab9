// vantrel-cli: the terminal front end of Vantrel.
//
// Parses the command line into CliOptions and runs the selected mode. Text
// comes and goes as UTF-8; the system's signs can also be typed as escapes
// (\pi, \sqrt, ...).
#include "apps/vantrel-cli/cli_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vantrel::cli {
namespace {

constexpr const char* kVersion = "vantrel-cli 0.1.0";

constexpr const char* kUsage =
    "Usage: vantrel-cli [MODE] [-e TEXT]...\n"
    "\n"
    "Modes:\n"
    "  --bytecode     compile each entry and print its instructions\n"
    "  --png FILE     draw each entry as a formula into the PNG file FILE\n"
    "  --scale S      font scale of --png (0.5 to 4, default 1)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Input:\n"
    "  -e TEXT        an entry (repeatable); without -e, entries are read from\n"
    "                 standard input, one per line; \";\" separates statements\n"
    "\n"
    "Text is UTF-8. Signs can be typed as \\pi \\gamma \\inf \\deg \\angle \\phi\n"
    "\\theta \\e \\i \\sqrt \\int \\E (for π γ ∞ ° ∠ φ θ ℯ ⅈ √ ∫ ᴇ).\n";

// Returns false, after a message on stderr, for arguments it cannot use.
bool parseArguments(int argc, char** argv, CliOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.mode = Mode::Help;
    } else if (arg == "--version") {
      options.mode = Mode::Version;
    } else if (arg == "--bytecode") {
      options.mode = Mode::Bytecode;
    } else if (arg == "--png" || arg == "--scale") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantrel-cli: %s needs a value\n", argv[i]);
        return false;
      }
      if (arg == "--png") {
        options.mode = Mode::Png;
        options.pngPath = argv[++i];
      } else {
        char* end = nullptr;
        options.scale = std::strtod(argv[++i], &end);
        if (*end != 0 || !(options.scale >= 0.5 && options.scale <= 4)) {
          std::fprintf(stderr, "vantrel-cli: --scale needs a number from 0.5 to 4\n");
          return false;
        }
      }
    } else if (arg == "-e") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantrel-cli: -e needs a text\n");
        return false;
      }
      options.expressions.emplace_back(argv[++i]);
    } else {
      std::fprintf(stderr, "vantrel-cli: unknown option '%s' (see --help)\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace vantrel::cli

int main(int argc, char** argv) {
  using namespace vantrel::cli;
  CliOptions options;
  if (!parseArguments(argc, argv, options)) return 2;
  switch (options.mode) {
    case Mode::Help:
      std::fputs(kUsage, stdout);
      return 0;
    case Mode::Version:
      std::puts(kVersion);
      return 0;
    case Mode::Bytecode:
      return runBytecodeMode(options);
    case Mode::Png:
      return runPngMode(options);
    case Mode::Banner:
      break;
  }
  std::puts("Vantrel 0.1.0 (terminal front end); see vantrel-cli --help");
  return 0;
}
