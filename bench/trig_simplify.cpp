// Simplify of trigonometric expressions, each run as an entry on the stack
// machine: one benchmark per expression (BM_TrigSimplify/i, the i-th of
// kExpressions) and the whole set in one run. The counter "nodes" is the size
// of the result (the sum over the set), so a faster but weaker answer shows.
#include "app/engine.h"
#include "bench/compiled_entries.h"
#include "core/error_record.h"
#include "lang/compiler.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace vantrel {
namespace {

const char16_t* const kExpressions[] = {
    u"Simplify((1-cos(2x))/sin(2x))",
    u"Simplify(cos(x)^2-cos(2x))",
    u"Simplify(cos(x)*cos(y)-sin(x)*sin(y))",
    u"Simplify(sin(x)^2+cos(x)^2)",
    u"Simplify(2sin(x)*cos(x))",
    u"Simplify(1+tan(x)^2)",
    u"Simplify(cos(x)^4-sin(x)^4)",
    u"Simplify(sin(x)^2/(1-cos(x)))",
    u"Simplify(cos(x)/(1-sin(x))-tan(x))",
    u"Simplify(sin(x)^6+cos(x)^6)",
    u"Simplify(sin(x+y))",
    u"Simplify(sin(3x)*cos(2x)+tan(x)^2*sec(x))",
    u"Simplify(x^2+2x+1)",
};
constexpr int kCount = sizeof(kExpressions) / sizeof(kExpressions[0]);

// Kept for the whole run (never destroyed, like the pool the results live in).
CompiledEntries& expressions() {
  static CompiledEntries& entries = *new CompiledEntries(kExpressions);
  return entries;
}

// Runs expression i; the node count of its result (-1 on an error).
double runSimplify(int i, VariableTable& variables) {
  Expr* r = expressions().run(i, variables);
  if (!r) return -1;
  return nodeCount(r);
}

void BM_TrigSimplify(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  const int i = static_cast<int>(state.range(0));
  if (!expressions().machine(i)) {
    state.SkipWithError("compile failed");
    return;
  }
  double nodes = 0;
  for (auto _ : state) nodes = runSimplify(i, variables);
  if (nodes < 0) state.SkipWithError("error");
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_TrigSimplify)->DenseRange(0, kCount - 1)->Unit(benchmark::kMicrosecond);

void BM_TrigSimplifySet(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  double nodes = 0;
  for (auto _ : state) {
    nodes = 0;
    for (int i = 0; i < kCount; ++i) nodes += runSimplify(i, variables);
  }
  state.counters["nodes"] = nodes;
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TrigSimplifySet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
