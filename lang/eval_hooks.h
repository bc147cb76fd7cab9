// EvalHooks: the services the stack machine needs from the layers above it.
//
// The machine lives in lang/, which may include only core/, yet it simplifies
// values (algebra), calls built-in functions (algebra: differentiation, the
// plot commands and every other family are reached through it), polls the
// Escape key and the clock (platform) and asks the
// notebook for script functions and earlier results (app). Each of these is a
// function pointer here; the program fills them in once at start-up. A hook
// left empty has a neutral meaning, stated beside it, so the machine also runs
// alone in tests: trees stay as the folding builders made them, and built-in
// calls stay unevaluated.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

class VariableTable;

struct EvalHooks {
  // Simplifies a tree into canonical form. Null means failure with the
  // error recorded (or the pool exhausted). Empty: the tree is kept.
  Expr* (*canonicalize)(Expr* e) = nullptr;
  // Numeric evaluation: everything computable becomes a number. Null means
  // failure as above. Empty: the tree is kept.
  Expr* (*approximate)(Expr* e) = nullptr;
  // The built-in library: the value of a built-in call, or null when it gives
  // nothing (after recording an error, or leaving the machine's fallbacks to
  // act). Empty: every built-in gives nothing.
  Expr* (*dispatchBuiltin)(Expr* call, VariableTable& variables) = nullptr;
  // The notations a ᴇ b and r∠t (algebra/notation.h). Empty: the operator
  // fails with "Operator not found".
  Expr* (*scientificNotation)(Expr* a, Expr* b) = nullptr;
  Expr* (*polarForm)(Expr* r, Expr* t) = nullptr;
  // Whether the Escape key (Ctrl-C, a timeout) was pressed since the last
  // poll; the poll clears it. Empty: never.
  bool (*escapePressed)() = nullptr;
  // A millisecond tick count for "time". Empty: a steady clock.
  int64_t (*tickCount)() = nullptr;
  // The one-line text form of a tree, for the detail of "Error" and the trace.
  // Empty: the debug form.
  WString (*printText)(const Expr* e) = nullptr;
  // The value of the entry at `index` for "ans", evaluated again; null when
  // there is none. Empty: no entries.
  Expr* (*entryValue)(int index) = nullptr;
  // A script function of the notebook (script entries, include entries):
  // sets `found` and returns its value (null with an error recorded on
  // failure). Empty: the notebook has none.
  Expr* (*scriptFunction)(WStringView name, Expr* call, VariableTable& variables,
                          bool& found) = nullptr;
};

// The program's hooks; the Engine (app/engine.h) fills them in.
EvalHooks& evalHooks();

// Sets the hooks for a scope and restores the previous ones when it ends:
// for code that runs the machine without an Engine (the language's own tests).
class ScopedEvalHooks {
 public:
  explicit ScopedEvalHooks(const EvalHooks& hooks) : m_saved(evalHooks()) { evalHooks() = hooks; }
  ~ScopedEvalHooks() { evalHooks() = m_saved; }
  ScopedEvalHooks(const ScopedEvalHooks&) = delete;
  ScopedEvalHooks& operator=(const ScopedEvalHooks&) = delete;

 private:
  EvalHooks m_saved;
};

// The hooks with their neutral fallbacks applied.
Expr* hookCanonicalize(Expr* e);
Expr* hookApproximate(Expr* e);
int64_t hookTickCount();
WString hookPrintText(const Expr* e);
bool hookEscapePressed();

}  // namespace vantrel
