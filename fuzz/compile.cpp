// Fuzz target: any bytes as entry text, through the typed-text mapping, the
// script compiler and the rows compiler. A successful compile must give code
// whose every statement leaves exactly one value; a failure must leave no code.
#include "core/error_record.h"
#include "lang/compiler.h"
#include "lang/disassemble.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WString text = fromTypedUtf8(bytes);

  std::vector<Instr> code;
  CompileOptions options;
  options.entryIndex = 3;
  if (compileText(text, code, options)) {
    if (code.empty() || !hasBalancedStack(code)) __builtin_trap();
    (void)disassemble(code);
  } else if (!code.empty()) {
    __builtin_trap();
  }
  errorRecord().clear();

  // The same text as rows of a list, one row per line.
  std::vector<WString> rows;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == u'\n') {
      rows.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (compileRows(rows, code, options) && !hasBalancedStack(code)) __builtin_trap();
  errorRecord().clear();
  return 0;
}
