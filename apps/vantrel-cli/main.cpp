// vantrel-cli: the terminal front end of Vantrel.
//
// Parses the command line into CliOptions and runs the selected mode. Text
// comes and goes as UTF-8; the system's signs can also be typed as escapes
// (\pi, \sqrt, ...).
#include "apps/vantrel-cli/cli_options.h"
#include "app/page_kind_choice.h"
#include "core/version.h"
#include "numeric/regression.h"
#include "graphing/plot_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace vantrel::cli {
namespace {


// Printed as is by --help. Its exit-status paragraph matches main, which returns 2 when
// parseArguments fails.
constexpr const char* kUsage =
    "Usage: vantrel-cli [OPTION]... [-e TEXT]...\n"
    "       vantrel-cli --compile OUT.vtc FILE.vts...\n"
    "\n"
    "Evaluates entries and prints one result line each (exact form). Without\n"
    "-e, entries are read from standard input, one per line; when that is a\n"
    "terminal, an interactive session starts (Ctrl-C cancels, Ctrl-D quits);\n"
    "it shows errors in red on a colour terminal unless NO_COLOR is set.\n"
    "\n"
    "Modes:\n"
    "  --bytecode     compile each entry and print its instructions\n"
    "  --png FILE     draw each entry into the PNG file FILE: a plot entry as its\n"
    "                 graph, any other entry as a formula\n"
    "  --scale S      font scale of --png (0.5 to 4, default 1)\n"
    "  --size WxH     size of the graph --png draws for a plot entry (default 480x360)\n"
    "  --plot         graph every entry as the \"Plot\" key does\n"
    "  --regression MODEL  draw data entries of --png on the \"Regression\" page with\n"
    "                 MODEL fitted: linear, quadratic, cubic, quartic, exponential,\n"
    "                 e-exponential, logarithmic, logistic, median-median, power,\n"
    "                 sinusoidal\n"
    "  --page GROUP/KIND  show each entry in the graph page of that kind, as\n"
    "                 picking it in the window's Entry menu does (2D/Parametric,\n"
    "                 3D/Function, Statistics/Histogram ...)\n"
    "  --compile OUT.vtc FILE.vts...  write a code file from script sources\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Input and output:\n"
    "  -e TEXT        an entry (repeatable); \";\" separates statements\n"
    "  --decimal      print the decimal form of each result\n"
    "  --latex        print each result as LaTeX (with --decimal, its decimal form)\n"
    "  --jsonl        print one JSON object per entry (with its LaTeX in \"latex\")\n"
    "  --load FILE    load a script source (.vts) or a code file (.vtc)\n"
    "  --timeout S    cancel an entry still running after S seconds\n"
    "  --set NAME=VALUE  override a setting for this run:\n"
    "      number-mode=fractions|decimals  notation=normal|scientific|engineering\n"
    "      precision=0..16  fraction-limit=1000|100000|10000000|0\n"
    "      complex=rectangular|polar  angle=radians|degrees\n"
    "      evaluation=symbolic|numerical  smart-solve=on|off\n"
    "      math-library=on|off (load the library functions of math.vtc)\n"
    "\n"
    "Exit status: 0 when every entry evaluated, 1 when one failed, 2 for usage\n"
    "errors.\n"
    "\n"
    "Text is UTF-8. Signs can be typed as \\pi \\gamma \\inf \\deg \\angle \\phi\n"
    "\\theta \\e \\i \\sqrt \\int \\E (for π γ ∞ ° ∠ φ θ ℯ ⅈ √ ∫ ᴇ).\n";

// The regression model of a --regression name (the names of the page's
// drop-down list in lower case, "e-exponential" for a*e^(b*x)); 0 for none.
int regressionModelNamed(std::string_view name) {
  // Eleven pairs, scanned in order with an exact, case-sensitive match. "Linear" or "linear "
  // finds nothing and gives 0, which parseArguments takes as a missing model.
  static const std::pair<const char*, RegressionModel> kNames[] = {
      {"linear", RegressionModel::Linear},           {"quadratic", RegressionModel::Quadratic},
      {"cubic", RegressionModel::Cubic},             {"quartic", RegressionModel::Quartic},
      {"exponential", RegressionModel::Exponential}, {"e-exponential", RegressionModel::EExponential},
      {"logarithmic", RegressionModel::Logarithmic}, {"logistic", RegressionModel::Logistic},
      {"median-median", RegressionModel::MedianMedian}, {"power", RegressionModel::Power},
      {"sinusoidal", RegressionModel::Sinusoidal}};
  for (const auto& [text, model] : kNames) {
    if (name == text) return static_cast<int>(model);
  }
  return 0;
}

// Returns false, after a message on stderr, for arguments it cannot use.
bool parseArguments(int argc, char** argv, CliOptions& options) {
  // Arguments are read left to right from argv[1] on. Repeatable options (-e, --set, --load) keep
  // their order. When several mode flags are given, the last one wins, so "--png a.png --bytecode"
  // runs the bytecode mode.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.mode = Mode::Help;
    } else if (arg == "--version") {
      options.mode = Mode::Version;
    } else if (arg == "--bytecode") {
      options.mode = Mode::Bytecode;
    } else if (arg == "--png" || arg == "--scale") {
      // One check covers both options, since each consumes the following argument.
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantrel-cli: %s needs a value\n", argv[i]);
        return false;
      }
      if (arg == "--png") {
        options.mode = Mode::Png;
        // The pre-increment consumes the value, so the loop continues after it.
        options.pngPath = argv[++i];
      } else {
        char* end = nullptr;
        options.scale = std::strtod(argv[++i], &end);
        // strtod leaves `end` on the first unread character. "2x" reads 2 but stops on 'x' and is
        // rejected. An empty value reads 0 with `end` at the terminator and fails the range. The
        // negated range test also rejects NaN.
        if (*end != 0 || !(options.scale >= 0.5 && options.scale <= 4)) {
          std::fprintf(stderr, "vantrel-cli: --scale needs a number from 0.5 to 4\n");
          return false;
        }
      }
    } else if (arg == "--size") {
      // --size WxH: the graph of a plot entry in --png
      int w = 0, h = 0;
      // Catches any character after the height. "640x480" gives a count of 2, "640x480px" gives 3
      // (the 'p' fills `tail`), and "640" gives 1. Only a count of exactly 2 passes.
      char tail = 0;
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 ||
          w > 8192 || h > 8192) {
        std::fprintf(stderr, "vantrel-cli: --size needs WIDTHxHEIGHT, each from 16 to 8192\n");
        return false;
      }
      // The value is consumed only after it has been validated.
      ++i;
      options.graphWidth = w;
      options.graphHeight = h;
    } else if (arg == "--jsonl") {
      options.jsonl = true;
    } else if (arg == "--decimal") {
      options.decimal = true;
    } else if (arg == "--latex") {
      options.latex = true;
    } else if (arg == "--plot") {
      options.plotKey = true;
    } else if (arg == "--regression") {
      options.regressionModel = i + 1 < argc ? regressionModelNamed(argv[i + 1]) : 0;
      if (options.regressionModel == 0) {
        std::fprintf(stderr, "vantrel-cli: --regression needs a model: linear, quadratic, cubic, quartic, "
                             "exponential, e-exponential, logarithmic, logistic, median-median, power or "
                             "sinusoidal\n");
        return false;
      }
      ++i;
    } else if (arg == "--page") {
      // --page GROUP/KIND: a graph kind of the Entry menu's groups
      const std::string value = i + 1 < argc ? argv[i + 1] : "";
      // The split is at the first slash: "3D/Function" gives the group "3D" and the kind
      // "Function", each converted from UTF-8 before the lookup. A missing value is an empty
      // string with no slash, so it goes through the same check with kind 0.
      const size_t slash = value.find('/');
      const int kind = slash == std::string::npos
                           ? 0
                           : menuPageKind(fromUtf8(value.substr(0, slash)), fromUtf8(value.substr(slash + 1)));
      if (!isGraphKind(kind)) {
        std::fprintf(stderr, "vantrel-cli: --page needs a graph kind of the Entry menu, as 2D/Parametric\n");
        return false;
      }
      // As with --regression, the value is consumed only once isGraphKind has accepted the kind.
      ++i;
      options.pageKind = kind;
    } else if (arg == "--set" || arg == "--load" || arg == "--timeout") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantrel-cli: %s needs a value\n", argv[i]);
        return false;
      }
      // Copied out, so all three options can test and store the same string.
      std::string value = argv[++i];
      if (arg == "--set") {
        options.settings.push_back(value);
      } else if (arg == "--load") {
        options.loads.push_back(value);
      } else {
        char* end = nullptr;
        options.timeout = std::strtod(value.c_str(), &end);
        // Rejects an empty value, trailing text, zero, negative numbers, NaN (which fails the ">
        // 0" test) and anything above 1e6 seconds.
        if (value.empty() || *end != 0 || !(options.timeout > 0) || options.timeout > 1e6) {
          std::fprintf(stderr, "vantrel-cli: --timeout needs a number of seconds\n");
          return false;
        }
      }
    } else if (arg == "--compile") {
      // At least two arguments must follow: the output path and one source.
      if (i + 2 >= argc) {
        std::fprintf(stderr, "vantrel-cli: --compile needs OUT.vtc and FILE.vts...\n");
        return false;
      }
      options.mode = Mode::Compile;
      options.compileOutput = argv[++i];
      while (i + 1 < argc && argv[i + 1][0] != '-') options.sources.emplace_back(argv[++i]);
      if (options.sources.empty()) {
        std::fprintf(stderr, "vantrel-cli: --compile needs FILE.vts...\n");
        return false;
      }
    } else if (arg == "-e") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vantrel-cli: -e needs a text\n");
        return false;
      }
      // Repeatable; the entries are evaluated in the order given.
      options.expressions.emplace_back(argv[++i]);
    } else {
      // A bare argument that is not an option also lands here, so an entry must be passed with -e.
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
  // Exit status 2 marks a usage error, after parseArguments has printed its message.
  if (!parseArguments(argc, argv, options)) return 2;
  switch (options.mode) {
    case Mode::Help:
      // fputs adds no newline; kUsage already ends with one.
      std::fputs(kUsage, stdout);
      return 0;
    case Mode::Version:
      std::printf("vantrel-cli %s\n", vantrel::kVersion);
      return 0;
    case Mode::Bytecode:
      return runBytecodeMode(options);
    case Mode::Png:
      return runPngMode(options);
    case Mode::Compile:
      return runCompileMode(options);
    // Evaluate leaves the switch, so it shares the fall-through to runEvaluateMode with any mode
    // not listed above.
    case Mode::Evaluate:
      break;
  }
  return runEvaluateMode(options);
}
