#include "apps/vantrel-cli/cancel_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace vantrel::cli {
namespace {

// Shared with the handlers. Lock-free atomics are safe to use in a handler,
// and exchange() lets a flag be tested and cleared in one step, so a signal
// can never fall between the test and the clear.
using Flag = std::atomic<int>;
static_assert(Flag::is_always_lock_free);
Flag g_cancel{0};  // the entry is to stop; stays set until it ends
Flag g_polled{0};  // the evaluation has polled since the last signal
Flag g_inEntry{0};
Flag g_promptInterrupt{0};
Flag g_endSession{0};
Flag g_policy{0};  // SignalPolicy

// The self-pipe of the prompt: [0] is polled by the reader, [1] written by
// the handler. Both ends are non-blocking, so a full pipe never blocks the
// handler (one unread byte is wake-up enough).
int g_wake[2] = {-1, -1};

void wakePrompt() {
  if (g_wake[1] < 0) return;
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
  errno = saved;
}

void onSignal(int sig) {
  const bool prompt = g_policy == static_cast<int>(SignalPolicy::Prompt);
  if (sig == SIGTERM && prompt) g_endSession = 1;
  if (g_inEntry) {
    const bool requested = g_cancel.exchange(1) != 0;
    const bool polled = g_polled.exchange(0) != 0;
    if (requested && !polled) _exit(128 + sig);
    return;
  }
  if (prompt) {
    g_promptInterrupt = 1;
    wakePrompt();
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

bool openWakePipe() {
  if (g_wake[0] >= 0) return true;
  return pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) == 0;
}

}  // namespace

void installCancelSignals(SignalPolicy policy) {
  // Without the pipe the prompt could not be woken; exiting on a signal
  // between entries is then the safe fallback.
  if (policy == SignalPolicy::Prompt && !openWakePipe()) policy = SignalPolicy::Batch;
  g_policy = static_cast<int>(policy);
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  // SIGINT and SIGTERM block each other, so one handler run never
  // interrupts another.
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, SIGTERM);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  struct sigaction alarm {};
  alarm.sa_handler = onAlarm;
  sigemptyset(&alarm.sa_mask);
  alarm.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &alarm, nullptr);
}

void beginEntry(double timeoutSeconds) {
  g_cancel = 0;
  g_polled = 0;
  g_inEntry = 1;
  // A signal between the prompt and here (Ctrl-C just after Enter) is meant
  // for this entry. From here on the handler raises the request itself.
  if (g_promptInterrupt.exchange(0)) g_cancel = 1;
  setTimer(timeoutSeconds);
}

void endEntry() {
  setTimer(0);
  g_inEntry = 0;
  g_cancel = 0;
}

bool takeCancelRequest() {
  // Polled at every statement start, so two plain accesses. Marking the poll
  // first means a signal that comes in between still finds it marked.
  g_polled.store(1, std::memory_order_relaxed);
  return g_cancel.load(std::memory_order_relaxed) != 0;
}

int promptWakeFd() { return g_policy == static_cast<int>(SignalPolicy::Prompt) ? g_wake[0] : -1; }

void drainPromptWake() {
  if (g_wake[0] < 0) return;
  char buffer[64];
  while (read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

bool takePromptInterrupt() { return g_promptInterrupt.exchange(0) != 0; }

bool sessionEndRequested() { return g_endSession != 0; }

}  // namespace vantrel::cli
