// Factoring over the rationals: the integer core on a product of three
// irreducible factors of degree 4, 4 and 5 and on x^24 − 1 (eight factors),
// and the tree entry point in several variables on x^2 − 2xy + y^2 − 9.
#include "algebra/canonical_form.h"
#include "algebra/poly_factor.h"
#include "algebra/polynomial.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

using polyfactor::IntPoly;

IntPoly multiply(const IntPoly& a, const IntPoly& b) {
  IntPoly r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  }
  return r;
}

void factorBench(benchmark::State& state, const IntPoly& f) {
  int64_t content = 0;
  std::vector<polyfactor::IntFactor> factors;
  for (auto _ : state) {
    benchmark::DoNotOptimize(polyfactor::factorIntegerPolynomial(f, content, factors));
  }
  state.counters["factors"] = static_cast<double>(factors.size());
}

void BM_FactorThreeIrreducibles(benchmark::State& state) {
  factorBench(state, multiply(multiply({1, 1, 0, 0, 1}, {1, -1, 0, 0, 1}), {2, 0, 0, 0, 0, 1}));
}
BENCHMARK(BM_FactorThreeIrreducibles)->Unit(benchmark::kMicrosecond);

void BM_FactorXPower24MinusOne(benchmark::State& state) {
  IntPoly f(25, 0);
  f[0] = -1;
  f[24] = 1;
  factorBench(state, f);
}
BENCHMARK(BM_FactorXPower24MinusOne)->Unit(benchmark::kMicrosecond);

void BM_FactorTwoVariableQuadratic(benchmark::State& state) {
  ScopedEvalModes modes(EvalMode::Exact, AngleMode::Radians);
  for (auto _ : state) {
    nodePool().rewind();
    Expr* x = symbol(u"x");
    Expr* y = symbol(u"y");
    // x^2 − 2·x·y + y^2 − 9
    Expr* f = canonicalize(sum(Complex(-9.0), sum(Complex(0.0), power(Complex(2.0), x), power(Complex(2.0), y)),
                               product(Complex(-2.0), symbol(u"x"), symbol(u"y"))));
    benchmark::DoNotOptimize(factorSeveralVariables(f));
  }
}
BENCHMARK(BM_FactorTwoVariableQuadratic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
