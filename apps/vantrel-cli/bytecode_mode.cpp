// vantrel-cli --bytecode: compiles entries and prints their instructions.
#include "apps/vantrel-cli/cli_options.h"

#include "core/error_record.h"
#include "core/function_id.h"
#include "lang/compiler.h"
#include "lang/disassemble.h"

#include <iostream>

namespace vantrel::cli {
namespace {

// Compiles one entry and prints its listing or its message with the 1-based
// line. Returns whether it compiled.
bool printEntry(const std::string& utf8, int index, bool separate) {
  if (separate) std::cout << '\n';
  std::vector<Instr> code;
  CompileOptions options;
  options.entryIndex = index;
  if (compileText(fromTypedUtf8(utf8), code, options)) {
    std::cout << disassemble(code);
    return true;
  }
  if (!errorRecord().hasError()) {
    std::cout << "(no instructions)\n";
    return true;
  }
  TakenError error = errorRecord().take(functionName);
  std::cout << toUtf8(error.message) << " (line " << error.line << ")\n";
  return false;
}

}  // namespace

int runBytecodeMode(const CliOptions& options) {
  bool ok = true;
  int index = 0;
  if (!options.expressions.empty()) {
    for (const std::string& text : options.expressions) {
      ok = printEntry(text, index, index > 0) && ok;
      ++index;
    }
  } else {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      ok = printEntry(line, index, index > 0) && ok;
      ++index;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace vantrel::cli
