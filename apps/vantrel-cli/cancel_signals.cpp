#include "apps/vantrel-cli/cancel_signals.h"

#include <csignal>
#include <sys/time.h>
#include <unistd.h>

namespace vantrel::cli {
namespace {

volatile sig_atomic_t g_cancel = 0;
volatile sig_atomic_t g_inEntry = 0;
volatile sig_atomic_t g_signalsThisEntry = 0;
volatile sig_atomic_t g_promptInterrupt = 0;
volatile sig_atomic_t g_policy = 0;  // SignalPolicy

void onSignal(int sig) {
  if (g_inEntry) {
    g_signalsThisEntry = g_signalsThisEntry + 1;
    if (g_signalsThisEntry >= 2) _exit(128 + sig);
    g_cancel = 1;
    return;
  }
  if (sig == SIGINT && g_policy == static_cast<int>(SignalPolicy::Prompt)) {
    g_promptInterrupt = 1;
    return;
  }
  _exit(128 + sig);
}

void onAlarm(int) { g_cancel = 1; }

void setTimer(double seconds) {
  itimerval t{};
  if (seconds > 0) {
    t.it_value.tv_sec = static_cast<time_t>(seconds);
    t.it_value.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(t.it_value.tv_sec)) * 1e6);
    if (t.it_value.tv_sec == 0 && t.it_value.tv_usec == 0) t.it_value.tv_usec = 1;
  }
  setitimer(ITIMER_REAL, &t, nullptr);
}

}  // namespace

void installCancelSignals(SignalPolicy policy) {
  setSignalPolicy(policy);
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a read at the prompt returns on Ctrl-C
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  struct sigaction alarm {};
  alarm.sa_handler = onAlarm;
  sigemptyset(&alarm.sa_mask);
  alarm.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &alarm, nullptr);
}

void setSignalPolicy(SignalPolicy policy) { g_policy = static_cast<int>(policy); }

void beginEntry(double timeoutSeconds) {
  g_cancel = 0;
  g_signalsThisEntry = 0;
  g_inEntry = 1;
  setTimer(timeoutSeconds);
}

void endEntry() {
  setTimer(0);
  g_inEntry = 0;
  g_cancel = 0;
}

bool takeCancelRequest() {
  if (!g_cancel) return false;
  g_cancel = 0;
  return true;
}

bool takePromptInterrupt() {
  if (!g_promptInterrupt) return false;
  g_promptInterrupt = 0;
  return true;
}

}  // namespace vantrel::cli
