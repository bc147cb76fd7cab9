// Samples per second of the plot evaluator, against the same expression
// compiled natively, and the time of a full 2D page redraw.
//
// - PlotEvaluatorReal: sin(x)*x^2+3 through the real runner.
// - PlotEvaluatorComplex: the same program through the numeric library's
//   complex runner (the path of expressions with the imaginary unit).
// - NativeLoop: the expression as C++; the ratio to PlotEvaluatorReal is the
//   interpreter's overhead.
// - GraphPageRedraw: a "Function 2D" page of three functions at 800 x 600,
//   moved by one pixel per iteration as a drag does, from sampling to the
//   last pixel.
//
// Build with -DVANTREL_BENCH=ON; run build/bench/bench_plot_evaluator.
#include "graphing/graph_page.h"
#include "graphing/plot_evaluator.h"
#include "numeric/numeric_program.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/test_font.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace vantrel {
namespace {

constexpr int kSamples = 801;
constexpr double kStep = 20.0 / (kSamples - 1);

void PlotEvaluatorReal(benchmark::State& state) {
  PlotEvaluator evaluator;
  evaluator.compile(u"sin(x)*x^2+3");
  evaluator.bind(0, u'x', 0);
  double checksum = 0;
  for (auto _ : state) {
    double x = -10;
    for (int i = 0; i < kSamples; ++i, x += kStep) {
      evaluator.setValue(0, x);
      double y = 0;
      if (evaluator.evaluate(y)) checksum += y;
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(PlotEvaluatorReal);

void PlotEvaluatorComplex(benchmark::State& state) {
  PlotEvaluator evaluator;
  evaluator.compile(u"sin(x)*x^2+3");
  const std::vector<ProgramEntry>& program = evaluator.program();
  std::vector<Complex> stack(program.size());
  RealProgramInputs inputs{};
  inputs[0].variable = u'x';
  double checksum = 0;
  for (auto _ : state) {
    double x = -10;
    for (int i = 0; i < kSamples; ++i, x += kStep) {
      inputs[0].value = x;
      if (auto y = runProgramOnReals(program, inputs, AngleMode::Radians, stack)) checksum += *y;
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(PlotEvaluatorComplex);

void NativeLoop(benchmark::State& state) {
  double checksum = 0;
  for (auto _ : state) {
    double x = -10;
    for (int i = 0; i < kSamples; ++i, x += kStep) {
      double xv = x;
      benchmark::DoNotOptimize(xv);
      const double y = std::sin(xv) * xv * xv + 3;
      if (std::isfinite(y)) checksum += y;
    }
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(NativeLoop);

void GraphPageRedraw(benchmark::State& state) {
  GraphPage2D page(PageKind::Function2D);
  page.view().setCanvas({0, 0, 800, 600});
  // Items from text, as the page makes them from printed trees.
  for (const char16_t* text : {u"sin(x)*x^2+3", u"x^3/10-x", u"tan(x)"}) {
    auto item = page.newItem();
    item->setExpression(text);
    page.view().items.push_back(std::move(item));
  }
  for (size_t i = 0; i < 3; ++i) page.afterItem(static_cast<int>(i));
  FrameBuffer frame(800, 600);
  TestFont font(12);
  double shift = 0;
  for (auto _ : state) {
    shift += 0.025;  // one pixel, as a drag moves the window
    page.view().setWindow(-10 + shift, 10 + shift, -10, 10);
    page.view().paint(frame, &font);
    benchmark::DoNotOptimize(frame.pixels().data());
  }
}
BENCHMARK(GraphPageRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
