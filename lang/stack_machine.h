// ScriptVm: the stack machine that runs compiled entries and scripts.
//
// A run walks an Instr array (lang/instr.h) over a stack of Expr pointers and
// returns one expression tree, the value of the entry or script; null means
// an error was recorded (core/error_record.h), the run was cancelled, or a
// script asked to stop. Trees are built from the node pool, which is rewound
// at every statement start to the mark the run took when it began: whatever
// must outlive a statement lives in the VariableTable.
//
// Key concepts:
// - The first run that starts while no other is active is the top-level run:
//   it rewinds the whole pool, saves the global EvalMode and AngleMode and
//   restores them when it ends, so a setting word lasts for one evaluation.
// - Calls are routed in order: user function, script function of the notebook
//   (through the hooks), code-file function, element access of a list
//   variable, and finally an unevaluated call. Built-ins go to the dispatcher
//   hook; without one they stay unevaluated.
// - Escape (Ctrl-C, a timeout) is polled at every statement start only.
// - Limits: 200 runs of one machine at once ("Out of script memory"), 200
//   nested function calls ("Out of stack memory"), 10 open blocks per run.
#pragma once

#include "core/eval_mode.h"
#include "core/expr.h"
#include "core/wstring.h"
#include "lang/control_flow.h"
#include "lang/instr.h"
#include "lang/resolve.h"
#include "lang/script_parameters.h"
#include "lang/variables.h"

#include <cstdint>
#include <vector>

namespace vantrel {

// Runs of one machine active at once.
inline constexpr int kMaxRunDepth = 200;
// Nested calls of script and code-file functions.
inline constexpr int kMaxCallDepth = 200;
// Distinct variable names of one function (slots are one byte).
inline constexpr int kMaxFunctionVariables = 255;

// State shared by all machines.
struct EvalState {
  int runLevel = 0;        // 0 when nothing runs
  int callDepth = 0;       // nested function calls with local tables
  int64_t timeOrigin = 0;  // "reset" sets it; "time" counts from it
  VariableTable* globals = nullptr;  // the table of the latest top-level run
  // The modes the latest top-level run ended in, its setting words included,
  // before they were restored: a result's decimal form is computed in them.
  EvalMode endEvalMode = EvalMode::Exact;
  AngleMode endAngleMode = AngleMode::Radians;
};

// Runs the script or code-file function `name` that accepts the elements of
// the List `arguments` (the library's way into functions written in the
// language). Null when there is none (`found` false) or its run gives nothing.
Expr* callLibraryFunction(WStringView name, Expr* arguments, bool& found);
EvalState& evalState();

class ScriptVm {
 public:
  ScriptVm() = default;
  explicit ScriptVm(std::vector<Instr> code) { setCode(std::move(code)); }

  void setCode(std::vector<Instr> code);
  const std::vector<Instr>& code() const { return m_code; }
  // The script's name, shown with its errors; empty for an ordinary entry.
  void setSource(WString name) { m_source = std::move(name); }
  const WString& source() const { return m_source; }
  void setParameters(std::vector<ScriptParameter> params) { m_params = std::move(params); }
  const std::vector<ScriptParameter>& parameters() const { return m_params; }
  // Off while the machine evaluates plot expressions and for code-file
  // functions: no look-up of the notebook's script functions.
  void setScriptLookup(bool enabled) { m_scriptLookup = enabled; }

  // Runs the code on `variables`.
  Expr* run(VariableTable& variables) { return run(variables, false); }
  // Runs the code as a function: a local table (its parent the global table
  // of `caller`) receives the arguments of `call` bound to the parameters.
  Expr* callAsFunction(const Expr* call, VariableTable& caller);

 private:
  struct Run;
  Expr* run(VariableTable& variables, bool asFunction);
  Expr* execute(Run& r);
  bool startStatement(const Instr& in, Run& r);
  bool finishValue(Expr* value, Run& r, Expr*& result);
  bool assignStatement(Expr* equation, Run& r, Expr*& result);
  bool applyOperator(const Instr& in, Run& r);
  bool applyRelation(uint8_t op, Run& r);
  bool applyCompoundAssignment(uint8_t op, Run& r);
  bool applyIncrement(uint8_t op, Run& r);
  bool applyRange(Run& r);
  bool applySetting(const Instr& in, Run& r);
  bool applyCall(const Instr& in, Run& r);
  bool applyControlCall(uint8_t id, Expr* call, Run& r);
  bool applyLoop(Expr* call, Run& r);
  bool applyBuiltin(Expr* call, Run& r);
  bool applyBuiltinFallback(Expr* call, Run& r);
  bool callNamed(WStringView name, int order, Expr* call, Run& r);
  Expr* applyUserFunction(const Variable& f, int order, Expr* call, Run& r, bool& applied);
  bool closeBlock(Run& r);
  void breakBlock(Run& r);
  bool pushFrame(const ControlFrame& frame, Run& r);
  WString argumentName(size_t callIndex, const Expr* value) const;
  void traceAssignment(WStringView name, const Expr* value, const Run& r) const;
  bool fail(Run& r, std::u16string_view message);

  std::vector<Instr> m_code;
  std::vector<ResolvedInstr> m_resolved;  // one per instruction (lang/resolve.h)
  WString m_source;
  std::vector<ScriptParameter> m_params;
  bool m_scriptLookup = true;
  int m_depth = 0;
  int m_nameCount = 0;  // distinct variable names in the code
};

}  // namespace vantrel
