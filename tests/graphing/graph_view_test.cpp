// The 2D graph view and page: ticks, window repair and the automatic window,
// keys and pointer, extreme windows, and pixels of small pages painted with
// the test font.
#include "graphing/graph_page.h"
#include "graphing/graph_view.h"
#include "support/frame_hash.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace vantrel {
namespace {

TEST(GraphViewTest, TickSpacing) {
  struct Case {
    double min, max, spacing, first;
  } cases[] = {{-10, 10, 1, -10}, {-5, 5, 0.5, -5}, {-50, 50, 8, -48}, {0.3, 1.3, 0.0625, 0.25}};
  for (const Case& c : cases) {
    const TickGrid grid = tickGrid(c.min, c.max);
    EXPECT_DOUBLE_EQ(grid.spacing, c.spacing) << c.min << " " << c.max;
    EXPECT_DOUBLE_EQ(grid.first, c.first) << c.min << " " << c.max;
  }
}

GraphView viewWith(const char16_t* text, int width = 200, int height = 100) {
  GraphView view;
  view.setCanvas({0, 0, width, height});
  auto item = makePlotItem(PlotKind::Function);
  EXPECT_TRUE(item->setExpression(text));
  view.items.push_back(std::move(item));
  return view;
}

TEST(GraphViewTest, AutomaticWindowAndRepair) {
  GraphView view = viewWith(u"sin(x)");
  view.setWindow(-5, 5, -10, 10);
  view.autoWindow = true;
  view.update();
  EXPECT_NEAR(view.yMin, -1.2, 1e-3);
  EXPECT_NEAR(view.yMax, 1.2, 1e-3);
  EXPECT_EQ(view.xMin, -5);

  // A constant has no y span: y becomes its value ± half the x span.
  GraphView flat = viewWith(u"3");
  flat.setWindow(-5, 5, -10, 10);
  flat.autoWindow = true;
  flat.update();
  EXPECT_DOUBLE_EQ(flat.yMin, -2);
  EXPECT_DOUBLE_EQ(flat.yMax, 8);

  // An inverted window becomes -10 .. 10 with y kept to the aspect; a
  // non-finite one is refused.
  GraphView inverted = viewWith(u"x");
  inverted.setWindow(3, 1, 0, 1);
  inverted.update();
  EXPECT_EQ(inverted.xMin, -10);
  EXPECT_EQ(inverted.xMax, 10);
  EXPECT_EQ(inverted.yMin, -5);
  EXPECT_EQ(inverted.yMax, 5);
  EXPECT_FALSE(inverted.setWindow(NAN, 1, 0, 1));
  EXPECT_FALSE(inverted.setWindow(0, INFINITY, 0, 1));
}

TEST(GraphViewTest, KeysMoveAndZoom) {
  GraphView view = viewWith(u"x");
  view.tool = GraphTool::Zoom;
  EXPECT_TRUE(view.arrowKey(ArrowKey::Up));
  EXPECT_EQ(view.xMin, -5);
  EXPECT_EQ(view.xMax, 5);
  view.setWindow(-10, 10, -10, 10);
  EXPECT_TRUE(view.arrowKey(ArrowKey::Down));
  EXPECT_EQ(view.xMin, -15);
  EXPECT_EQ(view.yMax, 15);
  view.tool = GraphTool::Move;
  view.setWindow(-10, 10, -10, 10);
  view.arrowKey(ArrowKey::Up);
  view.arrowKey(ArrowKey::Right);
  EXPECT_EQ(view.yMin, -5);
  EXPECT_EQ(view.xMax, 15);
}

TEST(GraphViewTest, PointerDragsWheelAndFocus) {
  GraphView view = viewWith(u"x", 200, 200);
  view.stylusDown(100, 100);
  view.stylusDrag(110, 90);  // 10 pixels = 1 unit each way
  view.stylusUp(110, 90);
  EXPECT_DOUBLE_EQ(view.xMin, -11);
  EXPECT_DOUBLE_EQ(view.yMin, -11);
  // The wheel zooms about the pointer: the point under it stays.
  view.setWindow(-10, 10, -10, 10);
  const double x = view.screenToX(150), y = view.screenToY(50);
  view.wheel(150, 50, 3);
  EXPECT_NEAR(view.screenToX(150), x, 1e-12);
  EXPECT_NEAR(view.screenToY(50), y, 1e-12);
  EXPECT_LT(view.xMax - view.xMin, 20);
  // Focus: the circle's bounding square becomes the window.
  view.setWindow(-10, 10, -10, 10);
  view.tool = GraphTool::Focus;
  view.stylusDown(100, 100);
  view.stylusDrag(100, 120);
  view.stylusUp(100, 120);
  EXPECT_DOUBLE_EQ(view.xMin, -2);
  EXPECT_DOUBLE_EQ(view.xMax, 2);
  EXPECT_DOUBLE_EQ(view.yMax, 2);
  EXPECT_DOUBLE_EQ(view.yMin, -2);
}

// Zooming to the limits of doubles stops at a window that still resolves
// its pixels, and painting huge values stays inside the frame.
TEST(GraphViewTest, ExtremeWindowsNeverBreak) {
  GraphView view = viewWith(u"x*10^300+1/x", 64, 64);
  FrameBuffer frame(64, 64);
  TestFont font(8);
  view.tool = GraphTool::Zoom;
  for (int i = 0; i < 2000; ++i) view.arrowKey(ArrowKey::Up);
  EXPECT_TRUE(usableWindow(view.xMin, view.xMax, view.yMin, view.yMax));
  EXPECT_GT(view.xMax, view.xMin);
  view.paint(frame, &font);
  for (int i = 0; i < 4000; ++i) view.arrowKey(ArrowKey::Down);
  EXPECT_TRUE(usableWindow(view.xMin, view.xMax, view.yMin, view.yMax));
  EXPECT_LE(view.xMax, 1e300);
  view.paint(frame, &font);
  for (int i = 0; i < 50; ++i) view.wheel(10, 10, 20);
  view.paint(frame, &font);
  EXPECT_TRUE(usableWindow(view.xMin, view.xMax, view.yMin, view.yMax));
  // A window with a tiny span around a huge value is repaired when painted.
  view.setWindow(1e300, 1e300 + 1e-300, -1, 1);
  view.paint(frame, &font);
  EXPECT_EQ(view.xMin, -10);
}

// --- Pixels of painted pages ---------------------------------------------------

struct PaintedPage {
  explicit PaintedPage(int kind, int size = 200) : page(kind), frame(size, size), font(12) {
    page.view().setCanvas({0, 0, size, size});
  }
  bool plot(WStringView text) {
    page.clearItems();
    auto item = page.newItem();
    if (!item->setExpression(text)) return false;
    page.view().items.push_back(std::move(item));
    page.afterItem(0);
    page.view().paint(frame, &font);
    return true;
  }
  GraphPage2D page;
  FrameBuffer frame;
  TestFont font;
};

TEST(GraphPageTest, CurveOfSquarePassesThroughOneOne) {
  PaintedPage p(PageKind::Function2D);
  ASSERT_TRUE(p.plot(u"x^2"));
  const PlotMapping& m = p.page.view().mapping();
  const Pixel565 red = rgb565(0xFF0000);
  const int col = m.column(1), row = m.row(1);
  bool near = false;
  for (int dy = -1; dy <= 1; ++dy) near = near || p.frame.pixel(col, row + dy) == red;
  EXPECT_TRUE(near) << col << "," << row;
  // The axes cross at the origin's pixel; the grid is light grey.
  EXPECT_EQ(p.frame.pixel(m.originX, 5), rgb565(0x000000));
  EXPECT_EQ(p.frame.pixel(m.column(2.5), 3), rgb565(0xDCDCDC));
}

TEST(GraphPageTest, TangentHasNoRisers) {
  PaintedPage p(PageKind::Function2D);
  p.page.setWindow(u'x', 0, {-5, 5, -5, 5});
  ASSERT_TRUE(p.plot(u"tan(x)"));
  const Pixel565 red = rgb565(0xFF0000);
  for (int x = 0; x < 200; ++x) {
    int top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
      if (p.frame.pixel(x, y) != red) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    EXPECT_LT(bottom - top, 150) << "column " << x;
  }
}

TEST(GraphPageTest, PagesPaintTheSameFrames) {
  struct Case {
    int kind;
    const char* text;
  } cases[] = {{PageKind::Function2D, "sin(x)*x"},
               {PageKind::Polar2D, "1+cos(θ)"},
               {PageKind::Implicit2D, "x^2+y^2=9"},
               {PageKind::Contour2D, "x*y"}};
  for (const Case& c : cases) {
    PaintedPage a(c.kind, 120), b(c.kind, 120);
    ASSERT_TRUE(a.plot(fromUtf8(c.text))) << c.text;
    ASSERT_TRUE(b.plot(fromUtf8(c.text)));
    EXPECT_EQ(frameHash(a.frame), frameHash(b.frame));
    // Something of the item's colour was drawn.
    int coloured = 0;
    for (Pixel565 px : a.frame.pixels()) coloured += px == rgb565(0xFF0000);
    EXPECT_GT(coloured, 10) << c.text;
  }
}

TEST(GraphPageTest, StyleCyclingAndRecord) {
  GraphPage2D function(PageKind::Function2D);
  std::vector<int> styles;
  for (int i = 0; i < 7; ++i) {
    styles.push_back(function.record().style);
    function.command(4);
  }
  EXPECT_EQ(styles, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
  GraphPage2D parametric(PageKind::Parametric2D);
  styles.clear();
  for (int i = 0; i < 4; ++i) {
    parametric.command(4);
    styles.push_back(parametric.record().style);
  }
  EXPECT_EQ(styles, (std::vector<int>{2, 0, 1, 2}));
  // The record round-trips through its numbers; bad numbers change nothing.
  ASSERT_TRUE(function.setField(0, fromUtf8("-2π")));
  EXPECT_DOUBLE_EQ(function.record().xMin, -2 * 3.141592653589793);
  const std::vector<double> saved = function.recordValues();
  GraphPage2D reopened(PageKind::Function2D);
  ASSERT_TRUE(reopened.setRecordValues(saved));
  EXPECT_EQ(reopened.recordValues(), saved);
  std::vector<double> bad = saved;
  bad[9] = 17;
  EXPECT_FALSE(reopened.setRecordValues(bad));
  EXPECT_FALSE(reopened.setField(1, u"x+"));
  EXPECT_EQ(reopened.recordValues(), saved);
}

}  // namespace
}  // namespace vantrel
