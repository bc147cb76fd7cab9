// Benchmark of one change of a parameter control in the notebook window
// without a display: the scroll bar of Scroll(a,1,10,0.1) under the graph of
// Plot(sin(a*x)) moves one step, which binds the new value, evaluates the
// entry again, makes its graph page and draws the frame. The checksum of the
// presented pixels guards against a faster but different drawing.
#include "app/application.h"
#include "app/engine.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/headless_window.h"
#include "ui/platform/key_value_store.h"
#include "ui/screens/control_strip.h"
#include "ui/screens/notebook_screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace vantrel {
namespace {

std::filesystem::path benchFolder() {
  return std::filesystem::temp_directory_path() / ("vantrel-bench-strip-" + std::to_string(getpid()));
}

double checksum(const FrameBuffer& fb) {
  uint64_t sum = 0;
  for (Pixel565 p : fb.pixels()) sum = sum * 31 + p;
  return double(sum % 1000000007u);
}

void BM_ScrollStepRedrawsTheGraph(benchmark::State& state) {
  std::filesystem::remove_all(benchFolder());
  HeadlessWindow window(480, 640);
  MemoryKeyValueStore store;
  Engine engine;
  Application app(store, engine.evaluator(), benchFolder() / "home", benchFolder() / "docs");
  app.startUp();
  ScreenFonts fonts;
  std::string why;
  fonts.load(1.0, &why);
  NotebookScreen screen(app, window, fonts.fonts(), 1.0);
  app.entries().selectedEntry()->setText(u"Scroll(a,1,10,0.1); Plot(sin(a*x))");
  screen.pressSoftKey(u"Solve");
  auto* strip = dynamic_cast<ControlStripView*>(screen.topView());
  if (!strip) {
    state.SkipWithError("the graph has no control strip");
    return;
  }
  screen.render();
  int direction = 1;
  for (auto _ : state) {
    // Up the range and back down, so every iteration changes the value.
    if (!strip->step(0, direction)) {
      direction = -direction;
      strip->step(0, direction);
    }
    screen.render();
  }
  state.counters["checksum"] = checksum(window.presented());
  state.counters["a"] = app.entries().at(0).drawing->controls.at(0).value;
  app.shutDown();
  std::filesystem::remove_all(benchFolder());
}
BENCHMARK(BM_ScrollStepRedrawsTheGraph)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
