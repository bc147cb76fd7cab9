// vantrel-cli evaluation: batches of entries from -e or standard input, and
// the settings and files every evaluation starts from.
#include "apps/vantrel-cli/cli_options.h"

#include "app/settings.h"
#include "apps/vantrel-cli/cancel_signals.h"
#include "apps/vantrel-cli/repl.h"
#include "apps/vantrel-cli/session.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace vantrel::cli {
namespace {

// One line of standard input without its line end (LF or CR LF); false at
// the end of the input. The C library's reader keeps its buffer between
// lines, which a batch of many short entries notices.
bool readInputLine(std::string& line) {
  // The buffer and its capacity persist between calls; getline reuses the buffer and grows it only
  // when a line is longer.
  static char* buffer = nullptr;
  static size_t capacity = 0;
  const ssize_t length = ::getline(&buffer, &capacity, stdin);
  // getline returns -1 at the end of input or on a read error; both end the loop.
  if (length < 0) return false;
  line.assign(buffer, size_t(length));
  // LF is removed before CR, so "2+3\r\n" becomes "2+3".
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// A JSON string literal of UTF-8 text: runs of plain characters are copied
// whole, the others escaped.
std::string jsonString(const std::string& s) {
  std::string out;
  // The 2 is for the quotes; escapes can still make the result grow beyond this.
  out.reserve(s.size() + 2);
  out += '"';
  // plain is where the current run of unescaped bytes starts.
  size_t plain = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = s[i];
    // Every byte from 0x20 up is copied as is, UTF-8 lead and continuation bytes included; only
    // control bytes, quotes and backslashes get escaped.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      }
    }
  }
  // Copies the run after the last escape, or the whole string when nothing was escaped.
  out.append(s, plain, std::string::npos);
  out += '"';
  return out;
}

std::string jsonOrNull(const std::string& s, bool present) {
  return present ? jsonString(s) : "null";
}

void printJson(const EntryOutcome& o) {
  char ms[32];
  // Milliseconds with three decimals: 12.3456 prints as "12.346".
  std::snprintf(ms, sizeof ms, "%.3f", o.ms);
  // A failed entry reports null for text, decimal and latex.
  bool failed = !o.ok;
  // The keys always come in this order. "line" is null unless positive, and "page" and "items"
  // appear only when a page is set.
  std::string line = "{\"input\":" + jsonString(o.input) +
                     ",\"text\":" + jsonOrNull(o.text, !failed) +
                     ",\"decimal\":" + jsonOrNull(o.decimal, !failed) +
                     ",\"latex\":" + jsonOrNull(o.latex, !failed) +
                     ",\"status\":" + jsonString(o.status) +
                     ",\"function\":" + jsonOrNull(o.function, !o.function.empty()) +
                     ",\"line\":" + (o.line > 0 ? std::to_string(o.line) : "null") +
                     ",\"message\":" + jsonOrNull(o.message, !o.message.empty()) +
                     ",\"detail\":" + jsonOrNull(o.detail, !o.detail.empty()) +
                     ",\"angle\":" + jsonOrNull(o.angle, !o.angle.empty()) +
                     (o.page.empty() ? std::string()
                                     : ",\"page\":" + jsonString(o.page) + ",\"items\":" + std::to_string(o.items)) +
                     ",\"ms\":" + ms + "}\n";
  std::fputs(line.c_str(), stdout);
}

struct SettingChoice {
  const char* name;
  const char* values[5];
};

// A line of only spaces, tabs or CR counts as blank.
bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

// Returns false for a missing '=', an unknown name or an unknown value; a rejected value leaves
// the field as it was.
bool applySetting(Settings& s, const std::string& assignment) {
  size_t eq = assignment.find('=');
  if (eq == std::string::npos) return false;
  std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
  // pick stores the matched value's position in the list: "notation=engineering" gives 2.
  auto pick = [&](std::initializer_list<const char*> values, int& field) {
    int i = 0;
    for (const char* v : values) {
      if (value == v) {
        field = i;
        return true;
      }
      ++i;
    }
    return false;
  };
  auto flag = [&](bool& field) {
    // Only the exact words "on" and "off" are accepted.
    if (value == "on") field = true;
    else if (value == "off") field = false;
    else return false;
    return true;
  };
  if (name == "number-mode") return pick({"fractions", "decimals"}, s.numberMode);
  if (name == "notation") return pick({"normal", "scientific", "engineering"}, s.notation);
  if (name == "evaluation") return pick({"symbolic", "numerical"}, s.evaluationMode);
  if (name == "angle") {
    int mode = 0;
    if (!pick({"radians", "degrees"}, mode)) return false;
    // The current always-graph-in-radians choice is passed back unchanged.
    applyAngleMode(s, mode, alwaysGraphInRadians(s));
    return true;
  }
  if (name == "complex") {
    int polar = 0;
    if (!pick({"rectangular", "polar"}, polar)) return false;
    s.polarComplex = polar == 1;
    return true;
  }
  if (name == "smart-solve") return flag(s.smartSolve);
  if (name == "math-library") return flag(s.includeMathLibrary);
  if (name == "precision") {
    // Allowing one or two digits only keeps std::stoi from throwing. "17" still gets past this
    // check and is rejected by the next one.
    if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
      return false;
    int p = std::stoi(value);
    if (p > 16) return false;
    s.precision = p;
    return true;
  }
  if (name == "fraction-limit") {
    // The value must match the number's exact decimal text, so "0100000" is rejected.
    for (int limit : {1000, 100000, 10000000, 0})
      if (value == std::to_string(limit)) {
        s.fractionLimit = limit;
        return true;
      }
    return false;
  }
  return false;
}

int runEvaluateMode(const CliOptions& options) {
  Settings settings;
  // The settings file is read first. Each --set is then applied in order, so a later one overrides
  // both an earlier one and the file.
  readSettings(defaultSettingsPath(), settings);
  for (const std::string& assignment : options.settings) {
    if (!applySetting(settings, assignment)) {
      std::fprintf(stderr, "vantrel-cli: unknown setting '%s' (see --help)\n", assignment.c_str());
      // Exit status 2 means a bad setting; 1 means a file failed to load.
      return 2;
    }
  }
  Session session(settings, options.decimal);
  for (const std::string& path : options.loads) {
    std::string message;
    if (!session.load(path, message)) {
      std::fprintf(stderr, "vantrel-cli: %s\n", message.c_str());
      return 1;
    }
  }
  // The REPL runs only when there is no -e, standard input is a terminal and --jsonl is off. With
  // --jsonl a terminal is read line by line as a batch.
  const bool interactive = options.expressions.empty() && isatty(STDIN_FILENO);
  if (interactive && !options.jsonl) return runRepl(session, options);

  OutcomeForms forms;
  // JSON output needs the plain and LaTeX texts; otherwise the shown form is used, or its LaTeX
  // when --latex is given.
  forms.shown = !options.jsonl;
  forms.texts = options.jsonl;
  forms.latex = options.jsonl;
  forms.shownLatex = options.latex && !options.jsonl;
  session.setForms(forms);
  session.setPlotKey(options.plotKey);
  session.setPageKind(options.pageKind);

  // This comes after the REPL branch, so the batch policy applies here: a signal between entries
  // ends the program.
  installCancelSignals(SignalPolicy::Batch);
  bool anyError = false;
  auto evaluate = [&](const std::string& text) {
    // The timer is armed only around the evaluation; endEntry disarms it and clears any cancel
    // request before the result is printed.
    beginEntry(options.timeout);
    EntryOutcome o = session.evaluate(text);
    endEntry();
    // Only statuses other than "ok" and "message" make the exit status 1.
    if (o.status != "ok" && o.status != "message") anyError = true;
    if (options.jsonl) {
      printJson(o);
    } else if (o.ok && options.latex) {
      std::printf("%s\n", o.shownLatex.c_str());
    } else if (o.ok) {
      std::printf("%s\n", o.shown.c_str());
    } else {
      // A failed entry prints its error text even under --latex.
      std::printf("%s\n", o.errorText().c_str());
    }
    // Flushing after each entry means a reader on a pipe sees every result as soon as it is ready.
    std::fflush(stdout);
  };
  if (!options.expressions.empty()) {
    for (const std::string& text : options.expressions) evaluate(text);
  } else {
    std::string line;
    while (readInputLine(line)) {
      // Blank lines are neither evaluated nor echoed.
      if (isBlank(line)) continue;
      evaluate(line);
    }
  }
  return anyError ? 1 : 0;
}

int runCompileMode(const CliOptions& options) {
  // compileCodeFile's result is returned as the exit status.
  return compileCodeFile(options.compileOutput, options.sources);
}

}  // namespace vantrel::cli
