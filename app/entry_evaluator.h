// EntryEvaluator: the one door through which the notebook evaluates an entry.
//
// The application hands the entry and the context (the notebook it belongs
// to, the settings, the Escape poll) to an evaluator, which compiles and runs
// the entry's text and leaves the outcome in the entry: its result state, its
// view, its decimal flag for the next evaluation, and possibly a new type
// (include entries). The window never calls the language directly, so the
// evaluator can be replaced without touching the screen.
//
// An evaluator stores an expression result as an ExprResultView
// (app/expr_result_view.h), which keeps its own copy of the tree.
#pragma once

#include "app/entry.h"
#include "ui/platform/files.h"

#include <functional>

namespace vantrel {

class Notebook;
class VariableTable;
struct Settings;

struct EvaluationContext {
  Notebook* notebook = nullptr;
  const Settings* settings = nullptr;
  // The notebook's variables and user functions, shared by its entries.
  VariableTable* variables = nullptr;
  // True when the user asked to cancel (Escape) since the last call; polled
  // at statement starts.
  std::function<bool()> cancelRequested;
  // "Smart Solve" for this call (the "Plot" key switches it off).
  bool smartSolve = true;
  // Where include("name") looks for a relative name after the notebook's
  // own folder; LoadList and LoadMatrix read in its "Data" folder.
  FilePath documentsFolder;
  // Where include("name") looks first for a relative name when the notebook
  // has no file of its own (the terminal's working directory); may be empty.
  FilePath workingFolder;
};

class EntryEvaluator {
 public:
  virtual ~EntryEvaluator() = default;
  // Evaluates `entry` (which belongs to context.notebook) and stores the
  // outcome in it. Never fails: errors become the entry's result state.
  virtual void evaluate(Entry& entry, const EvaluationContext& context) = 0;
};

// Shared by the evaluators: clears the entry's result and the error record,
// then compiles the entry into entry.code (script form when the first row
// has no label, list form otherwise; `entryIndex` numbers the entry for
// "ans"). False when it has nothing to run: a text entry, or a compile error,
// which is then the entry's result state.
bool compileEntry(Entry& entry, int entryIndex);

// The folder LoadList and LoadMatrix read file names in: the documents
// folder's "Data" folder; empty (no file is found) without a documents folder.
FilePath dataFolder(const FilePath& documentsFolder);
// Points LoadList and LoadMatrix at dataFolder(documentsFolder), never at the
// working directory the program happened to start in.
void useDataFolder(const FilePath& documentsFolder);
// Moves the error record into the entry's result state.
void takeEntryError(Entry& entry);

}  // namespace vantrel
