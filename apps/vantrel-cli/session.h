// Session: what the terminal front end evaluates entries with: one notebook
// evaluated through the Engine's evaluator, exactly as the window evaluates
// its entries. Each evaluated text becomes a new entry at the end of the
// notebook, so "ans", Ans(n), script and include entries, Smart Solve and
// the display of results behave as in the window; the outcome is read back
// from the entry.
#pragma once

#include "app/engine.h"
#include "app/notebook.h"
#include "app/settings.h"
#include "graphing/plot_command_pages.h"
#include "lang/variables.h"
#include "output/expr_printer.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel::cli {

// The outcome of one entry, in the terms of the --jsonl output.
struct EntryOutcome {
  std::string input;
  bool ok = false;
  std::string shown;    // the result as the entry shows it (empty on failure)
  std::string shownLatex;  // LaTeX of the result as the entry shows it
  std::string text;     // exact text form (empty on failure)
  std::string decimal;  // text form after numeric evaluation
  std::string latex;    // LaTeX of the exact result (empty on failure)
  std::string angle;    // "Deg" or "Rad" when the result depends on the angle unit
  std::string status;   // "ok", "error", "cancelled", "out of memory", "message"
  std::string function; // the function or script named with the error
  int line = 0;         // 1-based, 0 when none
  std::string message;
  std::string detail;
  std::string page;     // the graph page the entry shows ("Function 2D" ...), empty for none
  int items = 0;        // the items of that page
  double ms = 0;        // evaluation time
  bool multiLine = false;

  // The error as the entry shows it: "Function: ", "Line: ", "Error: ",
  // "Try: " (only the message for messages and "Out of memory").
  std::string errorText() const;
};

// Which forms of a result evaluate() fills in besides `shown`; each costs a
// printing of the result, so a front end asks only for what it prints.
struct OutcomeForms {
  bool shown = true;        // `shown`
  bool texts = true;        // `text` and `decimal`
  bool latex = false;       // `latex`
  bool shownLatex = false;  // `shownLatex`
};

class Session {
 public:
  // `decimals`: results show their decimal form first, as with the
  // "Decimals" number mode.
  Session(const Settings& settings, bool decimals);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Evaluates one entry: text whose statements are separated by ";" or by
  // line ends (the lines of a script).
  EntryOutcome evaluate(const std::string& utf8);
  void setForms(const OutcomeForms& forms) { m_forms = forms; }
  // Evaluates as the "Plot" key does: Smart Solve off, and every result
  // becomes a graph page, not only plot commands.
  void setPlotKey(bool on) { m_plotKey = on; }
  // Shows every entry in a graph page of this kind, as picking the kind in
  // the window's Entry menu does (app/page_kind_choice.h); 0: off.
  void setPageKind(int kind) { m_pageKind = kind; }
  // The graph page the last entry shows (taken away); null when none.
  std::unique_ptr<GraphPage> takePage() { return std::move(m_page); }

  // Loads a ".vts" script source or a ".vtc" code file; false with a message.
  bool load(const std::string& path, std::string& message);

  const Settings& settings() const { return m_settings; }
  // The number display settings results are printed with.
  const PrintSettings& printSettings() const { return m_print; }
  // A new pool copy of the last entry's exact result; null when it gave none.
  Expr* lastResult();
  // The entry the last evaluate() filled; null before the first.
  Entry* lastEntry();
  Notebook& notebook() { return m_notebook; }

 private:
  Engine m_engine;
  Settings m_settings;
  PrintSettings m_print;
  VariableTable m_variables;
  Notebook m_notebook;
  FilePath m_documents;
  // Where the terminal was when the session started: relative include("name")
  // calls look there first.
  FilePath m_working;
  OutcomeForms m_forms;
  std::unique_ptr<GraphPage> m_page;
  bool m_plotKey = false;
  int m_pageKind = 0;
  bool m_used = false;  // the notebook's first, empty entry has been used
};

// Applies a --set assignment NAME=VALUE; false for an unknown name or value.
bool applySetting(Settings& s, const std::string& assignment);

// Compiles ".vts" sources into one code file. Returns the exit status.
int compileCodeFile(const std::string& out, const std::vector<std::string>& sources);

}  // namespace vantrel::cli
