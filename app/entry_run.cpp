#include "app/entry_run.h"

#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "lang/eval_hooks.h"
#include "lang/eval_messages.h"
#include "lang/stack_machine.h"
#include "numeric/function_evaluation.h"

namespace vantrel {

namespace {

// A circular call of a constant kept exact (sin(31)): its value depends on
// the angle unit. A call of a variable (sin(x)) has no value yet.
bool holdsCircularCall(const Expr* e, int depth = 0) {
  if (!e || depth > kMaxExprDepth) return false;
  if (e->is(ExprKind::Call) && !isUserCall(e) && e->tag <= FunctionId::Acot && e->count == 1 &&
      isConstant(e->child(0)))
    return true;
  for (uint32_t i = 0; i < e->count; ++i)
    if (holdsCircularCall(e->child(i), depth + 1)) return true;
  return false;
}

}  // namespace

Expr* runEntryCode(std::vector<Instr> code, VariableTable& variables) {
  if (evalState().runLevel == 0) resetAngleUseCount();
  ScriptVm vm(std::move(code));
  Expr* result = vm.run(variables);
  if (nodePool().outOfMemory()) {
    // Whatever else failed on the way, the cause is the exhausted pool.
    errorRecord().clear();
    errorRecord().record(-1, u"", messages::kOutOfMemory);
    return nullptr;
  }
  return result;
}

Expr* approximateInEntryModes(const Expr* result) {
  const EvalState& state = evalState();
  ScopedEvalModes modes(state.endEvalMode, state.endAngleMode);
  return hookApproximate(deepCopy(result));
}

WString angleMarker(const Expr* shown) {
  if (angleUseCount() == 0 && !holdsCircularCall(shown)) return {};
  return evalState().endAngleMode == AngleMode::Degrees ? u"Deg" : u"Rad";
}

}  // namespace vantrel
