// Fractal kernels: iterations per second of z^2+c over 800 x 600 pixels with
// 128 iterations (quality 2) on the fixed-point kernel, beside a plain C++
// double escape-time loop over the same points, and the time to the first
// coarse picture.
#include "graphing/fractal.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kLimit = 128;

vantrel::FractalView defaultView() {
  vantrel::FractalView view;
  view.setSize(kWidth, kHeight);
  view.setQuality(2);
  return view;
}

void BM_FractalFixedPoint(benchmark::State& state) {
  vantrel::FractalView view = defaultView();
  uint64_t iterations = 0;
  for (auto _ : state) {
    view.restart();
    view.computeAll();
    iterations += view.iterations();
    benchmark::DoNotOptimize(view.indices().data());
  }
  state.counters["iterations/s"] = benchmark::Counter(double(iterations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FractalFixedPoint)->Unit(benchmark::kMillisecond);

// The same picture on doubles, written plainly: the yardstick.
void BM_FractalPlainDouble(benchmark::State& state) {
  const double reMin = -2.5, reMax = 1.5, imTop = 1.5, imBottom = -1.5;
  static uint8_t indices[kWidth * kHeight];
  uint64_t iterations = 0;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      const double ci = imTop + y * (imBottom - imTop) / kHeight;
      for (int x = 0; x < kWidth; ++x) {
        const double cr = reMin + x * (reMax - reMin) / kWidth;
        double re = cr, im = ci;
        int i = 1;
        for (; i < kLimit; ++i) {
          const double re2 = re * re, im2 = im * im;
          if (re2 + im2 > 16.0) break;
          im = 2 * re * im + ci;
          re = re2 - im2 + cr;
        }
        iterations += uint64_t(i < kLimit ? i : kLimit - 1);
        indices[y * kWidth + x] = uint8_t(i < kLimit ? i : 255);
      }
    }
    benchmark::DoNotOptimize(indices);
  }
  state.counters["iterations/s"] = benchmark::Counter(double(iterations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FractalPlainDouble)->Unit(benchmark::kMillisecond);

// From a restart until the coarse grid covers the picture.
void BM_FractalFirstCoarsePicture(benchmark::State& state) {
  vantrel::FractalView view = defaultView();
  for (auto _ : state) {
    view.restart();
    while (!view.coarseDone()) view.advance(0);
    benchmark::DoNotOptimize(view.indices().data());
  }
}
BENCHMARK(BM_FractalFirstCoarsePicture)->Unit(benchmark::kMillisecond);

}  // namespace
