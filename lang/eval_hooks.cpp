#include "lang/eval_hooks.h"

#include "core/expr_dump.h"

#include <chrono>

namespace vantrel {

EvalHooks& evalHooks() {
  static EvalHooks hooks;
  return hooks;
}

Expr* hookCanonicalize(Expr* e) {
  if (!e) return nullptr;
  return evalHooks().canonicalize ? evalHooks().canonicalize(e) : e;
}

Expr* hookApproximate(Expr* e) {
  if (!e) return nullptr;
  return evalHooks().approximate ? evalHooks().approximate(e) : e;
}

int64_t hookTickCount() {
  if (evalHooks().tickCount) return evalHooks().tickCount();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

WString hookPrintText(const Expr* e) {
  if (evalHooks().printText) return evalHooks().printText(e);
  return toWString(debugForm(e));
}

bool hookEscapePressed() { return evalHooks().escapePressed && evalHooks().escapePressed(); }

}  // namespace vantrel
