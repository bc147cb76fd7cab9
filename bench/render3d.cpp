// Frames per second of a rotating 40 x 40 surface at 800 x 600, flat and
// smooth shaded, lit, with its mesh and the axes: each iteration turns the
// view by one degree and paints a whole frame (background, depth buffer,
// transform, fill). The rate is the "items_per_second" counter (frames).
#include "graphing/graph_view3d.h"

#include <benchmark/benchmark.h>

namespace vantrel {
namespace {

void rotatingSurface(benchmark::State& state, ShadeModel model) {
  GraphView3D view;
  view.setCanvas({0, 0, 800, 600});
  view.setWindow({-5, 5, -5, 5, -5, 5});
  auto item = makePlotItem3D(Plot3DKind::Function);
  item->setExpression(u"3*sin(x)*cos(y)");
  item->setGrid(40, 40);
  item->colors = {0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x000000};
  view.items.push_back(std::move(item));
  view.shadeModel = model;
  FrameBuffer frame(800, 600);
  view.paint(frame);  // samples once; rotating only redraws
  for (auto _ : state) {
    view.angleY = view.angleY >= 359 ? 0 : view.angleY + 1;
    view.paint(frame);
    benchmark::DoNotOptimize(frame.pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RotatingSurfaceFlat(benchmark::State& state) { rotatingSurface(state, ShadeModel::Flat); }
void BM_RotatingSurfaceSmooth(benchmark::State& state) { rotatingSurface(state, ShadeModel::Smooth); }

BENCHMARK(BM_RotatingSurfaceFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatingSurfaceSmooth)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
