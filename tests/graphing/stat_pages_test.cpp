// The statistics pages, the regression page and the fractal page: items from
// data trees, windows, fields and settings, the fits behind the regression
// rows, and pixels of painted pages.
#include "graphing/fractal_page.h"
#include "graphing/regression_page.h"
#include "graphing/stat_plot_page.h"

#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

using test::tree;

std::unique_ptr<StatPage> statPage(int kind, const char* data) {
  nodePool().rewind();
  auto page = std::make_unique<StatPage>(kind);
  WString error;
  EXPECT_TRUE(page->plotExpression(tree(data), error)) << data;
  EXPECT_TRUE(error.empty());
  page->setCanvas({0, 0, 200, 150});
  return page;
}

TEST(StatPagesTest, HistogramBarsWindowAndPixels) {
  auto page = statPage(StatPageKind::Histogram, "[1, 2, 2, 3]");
  EXPECT_EQ(page->title(), u"Histogram");
  ASSERT_EQ(page->itemCount(), 1);
  FrameBuffer fb(200, 150);
  page->paint(fb, nullptr);
  const PlotItem& bars = *page->view().items[0];
  ASSERT_EQ(bars.count(), 3);
  EXPECT_EQ(bars.ys()[1], 2);
  // The window holds the bars from the axis up, with a margin.
  const PlotWindow w = page->view().window();
  EXPECT_LT(w.yMin, 0);
  EXPECT_GT(w.yMax, 2);
  EXPECT_LT(w.xMin, 0.5);
  EXPECT_GT(w.xMax, 3.5);
  // The middle of the tallest bar is the item colour; above it the background.
  const PlotMapping& m = page->view().mapping();
  EXPECT_EQ(fb.pixel(m.column(2.1), m.row(1.1)), rgb565(0xFF0000));
  EXPECT_EQ(fb.pixel(m.column(2.1), m.row(2) - 3), rgb565(0xFFFFFF));
  // "PlotBars=" 1 makes one bar of four; "Max" sets the top of the window.
  const std::vector<PageField> fields = page->fields();
  ASSERT_EQ(fields[4].label, u"PlotBars=");
  ASSERT_TRUE(page->setField(4, u"1"));
  ASSERT_TRUE(page->setField(5, u"10"));
  page->paint(fb, nullptr);
  ASSERT_EQ(page->view().items[0]->count(), 1);
  EXPECT_EQ(page->view().items[0]->ys()[0], 4);
  EXPECT_EQ(page->view().yMax, 10);
  EXPECT_FALSE(page->setField(4, u"-1"));
}

TEST(StatPagesTest, BoxesStackAndRefusedData) {
  auto page = statPage(StatPageKind::Box, "[[1, 2, 3, 4], [2, 4, 6, 8], [0, 5, 5, 10]]");
  ASSERT_EQ(page->itemCount(), 3);
  EXPECT_EQ(static_cast<BoxItem&>(*page->view().items[2]).stackIndex, 2);
  EXPECT_EQ(static_cast<BoxItem&>(*page->view().items[1]).summary().median, 5);
  EXPECT_GE(page->view().yMax, 3);  // all three boxes fit
  // Data that fits no form is refused without a message.
  StatPage box(StatPageKind::Box);
  WString error;
  EXPECT_FALSE(box.plotExpression(tree("[x, 2]"), error));
  EXPECT_TRUE(error.empty());
  // A negative frequency draws nothing, but the page stands.
  auto negative = statPage(StatPageKind::Histogram, "[[1, 2], [1, -1]]");
  FrameBuffer fb(200, 150);
  negative->paint(fb, nullptr);
  EXPECT_EQ(negative->view().items[0]->count(), 0);
}

TEST(StatPagesTest, ListStylesAndProbabilityAxis) {
  auto page = statPage(StatPageKind::List, "[[1, 2, 3], [2, 4, 9]]");
  auto& item = static_cast<StatItem&>(*page->view().items[0]);
  EXPECT_TRUE(item.drawPoints);  // style 1 at first: points only
  EXPECT_FALSE(item.drawLines);
  page->nextStyle();             // 2: lines in the item colour
  EXPECT_FALSE(item.drawPoints);
  EXPECT_EQ(item.lineColor, item.color);
  page->nextStyle();             // 0: points joined in the "Line" colour
  EXPECT_TRUE(item.drawPoints && item.drawLines);
  EXPECT_EQ(item.lineColor, 0x000000u);
  FrameBuffer fb(200, 150);
  page->paint(fb, nullptr);
  EXPECT_EQ(item.xs()[2], 3);
  EXPECT_EQ(item.ys()[2], 9);

  auto normal = statPage(StatPageKind::Probability, "[5, 1, 3]");
  normal->paint(fb, nullptr);
  EXPECT_EQ(normal->view().items[0]->xs()[0], 1);  // "X-Axis": data across
  normal->handleEvent(InputEvent::textInput(u"x"));
  normal->paint(fb, nullptr);
  EXPECT_EQ(normal->view().items[0]->ys()[2], 5);
}

TEST(StatPagesTest, RecordRoundTrip) {
  auto page = statPage(StatPageKind::Histogram, "[1, 2, 2, 3, 7]");
  page->barCount = 3;
  page->view().setWindow(-1, 9, -2, 5);
  std::vector<double> saved = page->recordValues();
  auto again = statPage(StatPageKind::Histogram, "[1, 2, 2, 3, 7]");
  ASSERT_TRUE(again->setRecordValues(saved));
  EXPECT_EQ(again->barCount, 3);
  EXPECT_EQ(again->view().window().xMax, 9);
  EXPECT_EQ(again->recordValues(), saved);
  saved[0] = NAN;
  EXPECT_FALSE(again->setRecordValues(saved));
  EXPECT_FALSE(again->setRecordValues({1, 2}));
}

TEST(StatPagesTest, RegressionPageShowsTheFits) {
  nodePool().rewind();
  const std::vector<double> xs{1, 2, 3, 4, 5, 6};
  const std::vector<double> ys{2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
  RegressionPage page;
  WString error;
  ASSERT_TRUE(page.plotExpression(tree("[[1, 2, 3, 4, 5, 6], [2.1, 3.9, 6.2, 7.8, 10.1, 12.2]]"), error));
  page.setCanvas({0, 0, 200, 150});
  EXPECT_EQ(page.itemCount(), 1);  // the data alone until a model is chosen
  EXPECT_EQ(RegressionPage::modelTexts()[0], u"Select Regression...");
  // The page writes exponents with the exponent sign where the plain texts
  // have "e".
  auto plain = [](WString text) {
    std::replace(text.begin(), text.end(), WChar(CharCode::ExponentSign), WChar(u'e'));
    return text;
  };
  for (int model = 1; model < kRegressionModelCount; ++model) {
    page.selectModel(model);
    RegressionResult expected;
    const RegressionError code = fitRegression(model, xs, ys, page.digits, expected);
    ASSERT_EQ(page.fitError(), code) << model;
    EXPECT_EQ(page.result().coefficients, expected.coefficients) << model;
    const std::vector<WString> rows = regressionRows(model, expected, page.digits);
    ASSERT_EQ(page.rows().size(), rows.size()) << model;
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(plain(page.rows()[i]), rows[i]) << model;
    // The fitted formula is drawn as a function over the data's window.
    ASSERT_EQ(page.itemCount(), code == RegressionError::None ? 2 : 1) << model;
    if (code != RegressionError::None) continue;
    PlotItem& curve = *page.view().items[1];
    EXPECT_EQ(curve.kind(), PlotKind::Function);
    EXPECT_EQ(plain(curve.text()), expected.formula);
  }
  // The linear fit of (1,2), (2,4), (3,6) reads y=a*x+b, a=2, b=0, r=1.
  nodePool().rewind();
  ASSERT_TRUE(page.plotExpression(tree("[[1, 2, 3], [2, 4, 6]]"), error));
  page.selectModel(4);
  ASSERT_EQ(page.rows().size(), 4u);
  EXPECT_EQ(page.rows()[0], u"y=a*x+b");
  EXPECT_EQ(page.rows()[1], u"a=2");
  EXPECT_EQ(page.rows()[3], u"r=1");
  // An exponential fit of a zero y fails: the "y=" row, no "r=", no curve.
  nodePool().rewind();
  ASSERT_TRUE(page.plotExpression(tree("[[1, 2, 3], [0, 4, 6]]"), error));
  page.selectModel(3);
  EXPECT_EQ(page.fitError(), RegressionError::NotPositive);
  EXPECT_EQ(page.rows().size(), 1u);
  EXPECT_EQ(page.itemCount(), 1);
  // Coefficients near zero are written with the exponent sign, so the curve
  // is the fitted one: y = x^2 passes through (4, 16), where "2.7e-15x"
  // would have read as 2.7·ℯ-15x.
  nodePool().rewind();
  RegressionPage squares;
  ASSERT_TRUE(squares.plotExpression(tree("[[1, 2, 3, 4, 5], [1, 4, 9, 16, 25]]"), error));
  squares.selectModel(static_cast<int>(RegressionModel::Quadratic));
  ASSERT_EQ(squares.itemCount(), 2);
  double x = 4, y = 0;
  ASSERT_TRUE(squares.view().items[1]->evaluateAt(x, 0, y)) << toUtf8(squares.view().items[1]->text());
  EXPECT_NEAR(y, 16, 1e-9) << toUtf8(squares.view().items[1]->text());
  // The choice is kept with the page's settings.
  page.selectModel(4);
  RegressionPage restored;
  ASSERT_TRUE(restored.plotExpression(tree("[[1, 2, 3], [0, 4, 6]]"), error));
  ASSERT_TRUE(restored.setRecordValues(page.recordValues()));
  EXPECT_EQ(restored.model(), 4);
  EXPECT_EQ(restored.itemCount(), 2);
}

TEST(FractalPageTest, FormulaFieldsAndTools) {
  nodePool().rewind();
  FractalPage page;
  WString error;
  ASSERT_TRUE(page.plotExpression(nullptr, error));
  const std::vector<PageField> f = page.fields();
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0].label + f[0].text, u"re-min=-2.5");
  EXPECT_EQ(f[2].label + f[2].text, u"im-min=1.5");
  EXPECT_EQ(f[3].label + f[3].text, u"im-max=-1.5");
  EXPECT_EQ(f[4].label + f[4].text, u"radius=4");
  ASSERT_TRUE(page.plotExpression(tree("c + z^3"), error));
  EXPECT_EQ(page.view().power(), 3);
  EXPECT_EQ(page.view().radius(), 2);
  ASSERT_TRUE(page.setField(4, u"3"));
  EXPECT_EQ(page.view().radius(), 3);
  EXPECT_FALSE(page.setField(1, u"-2.5"));  // a flat window is refused
  // Zoom moves every bound in by a quarter of its span; Move shifts by one.
  ASSERT_TRUE(page.zoom(true));
  EXPECT_EQ(page.view().window().reMin, -1.5);
  EXPECT_EQ(page.view().window().imTop, 0.75);
  ASSERT_TRUE(page.moveBy(1, 0));
  EXPECT_EQ(page.view().window().reMin, -1);
  // Focus: the dragged rectangle's columns and rows become the window.
  page.setCanvas({10, 20, 210, 170});
  const double re = page.view().columnRe(50), im = page.view().rowIm(30);
  ASSERT_TRUE(page.focus(60, 50, 110, 100));
  EXPECT_EQ(page.view().window().reMin, re);
  EXPECT_EQ(page.view().window().imTop, im);
  EXPECT_FALSE(page.focus(60, 50, 61, 100));  // too thin
  // Settings survive the notebook.
  FractalPage restored;
  ASSERT_TRUE(restored.setRecordValues(page.recordValues()));
  EXPECT_EQ(restored.recordValues(), page.recordValues());
}

TEST(FractalPageTest, PaintsAtOnceAndFinishesProgressively) {
  nodePool().rewind();
  FractalPage page;
  WString error;
  ASSERT_TRUE(page.plotExpression(tree("z^2 + c"), error));
  page.setCanvas({0, 0, 160, 120});
  FrameBuffer fb(160, 120);
  page.paint(fb, nullptr);
  EXPECT_TRUE(page.view().coarseDone());
  int steps = 0;
  while (page.advance()) ++steps;
  EXPECT_TRUE(page.view().done());
  page.paint(fb, nullptr);
  // Column 100 of 160 is re 0 and row 60 of 120 im 0: inside, filled black.
  EXPECT_EQ(fb.pixel(100, 60), rgb565(0x000000));
  EXPECT_NE(fb.pixel(0, 0), rgb565(0x000000));
  // A change starts the picture again.
  page.handleEvent(InputEvent::textInput(u"q"));
  EXPECT_EQ(page.view().quality(), 1);
  EXPECT_FALSE(page.view().done());
}

}  // namespace
}  // namespace vantrel
