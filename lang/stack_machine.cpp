/*
 * Runs compiled scripts: ScriptVm walks a flat instruction array with a value stack, keeping the
 * stack, control frames, program counter and current row in a Run created for each invocation. run
 * prepares the shared EvalState and node pool and saves and restores the evaluation and angle
 * modes around execute, which dispatches each instruction. Statement instructions settle the
 * previous statement's value (simplify it, then assign it if it is an equation), rewind the pool
 * to the run's mark and open or close blocks. Calls go through applyCall to loop and condition
 * handling, to named-call routing (user functions, script and code-file functions, element
 * access), or to the library's dispatchBuiltin hook with a local fallback. Once the shared error
 * record holds an error, run and callAsFunction refuse to start and most steps return false,
 * unwinding to the outermost run.
 */
#include "lang/stack_machine.h"

#include "core/complex_power.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/math_constants.h"
#include "core/node_pool.h"
#include "core/number_arithmetic.h"
#include "lang/classify.h"
#include "lang/code_file_registry.h"
#include "lang/element_access.h"
#include "lang/eval_hooks.h"
#include "lang/eval_messages.h"
#include "lang/messages.h"
#include "lang/substitution.h"
#include "lang/trace.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace Op = OperatorCode;

namespace {

// Longest list a range a:b may build; the pool could not hold more.
constexpr double kMaxRangeLength = 100000;

// Strings are pushed as symbol nodes (see StringInstr in execute), so a message argument is
// recognised by being a symbol.
bool isString(const Expr* e) { return e && e->is(ExprKind::Symbol); }

// Counts the distinct names a function's code reads or writes.
int countNames(const std::vector<Instr>& code) {
  // Counts each text once however often it appears, using a linear search. callAsFunction compares
  // the count with kMaxFunctionVariables.
  std::vector<WStringView> names;
  for (const Instr& in : code) {
    if (in.op != InstrClass::NameInstr && in.op != InstrClass::TargetInstr) continue;
    if (std::find(names.begin(), names.end(), WStringView(in.text)) == names.end())
      names.push_back(in.text);
  }
  return static_cast<int>(names.size());
}

}  // namespace

// One state is shared by every machine and every nesting level, created on first use.
EvalState& evalState() {
  static EvalState state;
  return state;
}

// The state of one run; nested runs of the same machine each have their own.
struct ScriptVm::Run {
  explicit Run(VariableTable& v) : variables(v) {}
  VariableTable& variables;
  std::vector<Expr*> stack;
  FrameStack frames;
  size_t pc = 0;
  // Stays -1 until the first statement instruction sets the row, so errors raised before then
  // carry no row.
  int line = -1;
  // Pool position taken when the run starts. Each statement rewinds the pool to it, reclaiming
  // nodes built after it.
  uint32_t mark = 0;
  // Set for callAsFunction runs; it changes what Clear and Return(self) do.
  bool asFunction = false;
  bool finished = false;  // "return" ended the run
  // Set by Return together with finished. execute hands it back as soon as that call instruction
  // completes.
  Expr* result = nullptr;

  // Precondition: the stack is non-empty. Callers check its size before popping.
  Expr* pop() {
    Expr* e = stack.back();
    stack.pop_back();
    return e;
  }
};

namespace {

// Whether `name` is the one variable of `body` (constants such as π aside).
bool onlyVariableIs(const Expr* body, WStringView name) {
  // True only when findSingleVariable finds exactly one variable and that variable is name.
  WString found;
  return findSingleVariable(body, found) && found == name;
}

// The body evaluated numerically at name = x: a finite number, or null when
// it does not become one (then the caller substitutes instead).
Expr* numericValueAt(const Expr* body, WStringView name, Expr* x) {
  // Substitutes into a deep copy, so the stored body is left alone. The canonical form is tried
  // first, and approximation only if that is not already a finite number.
  std::vector<WString> names{WString(name)};
  std::vector<Expr*> values{x};
  Expr* value = substituteSymbols(deepCopy(body), names, values);
  if (value) value = hookCanonicalize(value);
  if (value && !isFiniteNumber(value)) value = hookApproximate(value);
  if (!value || !isFiniteNumber(value) || nodePool().outOfMemory()) return nullptr;
  return value;
}

}  // namespace

// m_resolved is indexed in step with m_code, so both must be rebuilt together whenever the code
// changes.
void ScriptVm::setCode(std::vector<Instr> code) {
  m_code = std::move(code);
  m_resolved = resolveInstrs(m_code);
  m_nameCount = countNames(m_code);
}

// Records only the first error, so the message nearest the cause survives as failures unwind. It
// returns false for use in return statements.
bool ScriptVm::fail(Run& r, std::u16string_view message) {
  if (!errorRecord().hasError()) errorRecord().record(r.line, m_source, message);
  return false;
}

// --- Runs ------------------------------------------------------------------------

Expr* ScriptVm::run(VariableTable& variables, bool asFunction) {
  // Refuses to start while an error is pending. It records out of script memory when one more
  // nesting would reach kMaxRunDepth.
  ErrorRecord& errors = errorRecord();
  if (errors.hasError()) return nullptr;
  if (m_depth + 1 >= kMaxRunDepth) {
    errors.record(-1, m_source, messages::kOutOfScriptMemory);
    return nullptr;
  }
  EvalState& state = evalState();
  NodePool& pool = nodePool();
  const bool topLevel = state.runLevel == 0;
  Run r(variables);
  r.asFunction = asFunction;
  r.stack.reserve(m_code.size() + 1);
  // A top-level run (runLevel 0) rewinds the whole pool and stores the global table for
  // callLibraryFunction. A nested run only records the current pool position, so the caller's
  // trees below it stay intact.
  if (topLevel) {
    state.globals = &variables.global();
    pool.rewind();
    r.mark = 0;
    hookEscapePressed();  // a press from before this evaluation does not cancel it
  } else {
    r.mark = pool.used();
  }
  ++m_depth;
  ++state.runLevel;
  // Modes the script changes (Degrees, Numerical, ...) are restored after the run. A top-level run
  // first records the final modes in EvalState.
  const EvalMode savedEval = evalMode();
  const AngleMode savedAngle = angleMode();

  Expr* result = execute(r);

  if (topLevel) {
    state.endEvalMode = evalMode();
    state.endAngleMode = angleMode();
  }
  setEvalMode(savedEval);
  setAngleMode(savedAngle);
  // A top-level run resets the level to 0 outright instead of decrementing it.
  state.runLevel = topLevel ? 0 : state.runLevel - 1;
  --m_depth;
  // When a trace was requested, a successful top-level run returns the trace table instead of its
  // value, and a failed one drops the trace.
  if (topLevel && traceRecord().requested()) {
    if (result) result = traceRecord().takeTable();
    else traceRecord().clear();
  }
  return result;
}

// Checks call depth and name count before binding, so an over-large function fails without
// running.
Expr* ScriptVm::callAsFunction(const Expr* call, VariableTable& caller) {
  ErrorRecord& errors = errorRecord();
  if (errors.hasError()) return nullptr;
  EvalState& state = evalState();
  if (state.callDepth >= kMaxCallDepth) {
    errors.record(-1, m_source, messages::kOutOfStackMemory);
    return nullptr;
  }
  if (m_nameCount > kMaxFunctionVariables) {
    errors.record(-1, m_source, messages::kScriptTooManyVariables);
    return nullptr;
  }
  // The local table is built over the caller's global table, not over the caller's own table.
  VariableTable local(&caller.global());
  if (!bindArguments(m_params, call, local, m_source)) return nullptr;
  // Parameters are traced one level below the caller, the level that run is about to enter.
  if (traceRecord().requested()) {
    for (const ScriptParameter& p : m_params) {
      int slot = local.find(p.name);
      if (slot < 0 || !local.at(slot).hasValue()) continue;
      Expr* value = local.get(slot);
      traceRecord().record(p.name, m_source, -1, state.runLevel + 1, value);
    }
  }
  ++state.callDepth;
  Expr* result = run(local, true);
  --state.callDepth;
  return result;
}

// pc is advanced before dispatch, so r.pc - 1 is the current instruction's index, which m_resolved
// and argumentName look up. A Return ends the run the moment its call instruction completes.
Expr* ScriptVm::execute(Run& r) {
  NodePool& pool = nodePool();
  const size_t end = m_code.size();
  while (r.pc < end) {
    const Instr& in = m_code[r.pc++];
    bool ok = true;
    switch (in.op) {
      case InstrClass::NumberInstr:
        r.stack.push_back(number(Complex(in.number)));
        break;
      case InstrClass::ConstantInstr: {
        double value = 0;
        if (!constantSignValue(in.code, value)) {
          ok = fail(r, messages::kSyntaxError);
          break;
        }
        // Exact mode keeps the constant as its sign so results stay symbolic; other modes push its
        // numeric value.
        r.stack.push_back(evalMode() != EvalMode::Exact ? number(Complex(value))
                                                        : symbolChar(in.code));
        break;
      }
      case InstrClass::NameInstr: {
        Expr* value = nullptr;
        // Names marked as definition parameters or held names are pushed as bare symbols without
        // lookup. Other names are read by name when the code is kLookUpByName and by slot
        // otherwise; an unset name also becomes a symbol.
        if (!m_resolved[r.pc - 1].definitionParameter && !m_resolved[r.pc - 1].heldName)
          value = in.code == kLookUpByName ? r.variables.get(in.text) : r.variables.get(in.code);
        if (value && evalMode() != EvalMode::Exact) value = hookApproximate(value);
        // A null lookup with an error recorded ends the run instead of pushing a symbol.
        if (!value && errorRecord().hasError()) return nullptr;
        r.stack.push_back(value ? value : symbol(in.text));
        break;
      }
      case InstrClass::TargetInstr:
      case InstrClass::StringInstr:
        r.stack.push_back(symbol(in.text));
        break;
      case InstrClass::UserNameInstr: {
        Expr* name = symbol(in.text);
        // A non-zero code is carried in the symbol's value; applyCall reads it back as the
        // derivative order of a named call.
        if (in.code != 0) name->value = Complex(in.code);
        r.stack.push_back(name);
        break;
      }
      case InstrClass::InfinityInstr:
        r.stack.push_back(number(Complex(), NumberTag::PositiveInfinity));
        break;
      case InstrClass::ComplexInfinityInstr:
        r.stack.push_back(number(Complex(), NumberTag::ComplexInfinity));
        break;
      case InstrClass::IndeterminateInstr:
        r.stack.push_back(number(Complex(), NumberTag::Indeterminate));
        break;
      case InstrClass::SettingInstr:
        ok = applySetting(in, r);
        break;
      case InstrClass::OperatorInstr:
        ok = applyOperator(in, r);
        break;
      case InstrClass::CallInstr:
        ok = applyCall(in, r);
        if (ok && r.finished) return r.result;
        break;
      case InstrClass::StatementInstr:
        ok = startStatement(in, r);
        break;
      default:
        ok = fail(r, messages::kSyntaxError);
        break;
    }
    if (!ok) return nullptr;
  }
  // End of the array: the value of the last statement is the result.
  if (pool.outOfMemory()) return fail(r, messages::kOutOfMemory), nullptr;
  if (r.stack.empty()) {
    errorRecord().record(-1, m_source, messages::kNoOutput);
    return nullptr;
  }
  if (r.stack.size() > 1) {
    errorRecord().record(-1, m_source, messages::kOutputError);
    return nullptr;
  }
  Expr* result = nullptr;
  if (!finishValue(r.pop(), r, result)) return nullptr;
  if (pool.outOfMemory()) return fail(r, messages::kOutOfMemory), nullptr;
  return result;
}

// --- Statements ------------------------------------------------------------------

bool ScriptVm::startStatement(const Instr& in, Run& r) {
  // Checks for cancellation at every statement, so a long loop can be stopped between statements.
  if (hookEscapePressed()) {
    errorRecord().recordWithState(ErrorState::Cancelled, r.line, m_source,
                                  messages::kOperationCancelled);
    return false;
  }
  // The value of the previous statement, with that statement's line.
  if (r.stack.size() == 1) {
    Expr* ignored = nullptr;
    if (!finishValue(r.pop(), r, ignored)) return false;
  }
  r.stack.clear();
  NodePool& pool = nodePool();
  if (pool.outOfMemory()) return fail(r, messages::kOutOfMemory);
  // Nodes built since the run's mark are reclaimed here, after the previous value has been
  // settled.
  pool.rewindTo(r.mark);

  const size_t start = r.pc - 1;
  // The statement instruction carries its row number in argc, and later errors report this row.
  r.line = in.argc;
  switch (in.code) {
    case StatementCode::End:
      return closeBlock(r);
    case StatementCode::Else:
    // Reaching else or else-if in normal flow means the branch before it ran. The rest of the
    // chain is skipped and the if-block frame pushed for that branch is popped.
    case FunctionId::ElseIf:
      // Reached in normal flow: the branch before it ran.
      r.pc = skipToMatchingEnd(m_code, r.pc);
      r.frames.pop();
      return true;
    case FunctionId::While: {
      ControlFrame frame;
      frame.type = FrameType::While;
      // The frame points back at this statement instruction. Each pass through end pops it and
      // jumps here, which pushes a fresh frame before applyControlCall tests the condition again.
      frame.jumpTarget = start;
      return pushFrame(frame, r);
    }
    case StatementCode::Break:
      breakBlock(r);
      return true;
    default:
      return true;
  }
}

// Sets the error context first, so errors raised inside canonicalization report this statement's
// row and source.
bool ScriptVm::finishValue(Expr* value, Run& r, Expr*& result) {
  // An error raised while simplifying (a matrix power that cannot be formed)
  // ends this statement, reported at its line.
  errorRecord().setContext(r.line, m_source);
  Expr* simplified = hookCanonicalize(value);
  if (errorRecord().hasError()) return false;
  // A tree built after the pool ran out may hold its sentinel: never assign it.
  if (!simplified || nodePool().outOfMemory()) return fail(r, messages::kOutOfMemory);
  result = simplified;
  // Only a two-sided equation is treated as an assignment, and handling it may replace result.
  if (simplified->is(ExprKind::Equation) && simplified->count == 2)
    return assignStatement(simplified, r, result);
  return true;
}

// Three left-hand sides assign. A user-function call tries element assignment first, otherwise it
// defines a function when every argument is a symbol. A list of symbols takes a list of equal
// length, and a single symbol takes any value. Any other equation stays the statement's value
// unchanged.
bool ScriptVm::assignStatement(Expr* eq, Run& r, Expr*& result) {
  Expr* left = eq->children[0];
  Expr* right = eq->children[1];
  VariableTable& vars = r.variables;
  if (left->is(ExprKind::Call) && left->tag == CallTag::UserFunctionCall) {
    WString name(left->nameView());
    switch (assignElements(vars, name, left, right, r.line, m_source)) {
      case AccessResult::Failed: return false;
      case AccessResult::Done: result = right; return true;
      case AccessResult::NotApplicable: break;
    }
    // With any non-symbol argument nothing is defined, yet result is still the right side.
    bool allSymbols = left->count > 0;
    for (uint32_t i = 0; i < left->count; ++i)
      if (!left->children[i]->is(ExprKind::Symbol)) allSymbols = false;
    if (allSymbols && !vars.define(name, left, right)) return fail(r, messages::kOutOfMemory);
    result = right;
    return true;
  }
  if (left->is(ExprKind::List) && right->is(ExprKind::List)) {
    for (uint32_t i = 0; i < left->count; ++i)
      if (!left->children[i]->is(ExprKind::Symbol)) return true;  // stays an equation
    if (left->count != right->count) return fail(r, messages::kListLength);
    for (uint32_t i = 0; i < left->count; ++i) {
      WString name(left->children[i]->nameView());
      if (!vars.set(name, right->children[i])) return fail(r, messages::kOutOfMemory);
      traceAssignment(name, right->children[i], r);
    }
    result = right;
    return true;
  }
  if (left->is(ExprKind::Symbol)) {
    WString name(left->nameView());
    if (!vars.set(name, right)) return fail(r, messages::kOutOfMemory);
    traceAssignment(name, right, r);
    result = right;
  }
  return true;
}

void ScriptVm::traceAssignment(WStringView name, const Expr* value, const Run& r) const {
  if (traceRecord().requested())
    traceRecord().record(name, m_source, r.line, evalState().runLevel, value);
}

// --- Blocks ------------------------------------------------------------------------

bool ScriptVm::pushFrame(const ControlFrame& frame, Run& r) {
  // FrameStack's push fails when the stack is full, which is reported as too many blocks.
  if (r.frames.push(frame)) return true;
  return fail(r, messages::kTooManyBlocks);
}

// Counted frames serve both if-blocks (counter 1, popped at their end) and Loop(n) with counter n.
// Loop(3) jumps back at two ends and pops at the third, so the body runs three times.
bool ScriptVm::closeBlock(Run& r) {
  if (r.frames.empty()) return true;  // a stray "end" closes nothing
  ControlFrame& f = r.frames.top();
  switch (f.type) {
    case FrameType::Counted:
      if (--f.counter > 0) r.pc = f.jumpTarget;
      else r.frames.pop();
      return true;
    case FrameType::ForLoop: {
      Complex v;
      // The next value comes from the variable's current value, so a body that changes the
      // variable changes the count, and a variable that is no longer a real number ends the loop.
      // Loop(i, 1, 2, 0.5) gives i = 1, 1.5, 2; then 2.5 passes the end, so i is unset and the
      // frame popped.
      if (r.variables.getNumber(f.variable, v) && v.isReal()) {
        double next = v.re + f.step;
        if (f.step > 0 ? next <= f.end : next >= f.end) {
          r.variables.setNumber(f.variable, Complex(next));
          if (traceRecord().requested()) {
            Expr* value = number(Complex(next));
            traceAssignment(f.variable, value, r);
          }
          r.pc = f.jumpTarget;
          return true;
        }
      }
      r.variables.unset(f.variable);
      r.frames.pop();
      return true;
    }
    case FrameType::While:
      // The frame is popped and control returns to the while statement, which pushes a new frame
      // and retests the condition.
      r.pc = f.jumpTarget;
      r.frames.pop();
      return true;
  }
  return true;
}

// Leaves the innermost loop: every block it passes through is closed.
void ScriptVm::breakBlock(Run& r) {
  // With no open frame, break does nothing. Each pass moves past one end and pops one frame.
  // If-block frames (counted but not a counted loop) are passed through, and the first loop frame
  // of any kind stops the search.
  if (r.frames.empty()) return;
  size_t pos = r.pc;
  while (!r.frames.empty()) {
    pos = skipToMatchingEnd(m_code, pos);
    ControlFrame f = r.frames.top();
    r.frames.pop();
    if (f.type != FrameType::Counted || f.countedLoop) break;
  }
  r.pc = pos;
}

// --- Operators ---------------------------------------------------------------------

bool ScriptVm::applyOperator(const Instr& in, Run& r) {
  auto need = [&](size_t n) { return r.stack.size() >= n; };
  switch (in.code) {
    case Op::ImaginaryUnit:
      r.stack.push_back(number(Complex(0, 1)));
      return true;
    case Op::MakeList: {
      // MakeList takes the top argc values, in push order, as the elements. If the list is the
      // pool's sentinel no child is written, and the out-of-memory state is caught by a later pool
      // check.
      if (!need(in.argc)) return fail(r, messages::kSyntaxError);
      Expr* l = list(in.argc);
      size_t base = r.stack.size() - in.argc;
      for (uint32_t i = 0; i < in.argc; ++i)
        if (!nodePool().isSentinel(l)) l->children[i] = r.stack[base + i];
      r.stack.resize(base);
      r.stack.push_back(l);
      return true;
    }
    case Op::Negate:
    case Op::Factorial:
    case Op::Prime:
    case Op::Increment:
    case Op::Decrement:
      // Unary operators need one value and every other operator needs two, checked before anything
      // is popped.
      if (!need(1)) return fail(r, messages::kSyntaxError);
      break;
    default:
      if (!need(2)) return fail(r, messages::kSyntaxError);
      break;
  }
  switch (in.code) {
    case Op::Negate:
      r.stack.back() = negate(r.stack.back());
      return true;
    case Op::Factorial:
      r.stack.back() = call(FunctionId::Factorial, r.stack.back());
      return true;
    case Op::Prime: {
      // b' is Transpose(b): the library owns what a transpose is.
      Expr* b = hookCanonicalize(r.pop());
      if (!b) return fail(r, messages::kOutOfMemory);
      Expr* c = call(FunctionId::Transpose, b);
      if (nodePool().isSentinel(c)) return fail(r, messages::kOutOfMemory);
      return applyBuiltin(c, r);
    }
    case Op::Increment:
    case Op::Decrement:
      return applyIncrement(in.code, r);
    case Op::Equal:
    case Op::NotEqual:
    case Op::LessEqual:
    case Op::GreaterEqual:
    case Op::And:
    case Op::Or:
    case Op::Less:
    case Op::Greater:
      return applyRelation(in.code, r);
    case Op::AddAssign:
    case Op::SubtractAssign:
    case Op::MultiplyAssign:
    case Op::DivideAssign:
      return applyCompoundAssignment(in.code, r);
    case Op::Range:
      return applyRange(r);
    default:
      break;
  }
  // The right operand was pushed last, so it is popped first.
  Expr* b = r.pop();
  Expr* a = r.pop();
  Expr* value = nullptr;
  switch (in.code) {
    case Op::Multiply: value = multiply(a, b); break;
    case Op::Add: value = add(a, b); break;
    case Op::Subtract: value = subtract(a, b); break;
    case Op::Divide: value = divide(a, b); break;
    case Op::Power: value = raise(a, b); break;
    // Assign only builds the equation; the store happens when finishValue settles the statement.
    case Op::Assign: value = equation(a, b); break;
    case Op::Exponent:
      // Both operators depend on optional hooks, and without the hook the operator is reported as
      // not found.
      if (!evalHooks().scientificNotation) return fail(r, messages::kOperatorNotFound);
      value = evalHooks().scientificNotation(a, b);
      break;
    case Op::Angle:
      if (!evalHooks().polarForm) return fail(r, messages::kOperatorNotFound);
      value = evalHooks().polarForm(a, b);
      break;
    default:
      return fail(r, messages::kOperatorNotFound);
  }
  r.stack.push_back(value);
  return true;
}

// Compares approximated deep copies, so the operands stay unchanged for a relation that cannot be
// decided. Truth is pushed as 1 or 0.
bool ScriptVm::applyRelation(uint8_t op, Run& r) {
  Expr* b = r.pop();
  Expr* a = r.pop();
  Expr* na = hookApproximate(deepCopy(a));
  Expr* nb = hookApproximate(deepCopy(b));
  if (!na || !nb) return fail(r, messages::kOutOfMemory);
  bool truth = false;
  if (isFiniteNumber(na) && isFiniteNumber(nb)) {
    const Complex x = na->value, y = nb->value;
    switch (op) {
      case Op::Equal: truth = x == y; break;
      case Op::NotEqual: truth = x != y; break;
      case Op::LessEqual: truth = x <= y; break;
      case Op::GreaterEqual: truth = x >= y; break;
      case Op::Less: truth = x < y; break;
      case Op::Greater: truth = x > y; break;
      case Op::And: truth = !x.isZero() && !y.isZero(); break;
      case Op::Or: truth = !x.isZero() || !y.isZero(); break;
      default: break;
    }
  } else {
    // For non-numbers only equal, not equal, and, or are decided: equality by structure, and/or
    // through isZero. An ordering pushes a relation of the unapproximated operands.
    switch (op) {
      case Op::Equal: truth = structuralEqual(na, nb); break;
      case Op::NotEqual: truth = !structuralEqual(na, nb); break;
      case Op::And: truth = !isZero(na) && !isZero(nb); break;
      case Op::Or: truth = !(isZero(na) && isZero(nb)); break;
      default:
        // Ordering of non-numbers stays a relation.
        r.stack.push_back(relation(static_cast<RelationOp>(op), a, b));
        return true;
    }
  }
  r.stack.push_back(number(Complex(truth ? 1.0 : 0.0)));
  return true;
}

// The target must be a symbol. An unset target counts as its own symbol, so with y unset, y += 2
// stores the canonical form of y+2 in y. The new value is pushed as the result.
bool ScriptVm::applyCompoundAssignment(uint8_t op, Run& r) {
  Expr* b = hookCanonicalize(r.pop());
  Expr* a = r.pop();
  if (!b) return fail(r, messages::kOutOfMemory);
  if (!a->is(ExprKind::Symbol)) return fail(r, messages::kSyntaxError);
  WString name(a->nameView());
  Expr* current = r.variables.get(name);
  Expr* old = current ? hookCanonicalize(current) : a;
  if (!old) return fail(r, messages::kOutOfMemory);
  Expr* value = op == Op::AddAssign        ? add(old, b)
                : op == Op::SubtractAssign ? subtract(old, b)
                : op == Op::MultiplyAssign ? multiply(old, b)
                                           : divide(old, b);
  value = hookCanonicalize(value);
  if (!value || !r.variables.set(name, value)) return fail(r, messages::kOutOfMemory);
  traceAssignment(name, value, r);
  r.stack.push_back(value);
  return true;
}

// Post-increment: the old value is pushed and the new one stored, so with x = 5, x++ stores 6 and
// yields 5. An unset target yields its own symbol.
bool ScriptVm::applyIncrement(uint8_t op, Run& r) {
  Expr* target = r.pop();
  if (!target->is(ExprKind::Symbol)) return fail(r, messages::kSyntaxError);
  WString name(target->nameView());
  Expr* current = r.variables.get(name);
  Expr* old = current ? current : target;
  Expr* value = hookCanonicalize(op == Op::Increment ? add(old, number(Complex(1)))
                                                     : subtract(old, number(Complex(1))));
  if (!value || !r.variables.set(name, value)) return fail(r, messages::kOutOfMemory);
  traceAssignment(name, value, r);
  r.stack.push_back(old);
  return true;
}

// Two finite reals with a < b give the list a, a+1, ..., up to a + floor(b - a): 1:3.5 has span 2
// and gives [1, 2, 3]. More than kMaxRangeLength entries marks the pool out of memory.
// Structurally equal ends give the single value, so 2:2 is 2. Any other pair, such as 3:1 or
// symbolic ends, becomes the two-element list [a, b].
bool ScriptVm::applyRange(Run& r) {
  Expr* b = r.pop();
  Expr* a = r.pop();
  if (isFiniteNumber(a) && isFiniteNumber(b) && a->value.isReal() && b->value.isReal() &&
      a->value.re < b->value.re) {
    double span = std::floor(b->value.re - a->value.re);
    if (span + 1 > kMaxRangeLength) {
      nodePool().markOutOfMemory();
      return fail(r, messages::kOutOfMemory);
    }
    uint32_t n = static_cast<uint32_t>(span) + 1;
    Expr* l = list(n);
    for (uint32_t k = 0; k < n && !nodePool().isSentinel(l); ++k)
      l->children[k] = number(Complex(a->value.re + k));
    r.stack.push_back(l);
    return true;
  }
  if (structuralEqual(a, b)) {
    r.stack.push_back(a);
    return true;
  }
  Expr* l = list(2);
  if (!nodePool().isSentinel(l)) {
    l->children[0] = a;
    l->children[1] = b;
  }
  r.stack.push_back(l);
  return true;
}

bool ScriptVm::applySetting(const Instr& in, Run& r) {
  EvalState& state = evalState();
  // The resolved entry is found by this instruction's offset within m_code.
  const SettingWord word = m_resolved[static_cast<size_t>(&in - m_code.data())].setting;
  switch (word) {
    case SettingWord::Time:
      // Time pushes the ticks elapsed since state.timeOrigin, which Reset sets to the current tick
      // count.
      r.stack.push_back(number(Complex(static_cast<double>(hookTickCount() - state.timeOrigin))));
      return true;
    case SettingWord::Reset:
      state.timeOrigin = hookTickCount();
      r.stack.push_back(number(Complex(1)));
      return true;
    case SettingWord::Degrees:
    case SettingWord::Radians:
      setAngleMode(word == SettingWord::Degrees ? AngleMode::Degrees : AngleMode::Radians);
      r.stack.push_back(number(Complex(1)));
      return true;
    case SettingWord::Numerical:
    case SettingWord::Symbolic:
      // In fixed-numeric mode the mode words change nothing and push 0; otherwise they switch the
      // mode and push 1.
      if (evalMode() == EvalMode::FixedNumeric) {
        r.stack.push_back(number(Complex(0)));
      } else {
        setEvalMode(word == SettingWord::Numerical ? EvalMode::Numerical : EvalMode::Exact);
        r.stack.push_back(number(Complex(1)));
      }
      return true;
    case SettingWord::Ans: {
      Expr* value = nullptr;
      // Ans reads the entry numbered by argc through the entryValue hook. With no entry, no hook
      // or no value it pushes 0, unless an error was recorded.
      if (in.argc != kNoEntry && evalHooks().entryValue) value = evalHooks().entryValue(in.argc);
      if (!value && errorRecord().hasError()) return false;
      r.stack.push_back(value ? value : number(Complex(0)));
      return true;
    }
    case SettingWord::TimeAssign:  // "time" cannot be assigned
    case SettingWord::Unknown:
      break;
  }
  return fail(r, messages::kSyntaxError);
}

// --- Calls -------------------------------------------------------------------------

// The name an argument was written as, for calls that take a variable's name
// (loop variables, Trace) even when that variable has a value.
WString ScriptVm::argumentName(size_t callIndex, const Expr* value) const {
  // A non-negative index names the Name instruction that produced the argument, and its text wins
  // over the value. Failing that, a symbol argument gives its own name; otherwise the name is
  // empty.
  const int32_t written = m_resolved[callIndex].nameArgument;
  if (written >= 0) return m_code[written].text;
  if (value && value->is(ExprKind::Symbol)) return WString(value->nameView());
  return WString();
}

bool ScriptVm::applyCall(const Instr& in, Run& r) {
  const uint8_t id = in.code;
  const uint32_t argc = in.argc;
  const bool named = id == FunctionId::UserFunctionCall || id == FunctionId::DefinitionHead;
  // Named calls have the name node beneath the arguments, so one more stack value is required.
  if (r.stack.size() < argc + (named ? 1 : 0)) return fail(r, messages::kSyntaxError);
  Expr* c = callWithSlots(id, argc);
  const size_t base = r.stack.size() - argc;
  for (uint32_t i = 0; i < argc; ++i) {
    // Each argument is canonicalized before it is placed. Even on a sentinel call the arguments
    // are removed from the stack before the failure is reported.
    Expr* arg = hookCanonicalize(r.stack[base + i]);
    if (!arg) return fail(r, messages::kOutOfMemory);
    if (!nodePool().isSentinel(c)) c->children[i] = arg;
  }
  r.stack.resize(base);
  if (nodePool().isSentinel(c)) return fail(r, messages::kOutOfMemory);

  switch (id) {
    case FunctionId::Loop:
    case FunctionId::If:
    case FunctionId::ElseIf:
    case FunctionId::While:
      return applyControlCall(id, c, r);
    case FunctionId::UserFunctionCall: {
      Expr* nameNode = r.pop();
      // The derivative order comes from the value UserNameInstr stored in the name node. A name
      // node that is not a symbol gives an empty name.
      int order = static_cast<int>(nameNode->value.re);
      WString name(nameNode->is(ExprKind::Symbol) ? nameNode->nameView() : WStringView());
      if (!callNamed(name, order, c, r)) return false;
      // callNamed can succeed while a nested evaluation recorded an error, and that error still
      // ends the statement.
      return !errorRecord().hasError();
    }
    case FunctionId::DefinitionHead: {
      Expr* nameNode = r.pop();
      // Builds the unevaluated head f(x, ...) from the arguments, as the left side of a definition
      // that finishValue will assign.
      Expr* head = userCall(nameNode->nameView(), argc);
      for (uint32_t i = 0; i < argc && !nodePool().isSentinel(head); ++i)
        head->children[i] = c->children[i];
      r.stack.push_back(head);
      return true;
    }
    case FunctionId::Function: {
      // Function(name, a, ...) builds the unevaluated call name(a, ...), taking the name as
      // written even when a variable of that name has a value. With fewer than two arguments or no
      // name it yields 0.
      if (argc >= 2) {
        WString name = argumentName(r.pc - 1, c->children[0]);
        if (!name.empty()) c->children[0] = symbol(name);
      }
      if (argc >= 2 && c->children[0]->is(ExprKind::Symbol)) {
        Expr* u = userCall(c->children[0]->nameView(), argc - 1);
        for (uint32_t i = 1; i < argc && !nodePool().isSentinel(u); ++i)
          u->children[i - 1] = c->children[i];
        r.stack.push_back(u);
      } else {
        r.stack.push_back(number(Complex(0)));
      }
      return true;
    }
    case FunctionId::Call: {
      // The function is named, even when a variable of that name has a value.
      if (argc >= 1) {
        WString name = argumentName(r.pc - 1, c->children[0]);
        if (!name.empty()) c->children[0] = symbol(name);
      }
      return applyBuiltin(c, r);
    }
    case FunctionId::Trace: {
      // Trace(name) with a written name starts tracing that name and keeps the call as its value;
      // other forms go to the library.
      if (argc == 1) {
        WString name = argumentName(r.pc - 1, c->children[0]);
        if (!name.empty()) {
          traceRecord().start(name);
          r.stack.push_back(c);
          return true;
        }
      }
      return applyBuiltin(c, r);
    }
    default:
      return applyBuiltin(c, r);
  }
}

bool ScriptVm::applyControlCall(uint8_t id, Expr* c, Run& r) {
  if (id == FunctionId::Loop) return applyLoop(c, r);
  // If, else-if and While take exactly one condition, which is approximated and counts as true
  // when not zero.
  if (c->count != 1) return fail(r, messages::kSyntaxError);
  Expr* condition = hookApproximate(c->children[0]);
  if (!condition) return fail(r, messages::kOutOfMemory);
  const bool holds = !isZero(condition);
  if (id == FunctionId::While) {
    // A false while condition skips past the body and pops the frame startStatement pushed for
    // this pass.
    if (!holds) {
      r.pc = skipToMatchingEnd(m_code, r.pc);
      r.frames.pop();
    }
    return true;
  }
  // "if" and "else if".
  if (holds) {
    // A true if opens a counted frame with counter 1, which closeBlock closes at the block's end.
    ControlFrame frame;
    frame.counter = 1;
    return pushFrame(frame, r);
  }
  // A false condition jumps to the next branch. When it lands inside an else branch, that branch
  // gets its own frame so its end has one to close. The row follows the jump when skipFalseBranch
  // reports one.
  FalseBranch next = skipFalseBranch(m_code, r.pc);
  r.pc = next.pc;
  if (next.line >= 0) r.line = next.line;
  if (next.openElse) {
    ControlFrame frame;
    frame.counter = 1;
    return pushFrame(frame, r);
  }
  return true;
}

bool ScriptVm::applyLoop(Expr* c, Run& r) {
  const uint32_t argc = c->count;
  // Loop(n) runs the body trunc(n) times for a positive real n, capped at 9.0e18 to fit the
  // counter, so Loop(2.7) runs twice. A non-positive or non-numeric n skips the body without an
  // error.
  if (argc == 1) {
    Expr* n = hookApproximate(c->children[0]);
    if (!n) return fail(r, messages::kOutOfMemory);
    if (isFiniteNumber(n) && n->value.isReal() && n->value.re > 0) {
      ControlFrame frame;
      frame.counter = static_cast<long long>(std::min(std::trunc(n->value.re), 9.0e18));
      frame.countedLoop = true;
      frame.jumpTarget = r.pc;
      return pushFrame(frame, r);
    }
    r.pc = skipToMatchingEnd(m_code, r.pc);
    return true;
  }
  // An argument count other than 1, 3 or 4 also skips the body silently.
  if (argc != 3 && argc != 4) {
    r.pc = skipToMatchingEnd(m_code, r.pc);
    return true;
  }
  // Holds start, end and step, with a step of 1 when only start and end are given; each must
  // approximate to a finite real.
  double v[3] = {0, 0, 1};
  for (uint32_t i = 1; i < argc; ++i) {
    Expr* x = hookApproximate(c->children[i]);
    if (!x) return fail(r, messages::kOutOfMemory);
    if (!isFiniteNumber(x) || !x->value.isReal()) return fail(r, messages::kLoopParameters);
    v[i - 1] = x->value.re;
  }
  // A step of 0 would never reach the end.
  if (v[2] == 0) return fail(r, messages::kLoopParameters);
  WString name = argumentName(r.pc - 1, c->children[0]);
  if (name.empty()) return fail(r, messages::kSyntaxError);
  // An empty range skips the body without touching the variable: Loop(i, 5, 1) runs nothing, while
  // Loop(i, 5, 1, -1) counts down. Otherwise the variable is set to start only after the frame is
  // pushed.
  const bool nonEmpty = v[2] > 0 ? v[0] <= v[1] : v[0] >= v[1];
  if (!nonEmpty) {
    r.pc = skipToMatchingEnd(m_code, r.pc);
    return true;
  }
  ControlFrame frame;
  frame.type = FrameType::ForLoop;
  frame.start = v[0];
  frame.end = v[1];
  frame.step = v[2];
  frame.jumpTarget = r.pc;
  frame.variable = name;
  if (!pushFrame(frame, r)) return false;
  r.variables.setNumber(name, Complex(v[0]));
  if (traceRecord().requested()) traceAssignment(name, number(Complex(v[0])), r);
  return true;
}

bool ScriptVm::applyBuiltin(Expr* c, Run& r) {
  // The library sees the call first, with the error context set to this row. A null result without
  // an error falls back to the machine's own handling.
  if (evalHooks().dispatchBuiltin) {
    errorRecord().setContext(r.line, m_source);
    Expr* value = evalHooks().dispatchBuiltin(c, r.variables);
    if (value) value = hookCanonicalize(value);
    if (value) {
      r.stack.push_back(value);
      return true;
    }
    if (errorRecord().hasError()) return false;
  }
  return applyBuiltinFallback(c, r);
}

// What the machine does itself for the ids the library leaves alone.
bool ScriptVm::applyBuiltinFallback(Expr* c, Run& r) {
  ErrorRecord& errors = errorRecord();
  const uint32_t argc = c->count;
  switch (c->tag) {
    case FunctionId::Clear: {
      // Inside a function with parameters, Clear only unsets names instead of removing them.
      // Clear(all) covers every name, non-symbol arguments are skipped, and Clear pushes 0.
      const bool localOnly = r.asFunction && !m_params.empty();
      if (argc == 1 && isSymbolNamed(c->children[0], u"all")) {
        if (localOnly) r.variables.unsetAll();
        else r.variables.removeAll();
      } else {
        for (uint32_t i = 0; i < argc; ++i) {
          if (!c->children[i]->is(ExprKind::Symbol)) continue;
          WString name(c->children[i]->nameView());
          if (localOnly) r.variables.unset(name);
          else r.variables.remove(name);
        }
      }
      r.stack.push_back(number(Complex(0)));
      return true;
    }
    case FunctionId::Error: {
      // Error(text) records the text at this row, and Error(text, value) adds the printed value as
      // detail. Any other form records an unknown error, and Error always fails so the run stops.
      if (argc >= 1 && isString(c->children[0])) {
        WString message(c->children[0]->nameView());
        if (argc == 2)
          errors.recordWithDetail(r.line, m_source, message, hookPrintText(c->children[1]));
        else if (argc == 1)
          errors.record(r.line, m_source, message);
        else
          errors.record(r.line, m_source, messages::kUnknownError);
      } else {
        errors.record(r.line, m_source, messages::kUnknownError);
      }
      return false;
    }
    case FunctionId::Message: {
      WString message = argc >= 1 && isString(c->children[0]) ? WString(c->children[0]->nameView())
                                                              : WString(messages::kUnknownError);
      // Message records a user message without a row and also ends the run.
      errors.recordWithState(ErrorState::UserMessage, -1, m_source, message);
      return false;
    }
    case FunctionId::Return: {
      Expr* value = nullptr;
      // Return with several values returns them as a list. Return(self) gives a null result when
      // run as a function and 0 otherwise, and Return() gives 0. The run ends as soon as this call
      // instruction completes.
      if (argc > 1) {
        value = list(argc);
        for (uint32_t i = 0; i < argc && !nodePool().isSentinel(value); ++i)
          value->children[i] = c->children[i];
      } else if (argc == 1 && isSymbolNamed(c->children[0], u"self")) {
        value = r.asFunction ? nullptr : number(Complex(0));
      } else {
        value = argc == 1 ? c->children[0] : number(Complex(0));
      }
      r.finished = true;
      r.result = value;
      return true;
    }
    case FunctionId::Call: {
      // Call(name, a, ...) stays unevaluated unless its first argument is a symbol. A built-in
      // name dispatches through applyBuiltin with the remaining arguments, and any other name goes
      // through callNamed as a plain call.
      if (argc == 0 || !c->children[0]->is(ExprKind::Symbol)) {
        r.stack.push_back(c);
        return true;
      }
      WString name(c->children[0]->nameView());
      int id = functionIdFromName(name);
      if (id >= 0) {
        Expr* inner = callWithSlots(static_cast<uint8_t>(id), argc - 1);
        for (uint32_t i = 1; i < argc && !nodePool().isSentinel(inner); ++i)
          inner->children[i - 1] = c->children[i];
        if (!applyBuiltin(inner, r)) return false;
      } else {
        Expr* inner = userCall(name, argc - 1);
        for (uint32_t i = 1; i < argc && !nodePool().isSentinel(inner); ++i)
          inner->children[i - 1] = c->children[i];
        if (!callNamed(name, 0, inner, r)) return false;
      }
      return !errors.hasError();
    }
    default:
      if (errors.hasError()) return false;
      r.stack.push_back(c);
      return true;
  }
}

// The call routing of a named call: user function, script function, code-file
// function, element access, unevaluated call. `order` is the derivative order
// of f'(x); -1 routes a built-in's own call ("Integrate") to script and
// code-file functions only, keeping the call itself when there is none.
bool ScriptVm::callNamed(WStringView name, int order, Expr* c, Run& r) {
  // Routing order: first a user-function variable with a matching parameter count (skipped for
  // order -1). Then script functions, when m_scriptLookup is set and the hook exists, and
  // code-file functions matched by name and argument count. Last come element access and finally
  // an unevaluated user call or derivative call.
  const uint32_t argc = c->count;
  if (order >= 0) {
    if (const Variable* f = r.variables.lookup(name);
        f && f->isFunction() && f->params.size() == argc) {
      bool applied = false;
      Expr* value = applyUserFunction(*f, order, c, r, applied);
      if (applied) {
        if (!value) return false;
        r.stack.push_back(value);
        return true;
      }
    }
    // A call with no name stays unevaluated.
    if (name.empty()) {
      r.stack.push_back(c);
      return true;
    }
  }
  if (m_scriptLookup && evalHooks().scriptFunction) {
    bool found = false;
    Expr* value = evalHooks().scriptFunction(name, c, r.variables, found);
    if (found) {
      if (!value) return false;
      r.stack.push_back(value);
      return true;
    }
  }
  if (CodeFunction* f = codeFileRegistry().find(name, argc)) {
    if (!codeFileRegistry().ensureLoaded(*f)) return false;
    Expr* value = f->vm->callAsFunction(c, r.variables);
    if (value) {
      r.stack.push_back(value);
      return true;
    }
    // A code-file function that finds no answer ("Limit" of a limit it cannot
    // take) gives nothing without an error. Typed in an entry, the call then
    // stays as typed; inside functions nothing ends the run, as functions of
    // the library expect of their helpers.
    if (errorRecord().hasError() || evalState().runLevel > 1) return false;
  }
  // Order -1 stops here, so a built-in's own call is returned unchanged.
  if (order < 0) {
    r.stack.push_back(c);
    return true;
  }
  Expr* element = nullptr;
  switch (readElements(r.variables, name, c, element, r.line, m_source)) {
    case AccessResult::Failed: return false;
    case AccessResult::Done: r.stack.push_back(element); return true;
    case AccessResult::NotApplicable: break;
  }
  // f'(x) with no definition becomes a derivative call of the given order.
  Expr* u = order > 0 ? userDerivativeCall(name, argc, order) : userCall(name, argc);
  for (uint32_t i = 0; i < argc && !nodePool().isSentinel(u); ++i) u->children[i] = c->children[i];
  r.stack.push_back(u);
  return true;
}

Expr* callLibraryFunction(WStringView name, Expr* arguments, bool& found) {
  // Works only after a top-level run has stored the global table, and arguments must be a list.
  // found turns true when a script or code-file function matches, even if loading it then fails.
  found = false;
  VariableTable* globals = evalState().globals;
  if (!globals || !arguments || !arguments->is(ExprKind::List)) return nullptr;
  Expr* c = userCall(name, arguments->count);
  for (uint32_t i = 0; i < arguments->count && !nodePool().isSentinel(c); ++i)
    c->children[i] = arguments->children[i];
  if (evalHooks().scriptFunction) {
    Expr* value = evalHooks().scriptFunction(name, c, *globals, found);
    if (found) return value;
  }
  CodeFunction* f = codeFileRegistry().find(name, arguments->count);
  if (!f) return nullptr;
  found = true;
  if (!codeFileRegistry().ensureLoaded(*f)) return nullptr;
  return f->vm->callAsFunction(c, *globals);
}

// f(a1, ..., an) by substitution into the stored body; `applied` is false
// when the call stays unevaluated (a derivative without differentiation).
Expr* ScriptVm::applyUserFunction(const Variable& f, int order, Expr* c, Run& r, bool& applied) {
  applied = false;
  Expr* body = f.value();
  if (!body) return nullptr;
  // Derivatives are taken only for one-parameter functions and only through the library's D;
  // otherwise the call stays unevaluated with applied false. A failed D that recorded an error
  // sets applied, so the caller ends the statement.
  if (order > 0) {
    // f', f'', ...: D(body, parameter, order) through the library, like a typed D.
    if (f.params.size() != 1 || !evalHooks().dispatchBuiltin) return nullptr;
    Expr* d = callWithSlots(FunctionId::D, 3);
    if (nodePool().isSentinel(d)) return fail(r, messages::kOutOfMemory), nullptr;
    d->children[0] = hookCanonicalize(deepCopy(body));
    d->children[1] = symbol(f.params[0]);
    d->children[2] = number(Complex(order));
    if (!d->children[0]) return fail(r, messages::kOutOfMemory), nullptr;
    errorRecord().setContext(r.line, m_source);
    body = evalHooks().dispatchBuiltin(d, r.variables);
    if (!body) {
      if (errorRecord().hasError()) applied = true;
      return nullptr;
    }
  }
  applied = true;
  std::vector<Expr*> args(c->children, c->children + c->count);
  // A function of one variable called at a number is a number: h(1) for
  // h(x) = sin(x) gives 0.84147, not sin(1). Where the numeric value is not
  // finite, the substituted form is kept.
  Expr* numeric = nullptr;
  // The numeric shortcut applies only for one parameter, one finite-number argument and a body
  // whose sole variable is that parameter. A null result falls through to substitution.
  if (f.params.size() == 1 && c->count == 1 && isFiniteNumber(args[0]) && onlyVariableIs(body, f.params[0]))
    numeric = numericValueAt(body, f.params[0], args[0]);
  if (numeric) return numeric;
  // numericValueAt may have recorded an error while evaluating, and that ends the call.
  if (errorRecord().hasError()) return nullptr;
  Expr* value = substituteSymbols(body, f.params, args);
  if (!value) {
    fail(r, messages::kOutOfMemory);
    return nullptr;
  }
  value = hookCanonicalize(value);
  if (!value) fail(r, messages::kOutOfMemory);
  return value;
}

}  // namespace vantrel
