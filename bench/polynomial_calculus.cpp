// Differentiation, expansion, factoring and solving: Expand((x+y+z+1)^10)
// (with the node count of the result), D of a 200-node expression, Solve of
// 1 000 quadratics and Factor of 1 000 integer quadratics.
#include "algebra/canonical_form.h"
#include "algebra/differentiate.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <benchmark/benchmark.h>

#include <random>

namespace vantrel {
namespace {

Expr* x() { return symbol(u"x"); }

void BM_ExpandPowerOfSum(benchmark::State& state) {
  ScopedEvalModes modes(EvalMode::Exact, AngleMode::Radians);
  uint32_t nodes = 0;
  for (auto _ : state) {
    // Rewinding the pool at the top of each iteration keeps node use from growing over the run; no
    // tree from an earlier iteration is used after it.
    nodePool().rewind();
    // The base is 1 + x + (0 + y + z), that is x + y + z + 1 before canonicalize; power takes the
    // exponent first, as in quadratic below.
    Expr* base = canonicalize(sum(Complex(1.0), x(), sum(Complex(0.0), symbol(u"y"), symbol(u"z"))));
    Expr* e = expand(power(Complex(10.0), base));
    benchmark::DoNotOptimize(e);
    // A null result from expand reports 0 nodes.
    nodes = e ? nodeCount(e) : 0;
  }
  state.counters["nodes"] = nodes;
}
BENCHMARK(BM_ExpandPowerOfSum)->Unit(benchmark::kMicrosecond);

// A product-and-chain-rule-heavy tree of about 200 nodes.
Expr* twoHundredNodes() {
  Expr* e = x();
  static const uint8_t kCalls[] = {FunctionId::Sin, FunctionId::Exp, FunctionId::Cos, FunctionId::Atan, FunctionId::Ln};
  // Terms are added until the uncanonicalized tree reaches 270 nodes: i = 0 adds 1·x²·sin(1 + x),
  // and i = 1 adds 2·x³·exp(2 + x)·x, since odd terms get an extra factor x.
  for (int i = 0; nodeCount(e) < 270; ++i) {
    Expr* term = product(Complex(i % 5 + 1.0), power(Complex(i % 3 + 2.0), x()),
                         call(kCalls[i % 5], sum(Complex(i + 1.0), x())));
    e = sum(Complex(0.0), e, i % 2 ? product(Complex(1.0), term, x()) : term);
  }
  return canonicalize(e);
}

void BM_Differentiate200Nodes(benchmark::State& state) {
  ScopedEvalModes modes(EvalMode::Exact, AngleMode::Radians);
  uint32_t nodes = 0;
  for (auto _ : state) {
    // Building the tree is kept out of the timing, so only differentiateTimes is measured;
    // input_nodes is the size after canonicalize.
    state.PauseTiming();
    nodePool().rewind();
    Expr* f = twoHundredNodes();
    nodes = nodeCount(f);
    state.ResumeTiming();
    benchmark::DoNotOptimize(differentiateTimes(f, u"x", 1));
  }
  state.counters["input_nodes"] = nodes;
}
BENCHMARK(BM_Differentiate200Nodes)->Unit(benchmark::kMicrosecond);

// a·x² + b·x + c with integer coefficients (a ≠ 0), canonical.
Expr* quadratic(int a, int b, int c) {
  return canonicalize(sum(Complex(c), product(Complex(a), power(Complex(2.0), x())), product(Complex(b), x())));
}

void BM_Solve1000Quadratics(benchmark::State& state) {
  ScopedEvalModes modes(EvalMode::Exact, AngleMode::Radians);
  for (auto _ : state) {
    // Seeding inside the loop makes every iteration solve the same 1000 equations.
    std::mt19937 random(1000);
    std::uniform_int_distribution<int> k(-20, 20);
    for (int i = 0; i < 1000; ++i) {
      nodePool().rewind();
      const int a = k(random);
      // A drawn a of 0 becomes 1, so each equation stays quadratic.
      benchmark::DoNotOptimize(solveFor(quadratic(a == 0 ? 1 : a, k(random), k(random)), u"x"));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Solve1000Quadratics)->Unit(benchmark::kMillisecond);

void BM_Factor1000IntegerQuadratics(benchmark::State& state) {
  ScopedEvalModes modes(EvalMode::Exact, AngleMode::Radians);
  for (auto _ : state) {
    std::mt19937 random(1000);
    std::uniform_int_distribution<int> root(-30, 30), lead(1, 6);
    for (int i = 0; i < 1000; ++i) {
      nodePool().rewind();
      // (p·x − q)(r·x − s) multiplied out, so that the search has a match.
      const int p = lead(random), q = root(random), r = lead(random), s = root(random);
      // For p = 2, q = 3, r = 1 and s = −1 the coefficients are 2, −(−2 + 3) = −1 and −3, giving
      // 2x² − x − 3 = (2x − 3)(x + 1).
      benchmark::DoNotOptimize(factor(quadratic(p * r, -(p * s + q * r), q * s)));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Factor1000IntegerQuadratics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
