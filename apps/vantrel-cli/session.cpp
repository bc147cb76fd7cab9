#include "apps/vantrel-cli/session.h"

#include "app/code_file.h"
#include "app/entry_evaluator.h"
#include "app/entry_run.h"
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

namespace vantrel::cli {

namespace {
Session* g_session = nullptr;

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string takenName(const TakenError& e) { return toUtf8(e.name); }

// The printer draws tables as grids and has no text for them; on one line a
// table is the list of its rows, an empty cell written "".
WString resultText(const Expr* e, const PrintSettings& settings) {
  if (!e->is(ExprKind::Table)) return toHumanText(e, settings);
  WString text = u"[";
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* row = e->child(i);
    if (i) text += u',';
    text += u'[';
    for (uint32_t j = 0; row->is(ExprKind::List) && j < row->count; ++j) {
      if (j) text += u',';
      WString cell = toHumanText(row->child(j), settings);
      text += cell.empty() ? WString(u"\"\"") : cell;
    }
    text += u']';
  }
  return text + u"]";
}
}  // namespace

// The hooks that need the session: printing, earlier results, cancelling.
struct SessionHooks {
  static WString printText(const Expr* e) { return toHumanText(e, g_session->m_print); }
  static Expr* entryValue(int index) {
    if (index < 0 || index >= static_cast<int>(g_session->m_results.size())) return nullptr;
    return g_session->m_results[index].value();
  }
  static bool escapePressed() { return takeCancelRequest(); }
};

std::string EntryOutcome::errorText() const {
  if (status == "message" || status == "out of memory") return message;
  std::string text;
  auto add = [&](const std::string& label, const std::string& value) {
    if (!text.empty()) text += "  ";
    text += label + value;
  };
  if (!function.empty()) add("Function: ", function);
  if (line > 0 && (multiLine || !function.empty())) add("Line: ", std::to_string(line));
  add("Error: ", message);
  if (!detail.empty()) add("Try: ", detail);
  return text;
}

Session::Session(const Settings& settings) : m_settings(settings) {
  g_session = this;
  m_print.format = numberFormat(settings);
  applyEvaluationModes(settings);
  useDataFolder(documentsFolder());
  EvalHooks& hooks = evalHooks();
  hooks.printText = SessionHooks::printText;
  hooks.entryValue = SessionHooks::entryValue;
  hooks.escapePressed = SessionHooks::escapePressed;
}

Session::~Session() {
  if (g_session == this) g_session = nullptr;
}

EntryOutcome Session::evaluate(const std::string& utf8) {
  EntryOutcome out;
  out.input = utf8;
  out.multiLine = utf8.find('\n') != std::string::npos;
  const auto start = std::chrono::steady_clock::now();
  errorRecord().clear();

  std::vector<Instr> code;
  CompileOptions options;
  options.entryIndex = static_cast<int>(m_results.size());
  Expr* result = nullptr;
  if (compileText(fromTypedUtf8(utf8), code, options)) {
    result = runEntryCode(std::move(code), m_variables);
  } else if (!errorRecord().hasError()) {
    errorRecord().record(-1, u"", messages::kNoOutput);
  }

  Variable& stored = m_results.emplace_back();
  if (result) {
    PrintSettings exact = m_print;
    exact.exact = evalMode() == EvalMode::Exact;
    out.text = toUtf8(resultText(result, exact));
    out.latex = toLatex(result, exact);
    stored.store(result);
    Expr* numeric = hookApproximate(deepCopy(result));
    PrintSettings decimal = m_print;
    decimal.exact = false;
    out.decimal = numeric ? toUtf8(resultText(numeric, decimal)) : out.text;
    out.latexDecimal = numeric ? toLatex(numeric, decimal) : out.latex;
    out.ok = true;
    out.status = "ok";
  } else if (errorRecord().hasError()) {
    TakenError e = errorRecord().take(functionName);
    out.function = takenName(e);
    out.line = e.line;
    out.message = toUtf8(e.message);
    out.detail = toUtf8(e.detail);
    if (e.state == ErrorState::Cancelled) out.status = "cancelled";
    else if (e.state == ErrorState::UserMessage) out.status = "message";
    else if (e.message == messages::kOutOfMemory) out.status = "out of memory";
    else out.status = "error";
  } else {
    // A script that stopped itself ("return(self)" in a function).
    out.ok = true;
    out.status = "ok";
  }
  const auto end = std::chrono::steady_clock::now();
  out.ms = std::chrono::duration<double, std::milli>(end - start).count();
  return out;
}

bool Session::load(const std::string& path, std::string& message) {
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
