// StackMachineEvaluator: the notebook's real evaluation of entries.
//
// An entry is compiled (script form when the first row has no label, list
// form otherwise; script entries are only compiled), then run by a ScriptVm on the variable table of the context, so
// assignments and user functions made by one entry are seen by the next.
// The result is stored as an ExprResultView; the entry's decimal flag picks
// exact or decimal display and flips on every evaluation (1/3, 0.33333,
// 1/3, ...). Errors are taken from the error record into the entry's result
// state; an exhausted node pool becomes "Out of memory".
//
// Script entries are only compiled; they become functions that later entries
// call by name (app/script_functions.h). An entry whose value is
// include("name") becomes an include entry that provides the functions of
// that code file or notebook and shows them.
//
// The evaluator belongs to the Engine (app/engine.h), which makes it after
// wiring the engine: it then adds the stack machine's hooks that need the
// notebook (printing, Escape through context.cancelRequested, "ans" and
// Ans(n) from the values of earlier entries, and the notebook's script
// functions), and removes them when it goes.
#pragma once

#include "app/entry_evaluator.h"
#include "core/expr.h"

namespace vantrel {

class Engine;

class StackMachineEvaluator final : public EntryEvaluator {
 public:
  ~StackMachineEvaluator() override;
  StackMachineEvaluator(const StackMachineEvaluator&) = delete;
  StackMachineEvaluator& operator=(const StackMachineEvaluator&) = delete;

  void evaluate(Entry& entry, const EvaluationContext& context) override;

  // A new pool copy of the exact value the entry's last evaluation kept for
  // "ans" (before the display form was chosen); null when it has none.
  Expr* storedValue(const Entry& entry) const;

 private:
  friend class Engine;
  StackMachineEvaluator();
};

}  // namespace vantrel
