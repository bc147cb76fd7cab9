#include "apps/vantrel-cli/repl.h"

#include "apps/vantrel-cli/cancel_signals.h"
#include "apps/vantrel-cli/session.h"
#include "ui/platform/files.h"

#include <histedit.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace vantrel::cli {
namespace {

const char* prompt(EditLine*) { return "> "; }

// The history file in the user's state folder.
std::string historyPath() {
  FilePath folder = stateFolder();
  if (!createFolder(folder)) return {};
  return (folder / "history").string();
}

}  // namespace

int runRepl(Session& session, const CliOptions& options) {
  installCancelSignals(SignalPolicy::Prompt);
  const bool colour = isatty(STDOUT_FILENO);
  EditLine* el = el_init("vantrel-cli", stdin, stdout, stderr);
  History* hist = history_init();
  HistEvent event;
  history(hist, &event, H_SETSIZE, 1000);
  history(hist, &event, H_SETUNIQUE, 1);
  const std::string path = historyPath();
  if (!path.empty()) history(hist, &event, H_LOAD, path.c_str());
  el_set(el, EL_PROMPT, prompt);
  el_set(el, EL_EDITOR, "emacs");
  el_set(el, EL_HIST, history, hist);
  el_source(el, nullptr);

  std::printf("Vantrel 0.1.0. Ctrl-D quits, Ctrl-C cancels.\n");
  bool anyError = false;
  for (;;) {
    int count = 0;
    const char* raw = el_gets(el, &count);
    if (takePromptInterrupt()) {
      // Ctrl-C at the prompt: drop what was typed and start a new line.
      std::printf("\n");
      el_reset(el);
      continue;
    }
    if (!raw || count <= 0) break;  // Ctrl-D or end of input
    std::string line(raw, static_cast<size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    history(hist, &event, H_ENTER, line.c_str());
    if (!path.empty()) history(hist, &event, H_SAVE, path.c_str());

    beginEntry(options.timeout);
    EntryOutcome o = session.evaluate(line);
    endEntry();
    if (o.ok) {
      std::string shown = o.text;
      if (!o.decimal.empty() && o.decimal != o.text) shown += "  \xE2\x89\x88 " + o.decimal;
      std::printf("%s\n", shown.c_str());
    } else {
      if (o.status != "message") anyError = true;
      std::printf(colour ? "\x1b[31m%s\x1b[0m\n" : "%s\n", o.errorText().c_str());
    }
    std::fflush(stdout);
  }
  std::printf("\n");
  history_end(hist);
  el_end(el);
  return anyError ? 1 : 0;
}

}  // namespace vantrel::cli
