// Benchmarks of the notebook window without a display: start-up to the first
// presented frame, redrawing a notebook of 50 evaluated entries, and the
// evaluation plus layout of one entry. Fonts are the real FreeType fonts.
// Each benchmark reports a checksum of the presented pixels, so a faster but
// different drawing shows up.
#include "app/application.h"
#include "app/engine.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/headless_window.h"
#include "ui/platform/key_value_store.h"
#include "ui/screens/notebook_screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace vantrel {
namespace {

std::filesystem::path benchFolder() {
  return std::filesystem::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()));
}

double checksum(const FrameBuffer& fb) {
  uint64_t sum = 0;
  for (Pixel565 p : fb.pixels()) sum = sum * 31 + p;
  return double(sum % 1000000007u);
}

struct Session {
  Session() : window(480, 640), app(store, engine.evaluator(), benchFolder() / "home", benchFolder() / "docs") {
    std::filesystem::remove_all(benchFolder());
    app.startUp();
    std::string why;
    fonts.load(1.0, &why);
    screen = std::make_unique<NotebookScreen>(app, window, fonts.fonts(), 1.0);
  }
  ~Session() { std::filesystem::remove_all(benchFolder()); }

  HeadlessWindow window;
  MemoryKeyValueStore store;
  Engine engine;
  Application app;
  ScreenFonts fonts;
  std::unique_ptr<NotebookScreen> screen;
};

void BM_StartUpToFirstFrame(benchmark::State& state) {
  double sum = 0;
  for (auto _ : state) {
    Session s;
    s.screen->render();
    sum = checksum(s.window.presented());
  }
  state.counters["checksum"] = sum;
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Redraw50Entries(benchmark::State& state) {
  Session s;
  const char16_t* texts[] = {u"1/3", u"x^2+2x+1", u"[[1,2],[3,4]]", u"sqrt(2)", u"2+*3"};
  for (int i = 0; i < 50; ++i) {
    s.app.entries().selectedEntry()->setText(texts[i % 5]);
    s.app.solveSelected();
  }
  s.app.entries().select(25);
  for (auto _ : state) s.screen->render();
  state.counters["checksum"] = checksum(s.window.presented());
  state.counters["entries"] = s.app.entries().count();
}
BENCHMARK(BM_Redraw50Entries)->Unit(benchmark::kMicrosecond);

void BM_EvaluateAndLayoutOneEntry(benchmark::State& state) {
  Session s;
  s.app.entries().selectedEntry()->setText(u"f(x)=x^2+2x+1");
  for (auto _ : state) {
    s.app.evaluate(0, true);
    s.screen->render();
  }
  state.counters["checksum"] = checksum(s.window.presented());
}
BENCHMARK(BM_EvaluateAndLayoutOneEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel
