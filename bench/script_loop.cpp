// A loop-heavy script on the stack machine: s = s + i for 100 000 iterations.
// Reports iterations per second; the checksum is the final sum.
#include "app/engine.h"
#include "core/error_record.h"
#include "lang/compiler.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <benchmark/benchmark.h>

namespace {

void scriptLoop(benchmark::State& state) {
  using namespace vantrel;
  Engine engine;
  std::vector<Instr> code;
  if (!compileText(u"s=0\nfor(i,1,100000)\ns=s+i\nend\ns", code)) {
    state.SkipWithError("compile failed");
    return;
  }
  ScriptVm vm(std::move(code));
  VariableTable variables;
  double checksum = 0;
  for (auto _ : state) {
    Expr* result = vm.run(variables);
    if (!result) {
      state.SkipWithError("run failed");
      errorRecord().clear();
      return;
    }
    checksum = result->value.re;
    benchmark::DoNotOptimize(result);
  }
  state.counters["iterations_per_s"] =
      benchmark::Counter(100000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["checksum"] = checksum;
}
BENCHMARK(scriptLoop)->Unit(benchmark::kMillisecond);

}  // namespace
