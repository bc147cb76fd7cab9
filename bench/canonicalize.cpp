// Canonical form throughput: a 500-term sum of monomials in three variables
// (with like terms to merge), a 200-factor product, and raw node allocation.
#include "algebra/canonical_form.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <benchmark/benchmark.h>

#include <random>

namespace vantrel {
namespace {

// c·x^a·y^b·z^c terms with small exponents, so that many terms are alike.
Expr* monomialSum(int terms, Expr* x, Expr* y, Expr* z) {
  std::mt19937 random(500);
  std::uniform_int_distribution<int> exponent(0, 4), coefficient(-9, 9);
  Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  for (int i = 0; i < terms; ++i) {
    Expr* term = setKind(nodePool().allocate(), ExprKind::Product, 0);
    term->value = Complex(coefficient(random));
    term->append(powerOf(x, number(Complex(exponent(random)))));
    term->append(powerOf(y, number(Complex(exponent(random)))));
    term->append(powerOf(z, number(Complex(exponent(random)))));
    s->append(term);
  }
  return s;
}

// Symbols, their powers, sums and exp calls, with repeated bases to merge.
Expr* mixedProduct(int factors, Expr* x, Expr* y, Expr* z) {
  std::mt19937 random(200);
  std::uniform_int_distribution<int> kind(0, 4), exponent(-3, 3);
  Expr* p = setKind(nodePool().allocate(), ExprKind::Product, 0);
  Expr* symbols[] = {x, y, z};
  for (int i = 0; i < factors; ++i) {
    Expr* s = symbols[i % 3];
    switch (kind(random)) {
      case 0:
        p->append(s);
        break;
      case 1:
        p->append(powerOf(s, number(Complex(exponent(random)))));
        break;
      case 2:
        p->append(sum(Complex(i % 7), s, symbols[(i + 1) % 3]));
        break;
      case 3:
        p->append(call(FunctionId::Exp, s));
        break;
      default:
        p->append(number(Complex(1.0 + (i % 5) * 0.25)));
        break;
    }
  }
  return p;
}

template <Expr* (*Build)(int, Expr*, Expr*, Expr*)>
void runCanonicalize(benchmark::State& state) {
  NodePool& pool = nodePool();
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    pool.rewind();
    Expr* e = Build(size, symbol(u"x"), symbol(u"y"), symbol(u"z"));
    state.ResumeTiming();
    benchmark::DoNotOptimize(canonicalize(e));
  }
  if (pool.outOfMemory()) state.SkipWithError("pool exhausted");
  state.SetItemsProcessed(state.iterations() * size);
}

void BM_CanonicalizeSumOfMonomials(benchmark::State& state) {
  runCanonicalize<monomialSum>(state);
}
BENCHMARK(BM_CanonicalizeSumOfMonomials)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_CanonicalizeProduct(benchmark::State& state) { runCanonicalize<mixedProduct>(state); }
BENCHMARK(BM_CanonicalizeProduct)->Arg(200)->Unit(benchmark::kMicrosecond);

// Handing out nodes from a warm pool: the cost of every node an evaluation makes.
void BM_NodeAllocation(benchmark::State& state) {
  NodePool& pool = nodePool();
  constexpr int kNodes = 10000;
  for (auto _ : state) {
    pool.rewind();
    for (int i = 0; i < kNodes; ++i) benchmark::DoNotOptimize(pool.allocate());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_NodeAllocation);

}  // namespace
}  // namespace vantrel
