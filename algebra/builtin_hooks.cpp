/*
 * Keeps one process-wide set of callbacks in g_hooks, and gives each wrapper a fallback when its
 * callback is empty: no library call, the debug form for printing, and the C library's clock for
 * local time.
 */
#include "algebra/builtin_hooks.h"

#include "core/expr_dump.h"

#include <chrono>
#include <ctime>

namespace vantrel {

namespace {
BuiltinHooks g_hooks;
}  // namespace

void setBuiltinHooks(const BuiltinHooks& hooks) { g_hooks = hooks; }
const BuiltinHooks& builtinHooks() { return g_hooks; }

Expr* callLibraryFunction(WStringView name, Expr* arguments) {
  // A null argument list also gives null, without calling the hook.
  if (!g_hooks.callLibraryFunction || !arguments) return nullptr;
  return g_hooks.callLibraryFunction(name, arguments);
}

WString printedText(const Expr* e) {
  if (g_hooks.printExpr) return g_hooks.printExpr(e);
  return fromUtf8(debugForm(e));
}

LocalTime currentLocalTime() {
  if (g_hooks.localTime) return g_hooks.localTime();
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  const auto sinceEpoch = now.time_since_epoch();
  // The milliseconds come from the same instant as the seconds; for example, 1234567 ms since the
  // epoch gives 567.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     static_cast<int>(millis)};
}

}  // namespace vantrel
