// Evaluations per second of typical numeric workloads: sin, the complex
// power, NormalCdf, StudentTCdf and lnGamma on ordinary arguments, and runs of
// a compiled fractal formula. Each benchmark reports its rate as items per
// second and accumulates its results into a checksum counter, so a faster but
// wrong change shows up.
//
// Build with -DVANTREL_BENCH=ON; run build/bench/bench_numeric_functions.
#include "core/complex_power.h"
#include "core/function_id.h"
#include "numeric/distributions.h"
#include "numeric/function_evaluation.h"
#include "numeric/gamma.h"
#include "numeric/numeric_program.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace vantrel {
namespace {

constexpr int kPoints = 1024;

std::vector<double> spread(double low, double high) {
  std::vector<double> values(kPoints);
  for (int i = 0; i < kPoints; ++i) values[i] = low + (high - low) * (i + 0.5) / kPoints;
  return values;
}

template <typename F>
void run(benchmark::State& state, const std::vector<double>& xs, F f) {
  double checksum = 0;
  for (auto _ : state) {
    for (double x : xs) {
      const double v = f(x);
      benchmark::DoNotOptimize(v);
      checksum += v;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
  state.counters["checksum"] = checksum / static_cast<double>(state.iterations());
}

void sinReal(benchmark::State& state) {
  run(state, spread(-10, 10), [](double x) {
    return evaluateProgramFunction(FunctionId::Sin, Complex(x), AngleMode::Radians)->re;
  });
}
BENCHMARK(sinReal);

void sinComplex(benchmark::State& state) {
  run(state, spread(-3, 3), [](double x) {
    return evaluateProgramFunction(FunctionId::Sin, Complex(x, 0.5 * x), AngleMode::Radians)->im;
  });
}
BENCHMARK(sinComplex);

void complexPowerPolar(benchmark::State& state) {
  run(state, spread(0.1, 4), [](double x) { return power(Complex(x, 1.5), Complex(0.3, x)).re; });
}
BENCHMARK(complexPowerPolar);

void complexPowerInteger(benchmark::State& state) {
  run(state, spread(0.1, 4), [](double x) { return power(Complex(x, 0.5), Complex(5)).re; });
}
BENCHMARK(complexPowerInteger);

// The fractal formula z^2 + c as the program runner sees it, iterated from
// z = 0 for a row of points c across the Mandelbrot set until |z| > 2 or 64
// steps; one item is one program run.
void fractalProgramRun(benchmark::State& state) {
  using P = ProgramEntry;
  const std::array<ProgramEntry, 5> program = {P::variableOf(u'z'), P::number(2),
                                               P::op(ProgramOperator::Power), P::variableOf(u'c'),
                                               P::op(ProgramOperator::Add)};
  std::array<Complex, program.size()> stack;
  const std::vector<double> xs = spread(-2, 0.5);
  int64_t runs = 0;
  double checksum = 0;
  for (auto _ : state) {
    for (double x : xs) {
      ProgramInputs inputs{{{u'z', Complex()}, {u'c', Complex(x, 0.6)}, {}}};
      for (int step = 0; step < 64; ++step) {
        ++runs;
        const std::optional<Complex> z = runComplexProgram(program, inputs, AngleMode::Radians, stack);
        if (!z || z->re * z->re + z->im * z->im > 4) break;
        inputs[0].value = *z;
        checksum += 1;
      }
    }
  }
  state.SetItemsProcessed(runs);
  state.counters["checksum"] = checksum / static_cast<double>(state.iterations());
}
BENCHMARK(fractalProgramRun);

void normalCdf(benchmark::State& state) {
  run(state, spread(-4, 4), [](double x) {
    const std::array<double, 4> args = {-1, x, 0, 1};
    return *distribution(FunctionId::NormalCdf, args);
  });
}
BENCHMARK(normalCdf);

void studentTCdf(benchmark::State& state) {
  run(state, spread(-6, 6), [](double x) {
    const std::array<double, 3> args = {-1e9, x, 7};
    return *distribution(FunctionId::StudentTCdf, args);
  });
}
BENCHMARK(studentTCdf);

void lnGammaTypical(benchmark::State& state) {
  run(state, spread(0.01, 30), [](double x) { return lnGamma(x); });
}
BENCHMARK(lnGammaTypical);

}  // namespace
}  // namespace vantrel
