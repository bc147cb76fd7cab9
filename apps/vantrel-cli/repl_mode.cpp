#include "apps/vantrel-cli/repl.h"

#include "apps/vantrel-cli/cancel_signals.h"
#include "apps/vantrel-cli/session.h"
#include "ui/platform/files.h"

#include <histedit.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace vantrel::cli {
namespace {

const char* prompt(EditLine*) { return "> "; }

// Errors are shown in red only on a terminal that can show colour: not when
// the output is redirected, not on a "dumb" terminal, and not when the user
// asks for no colour with a non-empty NO_COLOR.
bool useColour() {
  if (!isatty(STDOUT_FILENO)) return false;
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return false;
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

// The history file in the user's state folder.
std::string historyPath() {
  FilePath folder = stateFolder();
  if (!createFolder(folder)) return {};
  return (folder / "history").string();
}

// Set by readCharacter when a signal ended the read, for the loop in runRepl
// (which cannot tell an interrupted el_gets from the text it returns).
bool g_readInterrupted = false;

// Decodes UTF-8 one byte at a time. A malformed sequence gives U+FFFD, so
// the user sees where the text went wrong instead of losing it.
class Utf8Decoder {
 public:
  // Takes the next byte; true when `out` holds a character.
  bool feed(unsigned char byte, wchar_t& out) {
    if (m_need == 0) {
      if (byte < 0x80) return emit(byte, out);
      if (byte >= 0xC2 && byte <= 0xDF) start(byte & 0x1F, 1, 0x80);
      else if (byte >= 0xE0 && byte <= 0xEF) start(byte & 0x0F, 2, 0x800);
      else if (byte >= 0xF0 && byte <= 0xF4) start(byte & 0x07, 3, 0x10000);
      else return emit(0xFFFD, out);
      return false;
    }
    if ((byte & 0xC0) != 0x80) {
      m_held = byte;
      m_need = 0;
      return emit(0xFFFD, out);
    }
    m_value = (m_value << 6) | (byte & 0x3F);
    if (--m_need > 0) return false;
    const bool valid = m_value >= m_min && m_value <= 0x10FFFF && !(m_value >= 0xD800 && m_value <= 0xDFFF);
    return emit(valid ? m_value : 0xFFFD, out);
  }
  // The byte that broke off the sequence before it: it starts the next
  // character and is to be fed again. -1 when there is none.
  int takeHeld() {
    const int byte = m_held;
    m_held = -1;
    return byte;
  }
  void reset() {
    m_need = 0;
    m_held = -1;
  }

 private:
  void start(char32_t bits, int need, char32_t min) {
    m_value = bits;
    m_need = need;
    m_min = min;
  }
  static bool emit(char32_t c, wchar_t& out) {
    out = static_cast<wchar_t>(c);
    return true;
  }
  char32_t m_value = 0;
  char32_t m_min = 0;
  int m_need = 0;
  int m_held = -1;
};

Utf8Decoder g_decoder;

// libedit's character reader. It waits on the terminal and on the signal
// wake pipe together: a Ctrl-C that arrives at any moment, also while the
// editor is busy redrawing rather than blocked in a read, ends the read
// straight away. Returns 1 with a character, 0 at end of input, -1 when
// interrupted or on a read error (el_gets then returns).
int readCharacter(EditLine*, wchar_t* out) {
  *out = 0;
  for (;;) {
    if (takePromptInterrupt() || sessionEndRequested()) {
      g_readInterrupted = true;
      g_decoder.reset();
      errno = EINTR;
      return -1;
    }
    int byte = g_decoder.takeHeld();
    if (byte < 0) {
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {promptWakeFd(), POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return -1;
      }
      if (fds[1].revents != 0) drainPromptWake();
      if (fds[0].revents == 0) continue;
      unsigned char c = 0;
      const ssize_t n = read(STDIN_FILENO, &c, 1);
      if (n == 0) return 0;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return -1;
      }
      byte = c;
    }
    if (g_decoder.feed(static_cast<unsigned char>(byte), *out)) return 1;
  }
}

}  // namespace

int runRepl(Session& session, const CliOptions& options) {
  installCancelSignals(SignalPolicy::Prompt);
  // The editor keeps the line as wide characters and converts with the C
  // library, which needs a UTF-8 character type to round-trip what the
  // reader decodes; only the character type changes, not number formats.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "");
  const bool colour = useColour();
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
  el_set(el, EL_GETCFN, readCharacter);
  el_source(el, nullptr);

  std::printf("Vantrel 0.1.0. Ctrl-D quits, Ctrl-C cancels.\n");
  for (;;) {
    // Switch the terminal to editing mode before the prompt shows: a key
    // pressed once the prompt is visible then always reaches the editor.
    // Otherwise the terminal would still be in line mode for a moment, and a
    // Ctrl-D typed then would arrive as a NUL byte instead of end of input.
    el_set(el, EL_PREP_TERM, 1);
    int count = 0;
    const char* raw = el_gets(el, &count);
    if (sessionEndRequested()) break;
    if (g_readInterrupted) {
      // Ctrl-C at the prompt: drop what was typed and start a new line.
      g_readInterrupted = false;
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
      std::string shown = o.shown;
      if (!o.decimal.empty() && o.decimal != o.shown) shown += "  \xE2\x89\x88 " + o.decimal;
      std::printf("%s\n", shown.c_str());
    } else {
      std::printf(colour ? "\x1b[31m%s\x1b[0m\n" : "%s\n", o.errorText().c_str());
    }
    std::fflush(stdout);
    if (sessionEndRequested()) break;
  }
  std::printf("\n");
  history_end(hist);
  el_end(el);
  // Ending the session is not a failure: errors were shown with their
  // entries. Only SIGTERM reports itself, as a signal death would.
  return sessionEndRequested() ? 128 + SIGTERM : 0;
}

}  // namespace vantrel::cli
