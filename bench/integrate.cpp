// Integration: SimpleIntegrate over 50 typical integrands (each timed on its
// own; the counters give the median and the worst in microseconds), and
// NIntegrate of exp(-x^2) on [0, 1] (128 samples of the compiled integrand;
// the counter gives samples per second).
#include "algebra/integrate.h"
#include "app/engine.h"
#include "core/error_record.h"
#include "core/node_pool.h"
#include "core/expr_builders.h"
#include "lang/compiler.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace vantrel {
namespace {

const char16_t* const kIntegrands[] = {
    u"x^2", u"1/x", u"5", u"cos(2x+1)", u"x*sin(x)", u"3x^4-2x+7", u"(2x+1)^5", u"sqrt(x)",
    u"1/(3-x)", u"exp(-3x)", u"2^x", u"tan(x)", u"sec(x)", u"atan(x)", u"asin(x)", u"ln(x)",
    u"sinh(2x)", u"x*exp(x)", u"x^2*cos(x)", u"x^3*exp(2x)", u"exp(2x)*sin(3x)", u"exp(x)*cos(x)",
    u"sin(3x)*cos(5x)", u"sin(x)*sin(2x)", u"tan(x)*sec(x)", u"cos(x)*sin(x)", u"sin(x)^2",
    u"cos(3x)^2", u"tan(x)^2", u"1/(x^2+4)", u"1/(x^2-9)", u"1/sqrt(1-x^2)", u"1/sqrt(x^2+1)",
    u"sqrt(4-x^2)", u"1/(x^2+4x+13)", u"x/(x^2+1)", u"(x+7)/(x^2-x-6)", u"1/(x*(x+1)^2)",
    u"x^2/(x^2+1)^2", u"x*exp(x^2)", u"x^3*exp(x^2)", u"cos(x)*exp(sin(x))", u"x*ln(x)",
    u"ln(x^2+1)", u"x^2*atan(x)", u"atan(x)/(1+x^2)", u"ln(ln(x))/x", u"sin(x)^3*cos(x)",
    u"x*2^x", u"x*sec(x)*tan(x)",
};

// The integrand's canonical tree, computed by the stack machine like an entry.
Expr* evaluated(const char16_t* text, VariableTable& variables) {
  std::vector<Instr> code;
  if (!compileText(text, code)) return nullptr;
  ScriptVm vm(std::move(code));
  Expr* e = vm.run(variables);
  return e ? deepCopy(e) : nullptr;
}

void BM_SimpleIntegrateTypical(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  NodePool& pool = nodePool();
  std::vector<double> best(std::size(kIntegrands), 1e30);
  for (auto _ : state) {
    for (size_t i = 0; i < std::size(kIntegrands); ++i) {
      pool.rewind();
      Expr* f = evaluated(kIntegrands[i], variables);
      if (!f) {
        state.SkipWithError("integrand not evaluated");
        errorRecord().clear();
        return;
      }
      const auto start = std::chrono::steady_clock::now();
      Expr* r = integrateWithRewrites(f, u"x");
      const auto stop = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(r);
      best[i] = std::min(best[i], std::chrono::duration<double, std::micro>(stop - start).count());
    }
  }
  std::vector<double> sorted = best;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["worst_us"] = sorted.back();
  state.counters["worst_index"] = static_cast<double>(std::max_element(best.begin(), best.end()) - best.begin());
}
BENCHMARK(BM_SimpleIntegrateTypical)->Unit(benchmark::kMillisecond);

void BM_NIntegrateGaussian(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  NodePool& pool = nodePool();
  pool.rewind();
  Expr* f = evaluated(u"exp(-x^2)", variables);
  if (!f) {
    state.SkipWithError("integrand not evaluated");
    return;
  }
  Expr* a = number(Complex(0.0));
  Expr* b = number(Complex(1.0));
  const uint32_t mark = pool.used();
  for (auto _ : state) {
    Expr* r = numericIntegral(f, u"x", a, b);
    if (!r) state.SkipWithError("not integrated");
    benchmark::DoNotOptimize(r);
    pool.rewindTo(mark);
  }
  state.counters["samples_per_s"] =
      benchmark::Counter(128.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NIntegrateGaussian)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
