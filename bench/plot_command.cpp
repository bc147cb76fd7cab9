// Entry to finished graph page: the "Plot" key on an entry, that is the
// evaluation, the choice of the page, building its items and painting it
// (sampling included) at 480 x 360, as the window does before it shows the
// page.
//
// - PlotKeyFunction: Plot(sin(x)), a "Function 2D" page.
// - PlotKeyImplicitCircle: Plot(x^2+y^2=4), solved for y (two roots) and so
//   an "Implicit 2D" page sampled on its grid.
//
// Build with -DVANTREL_BENCH=ON; run build/bench/bench_plot_command.
#include "app/application.h"
#include "app/engine.h"
#include "app/plot_routing.h"
#include "graphing/plot_command_pages.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/key_value_store.h"
#include "ui/platform/test_font.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace vantrel {
namespace {

std::filesystem::path benchFolder() { return std::filesystem::temp_directory_path() / "vantrel-bench-plot-command"; }

struct Notebook1 {
  Notebook1() : app(store, engine.evaluator(), benchFolder() / "home", benchFolder() / "docs") {
    std::filesystem::remove_all(benchFolder());
    app.startUp();
    fb.resize(480, 360);
  }
  ~Notebook1() {
    app.shutDown();
    std::filesystem::remove_all(benchFolder());
  }
  MemoryKeyValueStore store;
  Engine engine;
  Application app;
  FrameBuffer fb;
  TestFont font{13};
};

void plotEntry(benchmark::State& state, const char16_t* text) {
  Notebook1 n;
  Entry& entry = n.app.entries().at(0);
  entry.setText(text);
  int items = 0;
  for (auto _ : state) {
    n.app.evaluate(0, false);
    std::unique_ptr<GraphPage> page = entryGraphPage(entry, &n.app.notebook(), true);
    if (!page) {
      state.SkipWithError("no page");
      return;
    }
    page->setCanvas({0, 0, 480, 360});
    page->paint(n.fb, &n.font);
    items = page->itemCount();
    benchmark::DoNotOptimize(n.fb.pixels().data());
  }
  state.counters["items"] = items;
}

void BM_PlotKeyFunction(benchmark::State& state) { plotEntry(state, u"Plot(sin(x))"); }
BENCHMARK(BM_PlotKeyFunction)->Unit(benchmark::kMillisecond);

void BM_PlotKeyImplicitCircle(benchmark::State& state) { plotEntry(state, u"Plot(x^2+y^2=4)"); }
BENCHMARK(BM_PlotKeyImplicitCircle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
