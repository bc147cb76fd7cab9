// Laying out and drawing a 30-node formula with the DejaVu fonts, as the
// notebook does for every shown result: (x^2+1)/(x-1) + √(2)·sin(3x/4)
// - [a@1, b^(1/3), 5/7, c] + e^(-y^2) + 2πr + √(z₂). Reports the time per formula, the glyph
// cache hit rate of the normal font, and a checksum of the drawn pixels so a
// faster but wrong drawing shows up.
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "output/display_form.h"
#include "output/expr_printer.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/freetype_font.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace vantrel;

Expr* sym(const char* s) { return symbol(toWString(s)); }

Expr* formula() {
  Expr* x = sym("x");
  Expr* lhs = product(Complex(1), sum(Complex(1), power(Complex(2), x)),
                      power(Complex(-1), sum(Complex(-1), x)));
  Expr* root = product(Complex(1), power(Complex(0.5), number(Complex(2))),
                       call(FunctionId::Sin, product(Complex(0.75), x)));
  Expr* l = list(0);
  l->append(sym("a@1"));
  l->append(power(Complex(1.0 / 3), sym("b")));
  l->append(number(Complex(5.0 / 7)));
  l->append(sym("c"));
  Expr* e = call(FunctionId::Exp, product(Complex(-1), power(Complex(2), sym("y"))));
  Expr* s = sum(Complex(), lhs, root);
  s->append(product(Complex(-1), l));
  s->append(e);
  s->append(product(Complex(2), symbolChar(CharCode::Pi), sym("r")));
  s->append(power(Complex(0.5), sym("z@2")));
  return s;
}

struct Fixture {
  ScreenFonts fonts;
  bool ok = false;
  Fixture() {
    std::string error;
    ok = fonts.load(1.0, &error);
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_LayoutAndDraw(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("fonts missing");
    return;
  }
  Expr* tree = formula();
  PrintSettings settings;
  FrameBuffer fb(480, 120);
  auto* normal = static_cast<FreeTypeFont*>(f.fonts.fonts().normal);
  const uint64_t hits0 = normal->cacheHits(), misses0 = normal->cacheMisses();
  uint64_t checksum = 0;
  for (auto _ : state) {
    DisplayForm form(f.fonts.fonts(), settings);
    form.layout(tree);
    fb.fill(Colours::White);
    form.draw(fb, 2, 2, Colours::Black);
    benchmark::DoNotOptimize(fb.pixels().data());
  }
  for (Pixel565 p : fb.pixels()) checksum = checksum * 31 + p;
  const double hits = double(normal->cacheHits() - hits0);
  const double misses = double(normal->cacheMisses() - misses0);
  state.counters["nodes"] = double(nodeCount(tree));
  state.counters["glyph_hit_rate"] = hits / std::max(1.0, hits + misses);
  // The first formula drawn with fresh fonts: how many glyph requests the
  // cache already serves within a single formula.
  ScreenFonts cold;
  if (cold.load(1.0, nullptr)) {
    DisplayForm form(cold.fonts(), settings);
    form.layout(tree);
    form.draw(fb, 2, 2, Colours::Black);
    auto* font = static_cast<FreeTypeFont*>(cold.fonts().normal);
    state.counters["cold_hit_rate"] =
        double(font->cacheHits()) / std::max(1.0, double(font->cacheHits() + font->cacheMisses()));
  }
  state.counters["checksum"] = double(checksum % 1000000007ull);
}
BENCHMARK(BM_LayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_LayoutOnly(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("fonts missing");
    return;
  }
  Expr* tree = formula();
  PrintSettings settings;
  for (auto _ : state) {
    DisplayForm form(f.fonts.fonts(), settings);
    form.layout(tree);
    benchmark::DoNotOptimize(form.width());
  }
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMicrosecond);

void BM_TextForm(benchmark::State& state) {
  Expr* tree = formula();
  PrintSettings settings;
  size_t length = 0;
  for (auto _ : state) {
    const WString text = toText(tree, settings);
    length = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["chars"] = double(length);
}
BENCHMARK(BM_TextForm)->Unit(benchmark::kMicrosecond);

}  // namespace
