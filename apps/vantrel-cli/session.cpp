/*
 * Wraps one notebook and its evaluator as a text session. Each evaluate call puts a line into an
 * entry, evaluates it with shared settings, variables and a cancel hook, may build a graph page,
 * and turns the entry's result into an EntryOutcome with display, decimal or LaTeX text, or with
 * error fields. lastResult and lastEntry read back the entry that evaluate last filled. load adds
 * a code file or a compiled script source to the shared code-file registry, and compileCodeFile
 * writes script sources into a code file without a Session. The constructor loads the startup code
 * files first, so they are available to every entry.
 */
#include "apps/vantrel-cli/session.h"

#include "app/code_file.h"
#include "app/entry_evaluator.h"
#include "app/entry_run.h"
#include "app/page_kind_choice.h"
#include "app/startup_code_files.h"
#include "app/plot_routing.h"
#include "graphing/plot_command.h"
#include "apps/vantrel-cli/cancel_signals.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "lang/code_file_registry.h"
#include "lang/compiler.h"
#include "lang/eval_hooks.h"
#include "lang/eval_messages.h"
#include "lang/script_source.h"
#include "output/latex_printer.h"
#include "ui/platform/files.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vantrel::cli {

namespace {

// Case-sensitive: "lib.VTC" does not match and is read as a script source.
bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// These names become EntryOutcome::status, which errorText compares as strings. Error falls out of
// the switch into the final "error".
const char* statusName(EntryStatus status) {
  switch (status) {
    case EntryStatus::Ok: return "ok";
    case EntryStatus::Cancelled: return "cancelled";
    case EntryStatus::OutOfMemory: return "out of memory";
    case EntryStatus::Message: return "message";
    case EntryStatus::Error: break;
  }
  return "error";
}

}  // namespace

std::string EntryOutcome::errorText() const {
  // Messages and out-of-memory are shown bare. Everything else is labelled pieces joined by two
  // spaces, e.g. "Function: f  Line: 3  Error: ...  Try: ...".
  if (status == "message" || status == "out of memory") return message;
  std::string text;
  auto add = [&](const std::string& label, const std::string& value) {
    if (!text.empty()) text += "  ";
    text += label + value;
  };
  if (!function.empty()) add("Function: ", function);
  // A line number is shown only when the entry spans several lines or the error comes from a named
  // function.
  if (line > 0 && (multiLine || !function.empty())) add("Line: ", std::to_string(line));
  add("Error: ", message);
  if (!detail.empty()) add("Try: ", detail);
  return text;
}

Session::Session(const Settings& settings, bool decimals)
    : m_settings(settings), m_documents(documentsFolder()) {
  std::error_code ec;
  // The error_code overload does not throw; on failure it leaves an empty path.
  m_working = std::filesystem::current_path(ec);
  m_print.format = numberFormat(settings);
  applyEvaluationModes(settings);
  m_notebook.setDecimalsByDefault(decimals || settings.numberMode == 1);
  m_notebook.reset();  // its first entry takes the decimal flag too
  // The same code files as the window: the math library, then the user's.
  loadStartupCodeFiles(programFolder(), settings.includeMathLibrary, [](const std::string& why) {
    std::fprintf(stderr, "vantrel-cli: %s\n", why.c_str());
  });
}

Session::~Session() = default;

Expr* Session::lastResult() {
  EntryList& entries = m_notebook.entries();
  // m_used stays false until the first evaluate, so both readers give null before any entry
  // exists. Afterwards the last entry is the one evaluate filled.
  return m_used ? m_engine.evaluator().storedValue(entries.at(entries.count() - 1)) : nullptr;
}

Entry* Session::lastEntry() {
  EntryList& entries = m_notebook.entries();
  return m_used ? &entries.at(entries.count() - 1) : nullptr;
}

EntryOutcome Session::evaluate(const std::string& utf8) {
  EntryOutcome out;
  out.input = utf8;
  out.multiLine = utf8.find('\n') != std::string::npos;
  const auto start = std::chrono::steady_clock::now();

  // The first text goes into the new notebook's empty entry, as in the
  // window; each later one into a new entry at the end.
  EntryList& entries = m_notebook.entries();
  Entry& entry = m_used ? entries.append(m_notebook.makeEntry()) : *entries.selectedEntry();
  m_used = true;
  entry.setText(fromTypedUtf8(utf8));
  // A kind picked as in the Entry menu gives the entry its lines first
  // ("[cos(u),sin(u)]" as "x=" and "y=" of a parametric page).
  // An entry that leaves one of them empty (one line for two) cannot be
  // drawn: in the window it waits for the line, here it fails.
  const bool incomplete = m_pageKind && pickPageKind(entry, m_pageKind) != KindPicked::Graph;
  EvaluationContext context;
  context.notebook = &m_notebook;
  context.settings = &m_settings;
  context.variables = &m_variables;
  context.cancelRequested = takeCancelRequest;
  // Smart solving is off whenever a plot key or page kind forces graphing.
  context.smartSolve = m_settings.smartSolve && !m_plotKey && !m_pageKind;
  context.documentsFolder = m_documents;
  context.workingFolder = m_working;
  // The entry is marked as a failed Plot without being evaluated, so the outcome reads like any
  // other Plot error.
  if (incomplete) {
    entry.result.status = EntryStatus::Error;
    entry.result.functionName = u"Plot";
    entry.result.message = PlotMessage::Unable;
    entry.evaluated = true;
  } else {
    m_engine.evaluator().evaluate(entry, context);
  }
  // A plot command, or any result with the "Plot" key, becomes a graph page
  // as in the window; a failed plot is the entry's error.
  m_page.reset();
  if (entry.result.status == EntryStatus::Ok && (m_pageKind || m_plotKey || entryShowsPlot(entry))) {
    m_page = m_pageKind ? entryPageOfKind(entry, &m_notebook) : entryGraphPage(entry, &m_notebook, m_plotKey);
    if (m_page) {
      out.page = toUtf8(pageKindName(m_page->pageKind()));
      out.items = m_page->itemCount();
    }
  }

  const EntryResult& result = entry.result;
  out.status = statusName(result.status);
  if (result.status == EntryStatus::Ok) {
    out.ok = true;
    // A script that stopped itself ("return(self)") shows nothing.
    if (entry.view) {
      if (m_forms.shown) out.shown = toUtf8(entry.view->text());
      if (m_forms.shownLatex) out.shownLatex = toUtf8(entry.view->latex());
    }
    // The stored value is fetched only when text or LaTeX forms were asked for.
    Expr* value = m_forms.texts || m_forms.latex ? m_engine.evaluator().storedValue(entry) : nullptr;
    if (value) {
      PrintSettings exact = m_print;
      exact.exact = evalMode() == EvalMode::Exact;
      if (m_forms.latex) out.latex = toLatex(value, exact);
      if (m_forms.texts) {
        out.text = toUtf8(toHumanText(value, exact));
        PrintSettings decimal = m_print;
        decimal.exact = false;
        // When approximation gives null, the decimal form repeats the exact text.
        Expr* numeric = approximateInEntryModes(value);
        out.decimal = numeric ? toUtf8(toHumanText(numeric, decimal)) : out.text;
      }
    } else {
      // Without a stored value, both text and decimal copy the displayed string, which is empty
      // for a script that stopped itself.
      out.text = out.decimal = out.shown;
    }
    out.angle = toUtf8(entry.angleMarker);
  } else {
    out.function = toUtf8(result.functionName);
    out.line = result.line;
    out.message = toUtf8(result.message);
    out.detail = toUtf8(result.detail);
  }
  // Cleared so that the next entry does not inherit this entry's recorded error.
  errorRecord().clear();
  const auto end = std::chrono::steady_clock::now();
  out.ms = std::chrono::duration<double, std::milli>(end - start).count();
  return out;
}

bool Session::load(const std::string& path, std::string& message) {
  // A ".vtc" path is a compiled code file. Anything else is a script source, read up to 16u << 20
  // = 16,777,216 bytes and compiled here.
  if (endsWith(path, ".vtc")) {
    WString why;
    if (loadCodeFile(FilePath(path), codeFileRegistry(), why)) return true;
    message = toUtf8(why);
    return false;
  }
  std::string bytes;
  std::string why;
  if (!readFile(FilePath(path), bytes, 16u << 20, &why)) {
    message = path + ": " + why;
    return false;
  }
  ScriptSource source;
  std::vector<Instr> code;
  // Cleared before parsing so that take() returns only this source's error.
  errorRecord().clear();
  if (!parseScriptSource(fromUtf8(bytes), source) || !compileScriptSource(source, code)) {
    TakenError e = errorRecord().take(functionName);
    message = path + ": " + toUtf8(e.message);
    if (e.line > 0) message += " (line " + std::to_string(e.line) + ")";
    return false;
  }
  codeFileRegistry().addLoaded(source.name, source.params, path, std::move(code));
  return true;
}

// Sources are compiled in order and numbered from 0. The first read or compile failure prints its
// message and returns 1 before writeCodeFile is reached.
int compileCodeFile(const std::string& out, const std::vector<std::string>& sources) {
  std::vector<CodeFileScript> scripts;
  int id = 0;
  for (const std::string& path : sources) {
    std::string bytes, why;
    if (!readFile(FilePath(path), bytes, 16u << 20, &why)) {
      std::fprintf(stderr, "vantrel-cli: %s: %s\n", path.c_str(), why.c_str());
      return 1;
    }
    ScriptSource source;
    CodeFileScript script;
    errorRecord().clear();
    if (!parseScriptSource(fromUtf8(bytes), source) || !compileScriptSource(source, script.code)) {
      TakenError e = errorRecord().take(functionName);
      std::fprintf(stderr, "vantrel-cli: %s: %s", path.c_str(), toUtf8(e.message).c_str());
      if (e.line > 0) std::fprintf(stderr, " (line %d)", e.line);
      std::fputc('\n', stderr);
      return 1;
    }
    script.name = source.name;
    script.declarations = parameterListText(source.params);
    script.entryId = id++;
    scripts.push_back(std::move(script));
  }
  std::string why;
  if (!writeCodeFile(FilePath(out), scripts, &why)) {
    std::fprintf(stderr, "vantrel-cli: cannot write %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vantrel::cli
