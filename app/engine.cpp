#include "app/engine.h"

#include "algebra/algebra_families.h"
#include "algebra/approximate.h"
#include "algebra/builtin_hooks.h"
#include "algebra/canonical_form.h"
#include "algebra/dispatch_builtin.h"
#include "algebra/matrix_functions.h"
#include "algebra/notation.h"
#include "app/code_file.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"
#include "graphing/plot_command_draw.h"
#include "lang/code_file_registry.h"
#include "lang/eval_hooks.h"
#include "lang/stack_machine.h"
#include "lang/substitution.h"
#include "lang/trace.h"
#include "numeric/function_evaluation.h"
#include "numeric/numeric_program.h"
#include "output/expr_printer.h"

#include <cassert>
#include <random>
#include <vector>

namespace vantrel {

namespace {

bool g_engineExists = false;

// Every built-in family back to "not registered": its calls stay unevaluated.
void clearBuiltinFamilies() {
  for (int f = 0; f < kBuiltinFamilyCount; ++f) registerBuiltinFamily(static_cast<BuiltinFamily>(f), nullptr);
}

// The random source of "rand" and its relatives. Each engine starts it from
// the same seed, so two engines in sequence draw the same numbers.
constexpr uint32_t kRandomSeed = 12345;
std::minstd_rand g_random(kRandomSeed);
int engineRandom() { return static_cast<int>(g_random() % 32768); }

// User functions of the notebook inside compiled programs (plots, fractals).
// A function's index is its slot in the global table of the latest run.
const Variable* programUserFunction(int index, size_t argc) {
  const VariableTable* globals = evalState().globals;
  if (!globals || index < 0 || index >= globals->size()) return nullptr;
  const Variable& f = globals->at(index);
  return f.isFunction() && f.params.size() == argc ? &f : nullptr;
}

std::optional<ProgramUserFunction> resolveProgramUserFunction(WStringView name) {
  const VariableTable* globals = evalState().globals;
  const int slot = globals ? globals->find(name) : -1;
  if (slot < 0 || !globals->at(slot).isFunction()) return std::nullopt;
  return ProgramUserFunction{slot, static_cast<int>(globals->at(slot).params.size())};
}

// f(args) as the stack machine applies it (substitution into the body), then
// approximated; only a finite number is a value. The nodes used are released
// and an error raised on the way is dropped: a sample leaves no trace.
bool evaluateProgramUserFunction(int index, int argc, const Complex* args, Complex* out) {
  const Variable* f = programUserFunction(index, static_cast<size_t>(argc));
  if (!f) return false;
  NodePool& pool = nodePool();
  const uint32_t mark = pool.used();
  const bool wasOutOfMemory = pool.outOfMemory();
  const bool hadError = errorRecord().hasError();
  Expr* value = f->value();
  if (value) {
    std::vector<Expr*> values;
    for (int i = 0; i < argc; ++i) values.push_back(number(args[i]));
    value = substituteSymbols(value, f->params, values);
  }
  if (value) value = hookCanonicalize(value);
  if (value) value = hookApproximate(value);
  const bool raised = !hadError && errorRecord().hasError();
  const bool ok = value && isFiniteNumber(value) && !pool.outOfMemory() && !raised;
  if (ok) *out = value->value;
  if (raised) errorRecord().clear();
  pool.rewindTo(mark);
  if (wasOutOfMemory) pool.markOutOfMemory();
  return ok;
}

}  // namespace

Engine::Installation::Installation() {
  assert(!g_engineExists && "only one Engine at a time");
  g_engineExists = true;
  EvalHooks& hooks = evalHooks();
  hooks = EvalHooks{};
  hooks.canonicalize = canonicalize;
  hooks.approximate = approximate;
  hooks.dispatchBuiltin = [](Expr* call, VariableTable&) { return dispatchBuiltin(call); };
  hooks.scientificNotation = scientificNotation;
  hooks.polarForm = polarForm;
  // The built-in families (differentiation, solving, matrices, plots, ...)
  // register their handlers here, one line each.
  clearBuiltinFamilies();
  installMatrixFunctions();
  installAlgebraFamilies();
  registerBuiltinFamily(BuiltinFamily::Plots, plotFamily);
  BuiltinHooks builtins;
  builtins.printExpr = [](const Expr* e) { return toHumanText(e, PrintSettings{}); };
  // Functions written in the language (script entries, include entries, code
  // files such as the math library) are run by the stack machine.
  builtins.callLibraryFunction = [](WStringView name, Expr* arguments) -> Expr* {
    bool found = false;
    return callLibraryFunction(name, arguments, found);
  };
  // Setting("time") reads the same script timer as the word "time": the
  // milliseconds since the last "reset".
  builtins.elapsedMilliseconds = [] { return static_cast<double>(hookTickCount() - evalState().timeOrigin); };
  setBuiltinHooks(builtins);
  installCodeFileLoader(codeFileRegistry());
  setProgramUserFunctionResolver(resolveProgramUserFunction);
  setProgramUserFunctionEvaluator(evaluateProgramUserFunction);
  g_random.seed(kRandomSeed);
  setRandomSource(engineRandom);
  setEvalMode(EvalMode::Exact);
  setAngleMode(AngleMode::Radians);
  resetAngleUseCount();
  evalState() = EvalState{};
  // The expression pool is made at start, with the engine: made by the first
  // entry instead, it cost that entry milliseconds of its evaluation time.
  nodePool();
}

Engine::Installation::~Installation() {
  evalHooks() = EvalHooks{};
  setBuiltinHooks(BuiltinHooks{});
  clearBuiltinFamilies();
  codeFileRegistry().clear();
  codeFileRegistry().setLoader(nullptr);
  setProgramUserFunctionResolver(nullptr);
  setProgramUserFunctionEvaluator(nullptr);
  setRandomSource(nullptr);
  setEvalMode(EvalMode::Exact);
  setAngleMode(AngleMode::Radians);
  resetAngleUseCount();
  evalState() = EvalState{};
  errorRecord().clear();
  traceRecord().clear();
  nodePool().rewind();
  g_engineExists = false;
}

Engine::Engine() = default;
Engine::~Engine() = default;

}  // namespace vantrel
