// The trace cursor and the table of values on headless graph pages.
#include "graphing/graph_page.h"
#include "graphing/trace.h"
#include "graphing/value_table.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

std::unique_ptr<GraphPage2D> pageWith(int kind, std::initializer_list<std::pair<const char16_t*, const char16_t*>> texts) {
  auto page = std::make_unique<GraphPage2D>(kind);
  GraphView& view = page->view();
  view.setCanvas({0, 0, 400, 300});
  for (const auto& [first, second] : texts) {
    auto item = page->newItem();
    if (second) EXPECT_TRUE(static_cast<ParametricItem&>(*item).setExpressions(first, second));
    else EXPECT_TRUE(item->setExpression(first));
    view.items.push_back(std::move(item));
    page->afterItem(static_cast<int>(view.items.size()) - 1);
  }
  view.update();
  return page;
}

TEST(TraceTest, FunctionParametricAndPolarLabels) {
  auto page = pageWith(PageKind::Function2D, {{u"x^2", nullptr}, {u"x+1", nullptr}});
  GraphView& view = page->view();
  view.tool = GraphTool::Trace;
  // Column 280 of 400 on -5 .. 5 is x = 2.
  EXPECT_TRUE(view.stylusDown(280, 100));
  ASSERT_TRUE(view.trace.hasPoint());
  EXPECT_EQ(view.trace.labelLines(view), (std::vector<WString>{u"x=2", u"y=4"}));
  // Dragging follows the stylus, clamped to the canvas; the window stays.
  view.stylusDrag(900, 100);
  view.stylusUp(900, 100);
  EXPECT_DOUBLE_EQ(view.trace.x(), 5);
  EXPECT_EQ(view.xMin, -5);
  // Left moves a pixel, Down goes to the next curve.
  view.arrowKey(ArrowKey::Left);
  view.arrowKey(ArrowKey::Down);
  EXPECT_EQ(view.trace.item(), 1);
  EXPECT_NEAR(view.trace.y(), 5.975, 1e-12);
  EXPECT_EQ(view.trace.labelLines(view)[1], u"y=5.975");
  view.arrowKey(ArrowKey::Down);
  EXPECT_EQ(view.trace.item(), 0);

  // Parametric: the column is the parameter across its range; a third line.
  auto circle = pageWith(PageKind::Parametric2D, {{u"cos(u)", u"sin(u)"}});
  GraphView& cv = circle->view();
  cv.tool = GraphTool::Trace;
  cv.stylusDown(100, 10);  // a quarter of the width: u = π/2
  ASSERT_TRUE(cv.trace.hasPoint());
  EXPECT_NEAR(cv.trace.x(), 0, 1e-15);
  EXPECT_DOUBLE_EQ(cv.trace.y(), 1);
  EXPECT_EQ(cv.trace.labelLines(cv), (std::vector<WString>{u"x=0", u"y=1", u"u=1.5708"}));

  auto polar = pageWith(PageKind::Polar2D, {{u"2", nullptr}});
  GraphView& pv = polar->view();
  pv.tool = GraphTool::Trace;
  pv.stylusDown(200, 10);  // θ = π
  ASSERT_TRUE(pv.trace.hasPoint());
  const std::vector<WString> lines = pv.trace.labelLines(pv);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"x=-2");
  EXPECT_EQ(lines[2], WString(1, kThetaChar) + u"=3.14159");

  // A curve undefined under the cursor has no point and draws no label.
  auto root = pageWith(PageKind::Function2D, {{u"sqrt(x)", nullptr}});
  root->view().tool = GraphTool::Trace;
  root->view().stylusDown(100, 10);
  EXPECT_FALSE(root->view().trace.hasPoint());
}

TEST(TraceTest, CrossAndLabelArePainted) {
  auto page = pageWith(PageKind::Function2D, {{u"0", nullptr}});
  GraphView& view = page->view();
  view.setCanvas({0, 0, 400, 300});
  view.axisColor = 0x0000FF;
  view.showGrid = false;
  view.tool = GraphTool::Trace;
  view.stylusDown(120, 10);
  FrameBuffer frame(400, 300);
  TestFont font(10);
  view.paint(frame, &font);
  const Pixel565 red = rgb565(0x0000FF);
  // The cross of half-length 10 on the curve (row 150) at column 120.
  EXPECT_EQ(frame.pixel(120, 140), red);
  EXPECT_EQ(frame.pixel(120, 160), red);
  EXPECT_NE(frame.pixel(120, 165), red);
}

TEST(ValueTableTest, RowsHeadersKeysAndFields) {
  auto page = pageWith(PageKind::Function2D, {{u"x^2", nullptr}});
  ValueTable table;
  EXPECT_EQ(table.header(*page), (std::vector<WString>{u"x", u"y"}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(table.row(*page, k)[1], toWString(std::to_string(k * k)));
  EXPECT_TRUE(table.arrowKey(ArrowKey::Up));
  EXPECT_EQ(table.start(), -1);
  EXPECT_EQ(table.row(*page, 0), (std::vector<WString>{u"-1", u"1"}));
  EXPECT_TRUE(table.arrowKey(ArrowKey::Down));
  EXPECT_EQ(table.fields()[0].text, u"0");

  // Fields take constants; a zero or non-numeric step is refused.
  EXPECT_TRUE(table.setField(1, WString(1, CharCode::Pi) + u"/4"));
  EXPECT_DOUBLE_EQ(table.step(), M_PI / 4);
  EXPECT_FALSE(table.setField(1, u"0"));
  EXPECT_FALSE(table.setField(1, u"a"));
  EXPECT_DOUBLE_EQ(table.step(), M_PI / 4);
  EXPECT_TRUE(table.setField(1, u"0.5"));
  // An empty Start takes the traced parameter when the table opens.
  page->view().tool = GraphTool::Trace;
  page->view().stylusDown(280, 10);
  EXPECT_TRUE(table.setField(0, u""));
  table.open(*page);
  EXPECT_DOUBLE_EQ(table.start(), 2);
  EXPECT_EQ(table.row(*page, 1), (std::vector<WString>{u"2.5", u"6.25"}));

  // Several curves get a column each; failed values say so.
  auto two = pageWith(PageKind::Function2D, {{u"sqrt(x)", nullptr}, {u"1/x", nullptr}});
  ValueTable t2;
  t2.setField(0, u"-1");
  EXPECT_EQ(t2.header(*two), (std::vector<WString>{u"x", u"y1", u"y2"}));
  EXPECT_EQ(t2.row(*two, 0), (std::vector<WString>{u"-1", u"undefined", u"-1"}));
  EXPECT_EQ(t2.row(*two, 1), (std::vector<WString>{u"0", u"0", u"undefined"}));

  // Parametric: u, x, y; polar: θ and r itself.
  auto para = pageWith(PageKind::Parametric2D, {{u"u^2", u"u+1"}});
  EXPECT_EQ(table.header(*para), (std::vector<WString>{u"u", u"x", u"y"}));
  ValueTable t3;
  EXPECT_EQ(t3.row(*para, 3), (std::vector<WString>{u"3", u"9", u"4"}));
  auto polar = pageWith(PageKind::Polar2D, {{u"-2", nullptr}});
  EXPECT_EQ(t3.header(*polar), (std::vector<WString>{WString(1, kThetaChar), u"r"}));
  EXPECT_EQ(t3.row(*polar, 1), (std::vector<WString>{u"1", u"-2"}));
}

TEST(ValueTableTest, PaintedTableAndPagesWithoutOne) {
  auto page = pageWith(PageKind::Function2D, {{u"x^2", nullptr}});
  ValueTable table;
  FrameBuffer frame(400, 300);
  TestFont font(10);
  table.paint(*page, frame, font, {0, 0, 400, 300});
  // Rows of 12 pixels under a 12-pixel header: 24 rows.
  EXPECT_EQ(table.lastRowCount(), 24);
  EXPECT_EQ(frame.pixel(150, 1), rgb565(0xF0F0F0));
  EXPECT_EQ(frame.pixel(150, 12), rgb565(0xB4B4B4));
  EXPECT_EQ(frame.pixel(200, 100), rgb565(0xB4B4B4));

  auto contour = std::make_unique<GraphPage2D>(PageKind::Contour2D);
  contour->view().setCanvas({0, 0, 400, 300});
  auto item = contour->newItem();
  ASSERT_TRUE(item->setExpression(u"x*y"));
  contour->view().items.push_back(std::move(item));
  EXPECT_FALSE(ValueTable::available(*contour));
  frame.fill(0xFFFFFF);
  table.paint(*contour, frame, font, {0, 0, 400, 300});
  EXPECT_EQ(table.lastRowCount(), 0);
  int text = 0;
  for (int x = 0; x < 400; ++x) text += frame.pixel(x, 150) != rgb565(0xFFFFFF);
  EXPECT_GT(text, 100);  // the message across the middle
}

}  // namespace
}  // namespace vantrel
