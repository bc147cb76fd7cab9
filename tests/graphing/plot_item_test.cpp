// Sampling of the 2D plot item kinds: sample counts and positions, implicit
// and contour grids, vector scaling, and the breaks of function curves at
// poles and jumps.
#include "graphing/plot_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantrel {
namespace {

std::unique_ptr<PlotItem> sampled(PlotKind kind, const char16_t* text, PlotWindow window, int width, int height) {
  auto item = makePlotItem(kind);
  EXPECT_TRUE(item->setExpression(text)) << toUtf8(text);
  EXPECT_TRUE(item->allocate(width, height));
  item->sample(window, 0);
  return item;
}

TEST(PlotItemTest, FunctionSamplesEveryColumnPlusOne) {
  auto item = sampled(PlotKind::Function, u"x^2", {-3, 3, -10, 10}, 240, 100);
  ASSERT_EQ(item->count(), 241);
  EXPECT_DOUBLE_EQ(item->ys()[0], 9);
  EXPECT_NEAR(item->ys()[240], 9, 1e-12);  // x = xMax up to the accumulated step
  EXPECT_NEAR(item->ys()[120], 0, 1e-24);
  // A failed evaluation is a missing sample: sqrt on the negative half.
  auto root = sampled(PlotKind::Function, u"sqrt(x)", {-1, 1, -2, 2}, 100, 100);
  EXPECT_EQ(root->ys()[10], kMissingSample);
  EXPECT_DOUBLE_EQ(root->ys()[100], 1);
  // The mapping gives no pixel for a missing sample.
  PlotMapping mapping{{0, 0, 100, 100}, 50, 25, 50, 50};
  root->map(mapping);
  EXPECT_EQ(root->pixels()[10].y, kNoPixel);
  EXPECT_NEAR(root->pixels()[100].y, 25, 1);
}

TEST(PlotItemTest, ParametricAndPolarSampleTheirRange) {
  auto circle = makePlotItem(PlotKind::Parametric);
  auto& p = static_cast<ParametricItem&>(*circle);
  ASSERT_TRUE(p.setExpressions(u"cos(u)", u"sin(u)"));
  ASSERT_TRUE(p.allocate(240, 240));
  p.sample({}, 0);
  ASSERT_EQ(p.count(), 49);
  EXPECT_NEAR(p.xs()[0], p.xs()[48], 1e-12);
  EXPECT_NEAR(p.ys()[0], p.ys()[48], 1e-12);
  EXPECT_NEAR(p.xs()[12], 0, 1e-12);
  EXPECT_NEAR(p.ys()[12], 1, 1e-12);
  EXPECT_TRUE(p.windowIndependent());

  // Polar: x = r cos θ, y = r sin θ with θ in radians even in degree mode.
  auto rose = makePlotItem(PlotKind::Polar);
  ASSERT_TRUE(rose->setExpression(u"2"));
  ASSERT_TRUE(rose->allocate(10, 10));
  rose->sample({}, 0);
  ASSERT_EQ(rose->count(), 49);
  EXPECT_NEAR(rose->xs()[12], 0, 1e-12);
  EXPECT_NEAR(rose->ys()[12], 2, 1e-12);
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  ASSERT_TRUE(rose->bounds(xmin, xmax, ymin, ymax, 0.1));
  EXPECT_NEAR(xmin, -2.4, 1e-9);
  EXPECT_NEAR(ymax, 2.4, 1e-9);
}

TEST(PlotItemTest, ImplicitTextsAndClassification) {
  struct Case {
    const char16_t* text;
    bool ok;
  } cases[] = {{u"x^2+y^2=4", true}, {u"x^2+y^2-4", true}, {u"=x", false}, {u"x=", false}, {u"x=y=1", false}};
  for (const Case& c : cases) {
    ImplicitItem item;
    EXPECT_EQ(item.setExpression(c.text), c.ok) << toUtf8(c.text);
  }
  // The circle of radius 2 in -5 .. 5 on 100 x 100 pixels: inside negative,
  // outside non-negative, a boundary ring in between.
  auto circle = makePlotItem(PlotKind::Implicit);
  auto& item = static_cast<ImplicitItem&>(*circle);
  ASSERT_TRUE(item.setExpression(u"x^2+y^2=4"));
  ASSERT_TRUE(item.setGrid(80, 80));
  ASSERT_TRUE(item.allocate(100, 100));
  item.sample({-5, 5, -5, 5}, 0);
  EXPECT_EQ(item.pixelClass(50, 50), 255);
  EXPECT_EQ(item.pixelClass(2, 2), 1);
  int boundary = 0;
  for (int x = 0; x < 100; ++x) {
    if (item.pixelClass(x, 50) == 2) {
      ++boundary;
      EXPECT_NEAR(std::fabs(-5 + x * 0.1), 2, 0.15) << x;
    }
  }
  EXPECT_EQ(boundary, 2);
}

TEST(PlotItemTest, ContourLevelsAndLines) {
  auto contour = makePlotItem(PlotKind::Contour);
  auto& item = static_cast<ContourItem&>(*contour);
  ASSERT_TRUE(item.setExpression(u"x"));
  ASSERT_TRUE(item.allocate(90, 30));
  item.sample({0, 9, 0, 1}, 0);
  EXPECT_EQ(item.columns(), 40);
  // f = x rises left to right: levels 0 .. 7 in equal bands (8 only at the
  // largest value), a line between each two.
  int lines = 0;
  for (int x = 0; x < 90; ++x) lines += item.pixelClass(x, 10) == ContourItem::kLinePixel;
  EXPECT_EQ(lines, 7);
  ASSERT_EQ(item.palette().size(), 9u);
  EXPECT_EQ(item.palette()[0], 0xFF0000u);
  EXPECT_EQ(item.palette()[8], 0x0000FFu);
}

TEST(PlotItemTest, VectorFieldScalesToTheLongestVector) {
  auto field = makePlotItem(PlotKind::VectorField);
  auto& item = static_cast<VectorFieldItem&>(*field);
  item.columns = 2;
  item.rows = 2;
  ASSERT_TRUE(item.setExpressions(u"x", u"0"));
  ASSERT_TRUE(item.allocate(100, 100));
  item.sample({-2, 2, -2, 2}, 0);
  ASSERT_EQ(item.count(), 8);
  // Centres at ±1; the longest x component (1) spans 2·stepX / 1.5.
  EXPECT_DOUBLE_EQ(item.xs()[0], -1);
  EXPECT_DOUBLE_EQ(item.xs()[1], -1 - 2 * 2 / 1.5);
  EXPECT_DOUBLE_EQ(item.ys()[1], item.ys()[0]);  // g = 0 everywhere: no length
  // All-zero vectors leave every arrow at its start, nothing divides by zero.
  ASSERT_TRUE(item.setExpressions(u"0", u"0"));
  item.sample({-2, 2, -2, 2}, 0);
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(std::isfinite(item.xs()[k]) && std::isfinite(item.ys()[k]));
}

// Where a function is not continuous between two neighbouring samples the
// curve breaks; steep continuous stretches stay joined.
TEST(PlotItemTest, FunctionCurvesBreakAtPolesAndJumpsOnly) {
  struct Case {
    const char16_t* text;
    PlotWindow window;
    int expectedBreaks;
  } cases[] = {
      {u"tan(x)", {-5, 5, -10, 10}, 4},     // poles at ±π/2 and ±3π/2
      {u"1/x", {-5.03, 4.97, -10, 10}, 1},  // the pole falls between two samples
      {u"floor(x)", {-3.01, 3.01, -4, 4}, 7},  // jumps at -3 .. 3
      {u"atan(1000*x)", {-1.003, 0.997, -2, 2}, 0},
      {u"x^3", {-3, 3, -1, 1}, 0},
      {u"sin(x)", {-10, 10, -2, 2}, 0},
  };
  for (const Case& c : cases) {
    auto item = sampled(PlotKind::Function, c.text, c.window, 200, 200);
    auto& f = static_cast<FunctionItem&>(*item);
    int breaks = 0;
    for (int i = 0; i + 1 < f.count(); ++i) breaks += f.brokenAfter(i);
    EXPECT_EQ(breaks, c.expectedBreaks) << toUtf8(c.text);
  }
}

}  // namespace
}  // namespace vantrel
