// Fractal view: choice of kernel, the fixed-point and general kernels against
// a plain double escape-time loop, progressive computation and the palette.
#include "graphing/fractal.h"

#include "graphing/plot_item.h"

#include <gtest/gtest.h>

#include <complex>

namespace vantrel {
namespace {

// The reference: z^n + c on std::complex<double>, z starting at c
// (iteration 1), the index of the escape iteration modulo the palette size,
// 255 for points that stay.
int plainIndex(std::complex<double> c, int power, double radius, int limit) {
  std::complex<double> z = c;
  for (int i = 1; i < limit; ++i) {
    if (std::norm(z) > radius * radius) return i % limit;
    z = std::pow(z, power) + c;
  }
  return 255;
}

// Whether a point's orbit comes within `margin` of the escape circle: only
// there may the fixed point's rounding change the outcome.
bool nearBoundary(std::complex<double> c, int power, double radius, int limit, double margin) {
  std::complex<double> z = c;
  for (int i = 1; i < limit; ++i) {
    if (std::fabs(std::abs(z) - radius) < margin) return true;
    if (std::norm(z) > radius * radius) return false;
    z = std::pow(z, power) + c;
  }
  return false;
}

FractalView picture(const char16_t* formula, int width, int height, int quality = 0) {
  FractalView view;
  EXPECT_TRUE(view.setFormula(formula));
  view.setQuality(quality);
  view.setSize(width, height);
  view.computeAll();
  return view;
}

int countDifferences(const FractalView& view, int power, double tolerance) {
  int differences = 0;
  for (int y = 0; y < view.height(); ++y) {
    for (int x = 0; x < view.width(); ++x) {
      const std::complex<double> c(view.columnRe(x), view.rowIm(y));
      const int expected = plainIndex(c, power, view.radius(), view.iterationLimit());
      if (view.indexAt(x, y) == expected) continue;
      if (tolerance > 0 && nearBoundary(c, power, view.radius(), view.iterationLimit(), tolerance)) continue;
      ++differences;
      ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(view.indexAt(x, y)) << " instead of " << expected;
    }
  }
  return differences;
}

TEST(FractalTest, ChoiceOfKernel) {
  struct Case {
    const char16_t* formula;
    FractalView::Kernel kernel;
    int power;
    double radius;
  };
  const Case cases[] = {
      {u"z^2+c", FractalView::Kernel::Fixed, 2, 4.0},
      {u"c+z^2", FractalView::Kernel::Fixed, 2, 4.0},
      {u"z^3+c", FractalView::Kernel::Fixed, 3, 2.0},
      {u"c+z^4", FractalView::Kernel::Fixed, 4, 2.0},
      {u"z^5+c", FractalView::Kernel::Fixed, 5, 1.2},
      {u"z^20+c", FractalView::Kernel::Fixed, 20, 1.2},
      {u"z^21+c", FractalView::Kernel::General, 0, 4.0},
      {u"z*z+c", FractalView::Kernel::General, 0, 4.0},
      {u"z^2.5+c", FractalView::Kernel::General, 0, 4.0},
      {u"z^2-c", FractalView::Kernel::General, 0, 4.0},
      {u"sin(z)+c", FractalView::Kernel::General, 0, 4.0},
  };
  for (const Case& k : cases) {
    FractalView view;
    ASSERT_TRUE(view.setFormula(k.formula)) << toUtf8(k.formula);
    view.setSize(8, 8);
    view.advance(0);
    EXPECT_EQ(view.kernel(), k.kernel) << toUtf8(k.formula);
    EXPECT_EQ(view.power(), k.power) << toUtf8(k.formula);
    EXPECT_EQ(view.radius(), k.radius) << toUtf8(k.formula);
  }
  // A text that does not compile shows nothing; a negative radius is 4.
  FractalView broken;
  EXPECT_FALSE(broken.setFormula(u"z^+"));
  broken.setSize(8, 8);
  EXPECT_FALSE(broken.advance(10));
  EXPECT_EQ(broken.kernel(), FractalView::Kernel::None);
  broken.setRadius(-3);
  EXPECT_EQ(broken.radius(), 4.0);
}

TEST(FractalTest, DefaultPictureUses32IterationsAndZeroStaysInside) {
  FractalView view = picture(u"z^2+c", 40, 30);
  EXPECT_EQ(view.iterationLimit(), 32);
  // Column 25 of 40 over -2.5 .. 1.5 is re 0; row 15 of 30 over 1.5 .. -1.5 is im 0.
  ASSERT_EQ(view.columnRe(25), 0);
  ASSERT_EQ(view.rowIm(15), 0);
  EXPECT_EQ(view.indexAt(25, 15), kFractalInside);
  // -2.5 + 1.5i lies inside the radius; its square plus itself, 1.5 - 6i, not.
  EXPECT_EQ(view.indexAt(0, 0), 2);
}

TEST(FractalTest, FixedPointAgreesWithAPlainDoubleLoop) {
  // Exact agreement away from the escape circle, for several powers and
  // every quality.
  for (int quality = 0; quality < 3; ++quality) {
    EXPECT_EQ(countDifferences(picture(u"z^2+c", 48, 36, quality), 2, 1e-6), 0);
  }
  EXPECT_EQ(countDifferences(picture(u"c+z^3", 40, 30, 1), 3, 1e-6), 0);
  EXPECT_EQ(countDifferences(picture(u"z^6+c", 40, 30, 1), 6, 1e-6), 0);
}

TEST(FractalTest, GeneralKernelAgreesWithAPlainDoubleLoop) {
  // z*z+c is the same map on the complex runner: no rounding allowance.
  FractalView general = picture(u"z*z+c", 32, 24, 1);
  ASSERT_EQ(general.kernel(), FractalView::Kernel::General);
  EXPECT_EQ(countDifferences(general, 2, 0), 0);
}

TEST(FractalTest, WindowsBeyondTheFixedPointRunOnDoubles) {
  // Far from the origin (the squares would overflow 64 bits) and deep in a
  // zoom (pixels closer than the fixed point resolves), z^2+c runs on doubles
  // and still matches the plain loop.
  const FractalWindow windows[] = {{-60, 60, 45, -45}, {-0.7436439, -0.7436438, 0.1318259, 0.1318258}};
  for (const FractalWindow& w : windows) {
    FractalView view;
    view.setSize(32, 24);
    view.setWindow(w);
    view.setQuality(2);
    view.computeAll();
    EXPECT_EQ(view.kernel(), FractalView::Kernel::Double);
    EXPECT_EQ(countDifferences(view, 2, 0), 0);
  }
}

TEST(FractalTest, ProgressiveRowsStartOnACoarseGrid) {
  FractalView view;
  view.setSize(64, 48);
  view.setDetail(0);
  ASSERT_EQ(view.coarseCell(), 8);
  // One band of the coarse grid: its cells are filled with their point's index.
  EXPECT_TRUE(view.advance(0));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 64; ++x) EXPECT_EQ(view.indexAt(x, y), view.indexAt(x / 8 * 8, 0));
  }
  while (!view.coarseDone()) view.advance(0);
  EXPECT_FALSE(view.done());
  view.computeAll();
  // The finished picture is the one computed in one go.
  const FractalView whole = picture(u"z^2+c", 64, 48);
  EXPECT_EQ(view.indices(), whole.indices());
  // A change restarts from the first row.
  view.setQuality(1);
  EXPECT_FALSE(view.done());
  EXPECT_EQ(view.iterations(), 0u);
}

TEST(FractalTest, PaletteKeysAndInsideColour) {
  const Colour a = 0x0000FF, b = 0x00FF00, c = 0xFF0000, d = 0xFFFFFF;
  auto p = fractalPalette({a, b}, 32, 0x000000);
  EXPECT_EQ(p[0], rgb565(a));
  EXPECT_EQ(p[16], rgb565(b));
  EXPECT_EQ(p[31], rgb565(a));
  p = fractalPalette({a, b, c}, 64, 0x000000);
  EXPECT_EQ(p[21], rgb565(b));
  EXPECT_EQ(p[42], rgb565(c));
  p = fractalPalette({a, b, c, d}, 128, 0x123456);
  EXPECT_EQ(p[32], rgb565(b));
  EXPECT_EQ(p[64], rgb565(c));
  EXPECT_EQ(p[96], rgb565(d));
  EXPECT_EQ(p[127], rgb565(a));
  EXPECT_EQ(p[8], rgb565(interpolateColour(a, b, 0.25)));
  EXPECT_EQ(p[kFractalInside], rgb565(0x123456));
  p = fractalPalette({c}, 32, 0x000000);
  EXPECT_EQ(p[0], rgb565(c));
  EXPECT_EQ(p[17], rgb565(c));
  // The view paints its indices through the palette.
  FractalView view = picture(u"z^2+c", 40, 30);
  FrameBuffer fb(40, 30);
  view.paint(fb, 0, 0);
  EXPECT_EQ(fb.pixel(25, 15), rgb565(0x000000));  // inside, filled black
  view.setColors({a, b}, false);
  view.computeAll();
  view.paint(fb, 0, 0);
  EXPECT_EQ(fb.pixel(25, 15), rgb565(0xFFFFFF));  // inside without fill
  EXPECT_EQ(fb.pixel(0, 0), fractalPalette({a, b}, 32, 0)[view.indexAt(0, 0)]);
}

}  // namespace
}  // namespace vantrel
