// SimpleLimit over 20 typical limits, each run as an entry on the stack
// machine (arguments evaluated, then the limit): one benchmark per limit
// (BM_SimpleLimit/i, the i-th of kLimits) and the whole set in one run. The
// checksum adds the real values of the results (±1000 for ±∞), so a faster but different
// answer shows.
#include "app/engine.h"
#include "bench/compiled_entries.h"
#include "algebra/approximate.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "lang/compiler.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// ∞ is written as the character code 172 of the system's text.
const char16_t* const kLimits[] = {
    u"SimpleLimit(sin(x)/x,x,0)",
    u"SimpleLimit((x^3-8)/(x-2),x,2)",
    u"SimpleLimit(tan(3x)/x,x,0)",
    u"SimpleLimit((1-cos(3x))/x^2,x,0)",
    u"SimpleLimit((x-sin(x))/x^3,x,0)",
    u"SimpleLimit((exp(x)-1-x)/x^2,x,0)",
    u"SimpleLimit((2^x-1)/x,x,0)",
    u"SimpleLimit((sqrt(x+4)-2)/x,x,0)",
    u"SimpleLimit(1/x^2,x,0)",
    u"SimpleLimit(1/x,x,0,1)",
    u"SimpleLimit((x+1)/(x^2-4),x,2,1)",
    u"SimpleLimit(ln(x),x,0,1)",
    u"SimpleLimit(atan(1/x),x,0,-1)",
    u"SimpleLimit((1+2/x)^x,x,\u00ac)",
    u"SimpleLimit((3x^2+1)/(x^2-5),x,\u00ac)",
    u"SimpleLimit(ln(x)^3/x,x,\u00ac)",
    u"SimpleLimit(x^(1/x),x,\u00ac)",
    u"SimpleLimit(sqrt(x^2+x)-x,x,\u00ac)",
    u"SimpleLimit(x*ln(x),x,0,1)",
    u"SimpleLimit(1/x-1/sin(x),x,0)",
};
constexpr int kLimitCount = sizeof(kLimits) / sizeof(kLimits[0]);

// Kept for the whole run (never destroyed, like the pool the results live in).
CompiledEntries& limits() {
  static CompiledEntries& entries = *new CompiledEntries(kLimits);
  return entries;
}

// Runs limit i; the real value of its result (±1000 for ±∞, 0 otherwise).
double runLimit(int i, VariableTable& variables) {
  Expr* r = limits().run(i, variables);
  if (!r) return NAN;
  if (isPositiveInfinity(r)) return 1000;
  if (isNegativeInfinity(r)) return -1000;
  r = approximate(r);
  return isFiniteNumber(r) ? r->value.re : 0;
}

void BM_SimpleLimit(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  const int i = static_cast<int>(state.range(0));
  if (!limits().machine(i)) {
    state.SkipWithError("compile failed");
    return;
  }
  double checksum = 0;
  for (auto _ : state) checksum = runLimit(i, variables);
  if (std::isnan(checksum)) state.SkipWithError("no limit");
  state.counters["value"] = checksum;
}
BENCHMARK(BM_SimpleLimit)->DenseRange(0, kLimitCount - 1)->Unit(benchmark::kMicrosecond);

void BM_SimpleLimitSet(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  double checksum = 0;
  for (auto _ : state) {
    checksum = 0;
    for (int i = 0; i < kLimitCount; ++i) checksum += runLimit(i, variables);
  }
  state.counters["checksum"] = checksum;
  state.SetItemsProcessed(state.iterations() * kLimitCount);
}
BENCHMARK(BM_SimpleLimitSet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
