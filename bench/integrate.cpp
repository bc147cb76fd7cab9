// Integration: SimpleIntegrate over 50 typical integrands (each timed on its
// own; the counters give the median and the worst in microseconds), and
// NIntegrate of exp(-x^2) on [0, 1] (the 128-point rule on the interval and
// on its halves, 384 samples of the compiled integrand; the counter gives
// integrals per second), and 24 typical definite integrals
// (finite, improper and singular; the counters give the median and the 90th
// percentile in microseconds).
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
#include <string>
#include <vector>

namespace vantrel {
namespace {

// The fifty integrands, each integrated with respect to x. Their order is what worst_index refers
// to.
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
  // Compiles the text and runs it on a fresh ScriptVm against the given variables. It returns a
  // deep copy of the result, or null if compiling fails or the run gives no tree.
  std::vector<Instr> code;
  if (!compileText(text, code)) return nullptr;
  ScriptVm vm(std::move(code));
  Expr* e = vm.run(variables);
  return e ? deepCopy(e) : nullptr;
}

// Each pass over the set times only the integrateWithRewrites call with steady_clock. For each
// integrand it keeps the fastest time of all passes, so the counters report best times, while the
// framework's own time also includes evaluation.
void BM_SimpleIntegrateTypical(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  NodePool& pool = nodePool();
  // Seeded with 1e30 so the first measured time always replaces it.
  std::vector<double> best(std::size(kIntegrands), 1e30);
  for (auto _ : state) {
    for (size_t i = 0; i < std::size(kIntegrands); ++i) {
      // Rewinding before each integrand stops nodes from earlier integrands from piling up. The
      // integrand is built after the rewind, so it stays valid during its own integration.
      pool.rewind();
      Expr* f = evaluated(kIntegrands[i], variables);
      // On failure the counters are never set. The error record is cleared so the error does not
      // remain for later benchmarks.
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
  // With 50 entries this is sorted[25], the upper of the two middle values.
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["worst_us"] = sorted.back();
  // Taken from the unsorted times, so it is an index into kIntegrands.
  state.counters["worst_index"] = static_cast<double>(std::max_element(best.begin(), best.end()) - best.begin());
}
BENCHMARK(BM_SimpleIntegrateTypical)->Unit(benchmark::kMillisecond);

// The three fields are converted with fromUtf8 before compiling.
struct DefiniteCase {
  const char* f;  // UTF-8 (π, ∞, ℯ and √ as typed)
  const char* a;
  const char* b;
};

const DefiniteCase kDefinite[] = {
    {"3x^2-4x+1", "-1", "2"},        {"x*cos(x)", "0", "π"},          {"x^2*ln(x)", "1", "2"},
    {"x/(x^2+1)", "0", "1"},         {"ℯ^x/(1+ℯ^x)^2", "-∞", "∞"},    {"ln(x)/√(x)", "0", "1"},
    {"abs(sin(x))", "0", "2π"},      {"1/(x*(x+1))", "1", "∞"},       {"x*atan(x)", "0", "1"},
    {"x^3*cos(x)", "-1", "1"},       {"x/√(x^2+16)", "0", "3"},       {"ℯ^x/(ℯ^x-1)^2", "-1", "1"},
    {"1/(x^2+1)", "-∞", "∞"},        {"ℯ^(-x)", "0", "∞"},            {"1/x", "1", "∞"},
    {"1/√(x)", "0", "1"},            {"1/x", "-1", "1"},              {"sin(x)^2", "0", "π"},
    {"x*ℯ^(-x)", "0", "∞"},          {"(2x+1)^5", "0", "1"},          {"1/(x^2-1)", "2", "3"},
    {"ℯ^(2x)*sin(3x)", "0", "1"},    {"√(4-x^2)", "0", "2"},          {"exp(-x^2)", "0", "1"},
};

void BM_DefiniteIntegralsTypical(benchmark::State& state) {
  Engine engine;
  VariableTable variables;
  NodePool& pool = nodePool();
  std::vector<double> best(std::size(kDefinite), 1e30);
  for (auto _ : state) {
    for (size_t i = 0; i < std::size(kDefinite); ++i) {
      pool.rewind();
      // One entry for the three (each run of the stack machine rewinds
      // the pool).
      const std::string text = std::string("{") + kDefinite[i].f + "," + kDefinite[i].a + "," + kDefinite[i].b + "}";
      // For example, {"x*cos(x)", "0", "π"} becomes the entry "{x*cos(x),0,π}", whose result is a
      // list of three.
      Expr* parts = evaluated(fromUtf8(text).c_str(), variables);
      // The integrand and both bounds are accepted only when the result is a list of exactly three
      // children.
      Expr* f = parts && parts->kind == ExprKind::List && parts->count == 3 ? parts->child(0) : nullptr;
      Expr* a = f ? parts->child(1) : nullptr;
      Expr* b = f ? parts->child(2) : nullptr;
      if (!f || !a || !b) {
        state.SkipWithError(("integrand or bound not evaluated: case " + std::to_string(i)).c_str());
        errorRecord().clear();
        return;
      }
      const auto start = std::chrono::steady_clock::now();
      Expr* r = definiteIntegral(f, u"x", a, b);
      const auto stop = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(r);
      // Cleared after every case, so an error recorded by one integral does not remain for the
      // next one.
      errorRecord().clear();
      best[i] = std::min(best[i], std::chrono::duration<double, std::micro>(stop - start).count());
    }
  }
  std::vector<double> sorted = best;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_us"] = sorted[sorted.size() / 2];
  // With 24 cases, 24*9/10 is 21 in integer arithmetic, so this is the 22nd smallest time.
  state.counters["p90_us"] = sorted[sorted.size() * 9 / 10];
  state.counters["worst_us"] = sorted.back();
  state.counters["worst_index"] = static_cast<double>(std::max_element(best.begin(), best.end()) - best.begin());
}
BENCHMARK(BM_DefiniteIntegralsTypical)->Unit(benchmark::kMillisecond);

// The integrand and both bounds are built once. The mark is taken after them, so rewinding to it
// each iteration frees only the nodes that numericIntegral made and keeps f, a and b.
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
  // kIsRate divides the iteration count by the elapsed time, which gives integrals per second.
  state.counters["integrals_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NIntegrateGaussian)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
