// The source form of a script function: a text file "NAME.vts" whose first
// line is the header Name(declaration, declaration, ...) and whose further
// lines are the script's rows, as typed into a script entry. Line numbers in
// messages count the rows, from 1 for the line after the header.
#pragma once

#include "core/wstring.h"
#include "lang/instr.h"
#include "lang/script_parameters.h"

#include <vector>

namespace vantrel {

struct ScriptSource {
  WString name;
  std::vector<ScriptParameter> params;
  std::vector<WString> rows;
};

// Splits the text into header and rows and parses the header. On failure
// records "Syntax Error" (line -1, the header) and returns false.
bool parseScriptSource(WStringView text, ScriptSource& out);

// Compiles the rows in the script form under the script's name.
bool compileScriptSource(const ScriptSource& source, std::vector<Instr>& code);

// The text of a script source (header and rows), the inverse of parseScriptSource.
WString scriptSourceText(const ScriptSource& source);

}  // namespace vantrel
