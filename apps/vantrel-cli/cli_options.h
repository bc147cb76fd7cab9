// The command line of vantrel-cli: parsed options and the modes they select.
//
// main.cpp parses the arguments into CliOptions and hands them to the mode's
// run function; each mode lives in its own file (bytecode_mode.cpp, ...).
#pragma once

#include <string>
#include <vector>

namespace vantrel::cli {

enum class Mode { Evaluate, Help, Version, Bytecode, Png, Compile };

struct CliOptions {
  Mode mode = Mode::Evaluate;
  std::vector<std::string> expressions;  // -e TEXT, in order; empty: read stdin
  std::string pngPath;                   // --png FILE
  double scale = 1.0;                    // --scale S: font scale of --png
  int graphWidth = 480;                  // --size WxH: graphs of --png
  int graphHeight = 360;
  bool jsonl = false;                    // --jsonl: one JSON object per entry
  bool decimal = false;                  // --decimal: print the decimal form
  bool latex = false;                    // --latex: print results as LaTeX
  bool plotKey = false;                  // --plot: graph every entry as the "Plot" key does
  int regressionModel = 0;               // --regression MODEL: data entries of --png on the
                                         // "Regression" page with MODEL fitted (0: none)
  int pageKind = 0;                      // --page GROUP/KIND: the entry menu's kind for every entry
  std::vector<std::string> settings;     // --set NAME=VALUE, in order
  std::vector<std::string> loads;        // --load FILE (.vts or .vtc)
  std::string compileOutput;             // --compile OUT.vtc
  std::vector<std::string> sources;      // the .vts files to compile
  double timeout = 0;                    // --timeout SECONDS; 0: none
};

// Evaluation: -e entries or standard input in a batch, or the interactive
// REPL when standard input is a terminal. Returns the exit status.
int runEvaluateMode(const CliOptions& options);
// --compile OUT.vtc FILE.vts...: writes a code file from script sources.
int runCompileMode(const CliOptions& options);

// --bytecode: prints the compiled instructions of each entry. Returns the
// exit status (0 when every entry compiled).
int runBytecodeMode(const CliOptions& options);

// --png FILE: draws the graph of each plot entry and the display form of
// every other entry into a PNG.
// Returns the exit status (0 when every entry was drawn and the file written).
int runPngMode(const CliOptions& options);

}  // namespace vantrel::cli
