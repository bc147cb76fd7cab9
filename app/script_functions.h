// Script functions of the notebook: script entries and the functions of
// include entries, callable by name from any entry.
//
// The stack machine asks for them through its scriptFunction hook (installed
// by the notebook's evaluator) when a call name is no user function. The
// notebook is searched in entry order, first for a script entry whose name
// matches and whose parameter declarations accept the number of arguments,
// then for an include entry that provides such a function. A match runs as a
// nested call on a fresh local table, as code-file functions do: errors inside
// it carry the script's name and line, and the depth limits are the machine's.
//
// An include entry is one whose value is include("name"). "name.vtc" loads
// that code file into the entry's own list of functions; "name.vt" opens that
// notebook and makes each of its script entries a function (its compiled
// code, or its rows compiled). A relative name is looked up in the current
// notebook's folder, then in the documents folder; only regular files are
// read, and a notebook must end in ".vt" as for "Open...".
#pragma once

#include "app/entry.h"
#include "core/expr.h"
#include "core/wstring.h"
#include "ui/platform/files.h"

namespace vantrel {

class Notebook;
class VariableTable;

// Compiles a script entry's rows in script form under its name. False with
// the error recorded (with the script's name and line; an empty script has
// "No Output").
bool compileScriptEntry(const Entry& script, std::vector<Instr>& code);

// Runs the notebook's script function `name` with the arguments of `call`
// on a local table under `variables`' globals. `found` is false when the
// notebook has none that accepts them. Null (found) means the run failed or
// stopped, with the error recorded as the machine records it.
Expr* callNotebookFunction(Notebook& notebook, WStringView name, const Expr* call,
                           VariableTable& variables, bool& found);

// Gives `entry` the functions of include(`name`). On success they are in
// entry.included and true is returned. Otherwise entry.included is empty and
// the error record holds why: "File not found." or "No scripts found." as
// messages, or the error of a file that cannot be read or a script that does
// not compile. `notebookFolder` may be empty (an untitled notebook).
bool includeFunctions(Entry& entry, WStringView name, const FilePath& notebookFolder,
                      const FilePath& documentsFolder);

// What an include entry shows: each function as its name followed by its
// parameter declarations in round brackets, separated by "; ".
WString includedFunctionsText(const CodeFileRegistry& functions);

}  // namespace vantrel
