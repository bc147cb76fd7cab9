// The compiler: entry and script text to byte code (lang/instr.h).
//
// Scanning and translation happen in one pass per statement: operands go
// straight to the output, operators wait on an operator stack ordered by
// precedence, calls and lists keep an argument count per open bracket, and
// implicit products are inserted where two operands meet. A classification
// pass then resolves literals, constants, setting words and assignment targets
// over the finished array.
//
// Failures go to the error record: a statement that does not scan gives
// "Syntax Error" with its line (counted from 0); the classification pass
// reports reserved words and built-in names used as user functions at line 0.
// Nothing of a failed text is kept: the output array is left empty.
#pragma once

#include "lang/instr.h"
#include "lang/token.h"

#include <vector>

namespace vantrel {

struct CompileOptions {
  WString source;       // script name for messages; empty for an entry
  int entryIndex = -1;  // index of the entry being compiled ("ans" is the one before)
};

// Script form: every statement starts with a StatementInstr. Returns false on
// failure; an empty text fails without a message.
bool compileScript(const std::vector<WString>& lines, std::vector<Instr>& code,
                   const CompileOptions& options = {});

// The same for text whose lines are separated by "\n".
bool compileText(WStringView text, std::vector<Instr>& code, const CompileOptions& options = {});

// List form: each row is one expression without statement starts, and a
// final OperatorInstr MakeList gathers the rows into one List.
bool compileRows(const std::vector<WString>& rows, std::vector<Instr>& code,
                 const CompileOptions& options = {});

// Translates one cleaned statement (no ";", spaces removed), appending to
// `code` without a statement start and without classification. Exposed for
// tests and tools; compileScript and compileRows are the entry points.
ScanError translateStatement(WStringView statement, std::vector<Instr>& code);

// Most brackets and pending operators one statement may nest.
inline constexpr size_t kMaxNestingDepth = 256;

}  // namespace vantrel
