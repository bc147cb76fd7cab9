// Matrix built-ins on numeric matrices, through the dispatcher as an entry
// reaches them (tree in, dense arrays, tree out): Det for n = 4..8 (grows as
// n³, not n!), RowReduce and Inverse of 10×10, Eigenvalues of 50×50. For
// contrast, Det of a matrix with one symbolic entry, expanded by Laplace
// over its 2^n minors.
#include "algebra/dispatch_builtin.h"
#include "app/engine.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <benchmark/benchmark.h>

#include <random>

namespace vantrel {
namespace {

Expr* randomMatrix(uint32_t n, bool symbolic = false) {
  std::mt19937 random(n);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  Expr* m = list(n);
  for (uint32_t i = 0; i < n; ++i) {
    Expr* row = list(n);
    for (uint32_t j = 0; j < n; ++j) row->children[j] = number(uniform(random));
    m->children[i] = row;
  }
  if (symbolic) m->child(0)->children[0] = symbol(u"x");
  return m;
}

void runMatrixFunction(benchmark::State& state, uint8_t id, bool symbolic = false) {
  Engine engine;
  NodePool& pool = nodePool();
  pool.rewind();
  Expr* m = randomMatrix(static_cast<uint32_t>(state.range(0)), symbolic);
  const uint32_t mark = pool.used();
  for (auto _ : state) {
    Expr* result = dispatchBuiltin(call(id, m));
    if (!result) state.SkipWithError("not evaluated");
    benchmark::DoNotOptimize(result);
    pool.rewindTo(mark);
  }
}

void BM_Det(benchmark::State& state) { runMatrixFunction(state, FunctionId::Det); }
BENCHMARK(BM_Det)->DenseRange(4, 8)->Unit(benchmark::kMicrosecond);

void BM_DetSymbolic(benchmark::State& state) { runMatrixFunction(state, FunctionId::Det, true); }
BENCHMARK(BM_DetSymbolic)->DenseRange(4, 7)->Unit(benchmark::kMicrosecond);

void BM_RowReduce(benchmark::State& state) { runMatrixFunction(state, FunctionId::RowReduce); }
BENCHMARK(BM_RowReduce)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_Inverse(benchmark::State& state) { runMatrixFunction(state, FunctionId::Inverse); }
BENCHMARK(BM_Inverse)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_Eigenvalues(benchmark::State& state) { runMatrixFunction(state, FunctionId::Eigenvalues); }
BENCHMARK(BM_Eigenvalues)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
