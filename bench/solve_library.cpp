// Solve of equations that the native solver hands to the math library
// (TrigSolve and pSolve), evaluated like an entry: one benchmark per
// equation, with math.vtc loaded and every function's instructions read
// before timing, so the figures are the warm cost of one solution.
#include "app/code_file.h"
#include "app/engine.h"
#include "core/error_record.h"
#include "core/node_pool.h"
#include "lang/code_file_registry.h"
#include "lang/compiler.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace vantrel {
namespace {

// Starts from an empty registry, loads the math library file and reads every function's
// instructions, so the timed loop pays for none of this; returns false when the file cannot be
// loaded.
bool loadLibrary() {
  CodeFileRegistry& registry = codeFileRegistry();
  registry.clear();
  WString why;
  if (!loadCodeFile(VANTREL_MATH_LIBRARY, registry, why)) return false;
  for (const auto& function : registry.functions()) registry.ensureLoaded(*function);
  return true;
}

void solveEquation(benchmark::State& state, const char16_t* text) {
  Engine engine;
  // Each captured benchmark reloads the library, since loadLibrary clears the registry first.
  if (!loadLibrary()) {
    state.SkipWithError("math.vtc could not be loaded");
    return;
  }
  std::vector<Instr> code;
  if (!compileText(text, code)) {
    state.SkipWithError("entry not compiled");
    return;
  }
  VariableTable variables;
  NodePool& pool = nodePool();
  for (auto _ : state) {
    // Rewinding before each run keeps the pool from growing across iterations.
    pool.rewind();
    // The machine is constructed inside the loop, so its setup is part of each timed solution.
    ScriptVm vm(code);
    Expr* r = vm.run(variables);
    // A null result or a recorded error stops the benchmark; the record is cleared so the next
    // benchmark does not start with this error.
    if (!r || errorRecord().hasError()) {
      state.SkipWithError("not solved");
      errorRecord().clear();
      break;
    }
    benchmark::DoNotOptimize(r);
  }
}

// Each capture registers a separate benchmark, solveEquation/<name>, that runs the quoted entry
// text.
BENCHMARK_CAPTURE(solveEquation, sin_half, u"Solve(sin(x)=0.5,x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, tan_squared, u"Solve(tan(x)^2=3,x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, sin_cos_product, u"Solve(sin(x)*cos(x)=1/4,x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, quadratic_in_cos, u"Solve(2*sin(x)^2-cos(x)-1=0,x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, tan_and_sin, u"Solve(tan(x)=sin(x),x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, exponential, u"Solve(2^(x+3)=5,x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, exponentials_both_sides, u"Solve(4^x=8^(x-1),x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, logarithms, u"Solve(ln(2*x+1)=2*ln(x),x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, absolute_value, u"Solve(abs(x^2-5)=4,x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(solveEquation, cubic, u"Solve(x^3-2*x^2-4*x+3=0,x)")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
