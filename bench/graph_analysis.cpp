// Time from an analysis key to the markers on the screen: a "Function 2D"
// page of three functions at 800 x 600, sampled once as the page was shown.
//
// - AnalysisKeyToMarkers: the four toggles switched on one after another
//   (as the keys n, x, z and i do) and the page repainted after each: the
//   candidate passes of every curve and pair, the markers and the rest of
//   the picture; the samples stay cached, as nothing but the toggles
//   changed. Reported per key.
// - AnalysisKeySelectsFirst: one key with its selection: the zeros toggle,
//   the refinement of the first zero to full precision, and the repaint
//   with the label.
// - CandidatePasses: the candidate passes alone, every kind on.
//
// Build with -DVANTREL_BENCH=ON; run build/bench/bench_graph_analysis.
#include "graphing/graph_page.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/test_font.h"

#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

void threeCurves(GraphPage2D& page) {
  page.view().setCanvas({0, 0, 800, 600});
  for (const char16_t* text : {u"sin(x)*x^2+3", u"x^3/10-x", u"tan(x)"}) {
    auto item = page.newItem();
    item->setExpression(text);
    page.view().items.push_back(std::move(item));
  }
  for (size_t i = 0; i < 3; ++i) page.afterItem(static_cast<int>(i));
  page.view().setWindow(-10, 10, -10, 10);
  page.view().update();
}

void AnalysisKeyToMarkers(benchmark::State& state) {
  GraphPage2D page(PageKind::Function2D);
  threeCurves(page);
  FrameBuffer frame(800, 600);
  TestFont font(12);
  GraphView& view = page.view();
  view.paint(frame, &font);
  const AnalysisKind kinds[] = {AnalysisKind::Minimum, AnalysisKind::Maximum, AnalysisKind::Zero,
                                AnalysisKind::Intersection};
  for (auto _ : state) {
    for (AnalysisKind kind : kinds) {
      view.analysis.setEnabled(kind, true);
      view.paint(frame, &font);
    }
    state.PauseTiming();
    view.analysis = GraphAnalysis();
    state.ResumeTiming();
    benchmark::DoNotOptimize(frame.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(AnalysisKeyToMarkers)->Unit(benchmark::kMillisecond);

void AnalysisKeySelectsFirst(benchmark::State& state) {
  GraphPage2D page(PageKind::Function2D);
  threeCurves(page);
  FrameBuffer frame(800, 600);
  TestFont font(12);
  GraphView& view = page.view();
  view.paint(frame, &font);
  for (auto _ : state) {
    view.analysis.setEnabled(AnalysisKind::Zero, true);
    view.analysis.selectFirst(view, AnalysisKind::Zero);
    view.paint(frame, &font);
    state.PauseTiming();
    view.analysis = GraphAnalysis();
    state.ResumeTiming();
    benchmark::DoNotOptimize(frame.pixels().data());
  }
}
BENCHMARK(AnalysisKeySelectsFirst)->Unit(benchmark::kMillisecond);

void CandidatePasses(benchmark::State& state) {
  GraphPage2D page(PageKind::Function2D);
  threeCurves(page);
  GraphView& view = page.view();
  view.analysis.minima = view.analysis.maxima = view.analysis.zeros = view.analysis.intersections = true;
  size_t count = 0;
  for (auto _ : state) {
    for (const CandidateGroup& g : view.analysis.candidates(view)) count += g.points.size();
  }
  benchmark::DoNotOptimize(count);
}
BENCHMARK(CandidatePasses)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
