// Graph analysis on headless views: the candidate passes, the refinements
// against an independent root finder (tests/data/graphing/analysis.txt, from
// tools/gen_analysis_oracle.py), selecting by tap and keys, labels, copying
// and the markers on the canvas.
#include "graphing/graph_analysis.h"
#include "graphing/graph_view.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrel {
namespace {

struct Window {
  double xMin, xMax, yMin, yMax;
};

GraphView functionView(std::initializer_list<const char16_t*> texts, Window w, int width = 400, int height = 300) {
  GraphView view;
  view.setCanvas({0, 0, width, height});
  for (const char16_t* text : texts) {
    auto item = makePlotItem(PlotKind::Function);
    EXPECT_TRUE(item->setExpression(text)) << toUtf8(text);
    view.items.push_back(std::move(item));
  }
  view.setWindow(w.xMin, w.xMax, w.yMin, w.yMax);
  view.update();
  return view;
}

std::vector<PixelPoint> pointsOf(const std::vector<CandidateGroup>& groups, AnalysisKind kind) {
  std::vector<PixelPoint> out;
  for (const CandidateGroup& g : groups) {
    if (g.kind == kind) out.insert(out.end(), g.points.begin(), g.points.end());
  }
  return out;
}

// The candidates of one kind as x values.
std::vector<double> candidateXs(GraphView& view, AnalysisKind kind) {
  view.analysis = GraphAnalysis();
  view.analysis.setEnabled(kind, true);
  std::vector<double> xs;
  for (const PixelPoint& p : pointsOf(view.analysis.candidates(view), kind)) xs.push_back(view.screenToX(p.x));
  return xs;
}

TEST(GraphAnalysisTest, CandidatePasses) {
  struct Case {
    const char16_t* text;
    Window window;
    AnalysisKind kind;
    std::vector<double> near;  // each candidate lies within 3 pixels of one, in order
  } cases[] = {
      {u"x^2-1", {-5, 5, -5, 5}, AnalysisKind::Zero, {-1, 1}},
      // A curve along the axis row for many pixels: one candidate, in the middle.
      {u"x^4/1000", {-5, 5, -5, 5}, AnalysisKind::Zero, {0}},
      // Poles are no zeros; a curve missing for x < 0 starts at its first sample.
      {u"1/x", {-5, 5, -5, 5}, AnalysisKind::Zero, {}},
      {u"tan(x)", {-5, 5, -5, 5}, AnalysisKind::Zero, {-M_PI, 0, M_PI}},
      {u"sqrt(x)-1", {-5, 5, -5, 5}, AnalysisKind::Zero, {1}},
      // A flat bottom (the minimum stretches from -1 to 1) is marked in its middle.
      {u"abs(x-1)+abs(x+1)", {-5, 5, -5, 5}, AnalysisKind::Minimum, {0}},
      {u"x^4-2x^2", {-3, 3, -3, 3}, AnalysisKind::Minimum, {-1, 1}},
      {u"tan(x)", {-5, 5, -5, 5}, AnalysisKind::Minimum, {}},
      {u"tan(x)", {-5, 5, -5, 5}, AnalysisKind::Maximum, {}},
      // Extrema off the canvas are not marked.
      {u"x^2-30", {-10, 10, -10, 10}, AnalysisKind::Minimum, {}},
      {u"sin(x)", {-5, 5, -2, 2}, AnalysisKind::Maximum, {-M_PI / 2 * 3, M_PI / 2}},
      {u"floor(x)", {-5, 5, -5, 5}, AnalysisKind::Maximum, {}},
  };
  for (const Case& c : cases) {
    GraphView view = functionView({c.text}, c.window);
    const std::vector<double> xs = candidateXs(view, c.kind);
    const double pixel = (c.window.xMax - c.window.xMin) / 400;
    ASSERT_EQ(xs.size(), c.near.size()) << toUtf8(c.text) << " kind " << int(c.kind);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.near[i], 3 * pixel) << toUtf8(c.text);
  }

  // Intersections: sin and cos cross every π; close crossings are merged by
  // the skip of (width - 5) / 32 columns; other kinds of items give none.
  GraphView two = functionView({u"sin(x)", u"cos(x)"}, {-10, 10, -2, 2});
  EXPECT_EQ(candidateXs(two, AnalysisKind::Intersection).size(), 6u);
  GraphView near = functionView({u"x", u"x+0.001"}, {-5, 5, -5, 5});
  const std::vector<double> merged = candidateXs(near, AnalysisKind::Intersection);
  ASSERT_FALSE(merged.empty());
  for (size_t i = 1; i < merged.size(); ++i) EXPECT_GE((merged[i] - merged[i - 1]) * 40, (400 - 5) / 32);
  auto parametric = makePlotItem(PlotKind::Parametric);
  std::vector<PixelPoint> none;
  findMinima(*parametric, none);
  findZeros(*parametric, none, 0);
  EXPECT_TRUE(none.empty());
}

struct OracleRow {
  std::string kind, text1, text2;
  Window window;
  std::vector<std::pair<double, double>> points;
};

std::vector<OracleRow> readOracle() {
  std::ifstream in(VANTREL_TEST_DATA "/graphing/analysis.txt");
  std::vector<OracleRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '\t')) f.push_back(part);
    if (f.size() < 7) continue;
    OracleRow row{f[0], f[1], f[2], {std::stod(f[3]), std::stod(f[4]), std::stod(f[5]), std::stod(f[6])}, {}};
    if (f.size() > 7) {
      std::stringstream ps(f[7]);
      while (std::getline(ps, part, ';')) {
        const size_t comma = part.find(',');
        row.points.push_back({std::stod(part.substr(0, comma)), std::stod(part.substr(comma + 1))});
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Every candidate is refined; the refined points must be exactly the
// oracle's points: each found, none extra. Zeros and intersections that
// cross are exact to a few units in the last place; extrema and touching
// points, where the values are flat to rounding over about 1e-8 of x, to
// 1e-12 (their derivative's sign change is bisected).
TEST(GraphAnalysisTest, RefinedPointsMatchTheOracle) {
  const std::vector<OracleRow> rows = readOracle();
  ASSERT_GE(rows.size(), 20u);
  for (const OracleRow& row : rows) {
    const WString t1 = fromUtf8(row.text1), t2 = fromUtf8(row.text2);
    GraphView view = row.text2 == "-" ? functionView({t1.c_str()}, row.window)
                                      : functionView({t1.c_str(), t2.c_str()}, row.window);
    const AnalysisKind kind = row.kind == "zero"  ? AnalysisKind::Zero
                              : row.kind == "min" ? AnalysisKind::Minimum
                              : row.kind == "max" ? AnalysisKind::Maximum
                                                  : AnalysisKind::Intersection;
    const double pixel = (row.window.xMax - row.window.xMin) / 400;
    std::vector<std::pair<double, double>> found;
    for (double x0 : candidateXs(view, kind)) {
      double x = 0, y = 0;
      PlotItem& a = *view.items[0];
      bool ok = false;
      switch (kind) {
        case AnalysisKind::Zero: ok = refineZero(a, x0, pixel, x, y, 0); break;
        case AnalysisKind::Minimum: ok = refineMinimum(a, x0, pixel, x, y, 0); break;
        case AnalysisKind::Maximum: ok = refineMaximum(a, x0, pixel, x, y, 0); break;
        default: ok = refineIntersection(a, *view.items[1], x0, pixel, x, y, 0); break;
      }
      if (ok) found.push_back({x, y});
    }
    const std::string what = row.kind + " " + row.text1 + " " + row.text2;
    auto crosses = [&](double x) {
      double a = 0, b = 0, ua = 0, ub = 0;
      double l = x - 1e-3, r = x + 1e-3;
      view.items[0]->evaluateAt(l, 0, a);
      view.items[0]->evaluateAt(r, 0, b);
      if (view.items.size() > 1) {
        l = x - 1e-3;
        r = x + 1e-3;
        view.items[1]->evaluateAt(l, 0, ua);
        view.items[1]->evaluateAt(r, 0, ub);
      }
      return (a - ua) * (b - ub) < 0;
    };
    auto close = [&](std::pair<double, double> got, std::pair<double, double> want) {
      const bool exact = (kind == AnalysisKind::Zero || kind == AnalysisKind::Intersection) && crosses(want.first);
      const double xTol = exact ? 4e-15 * std::max(1.0, std::fabs(want.first)) : 1e-12 * std::max(1.0, std::fabs(want.first));
      const double yTol = exact ? 4e-15 * std::max(1.0, std::fabs(want.second)) : 1e-13 * std::max(1.0, std::fabs(want.second));
      return std::fabs(got.first - want.first) <= xTol && std::fabs(got.second - want.second) <= yTol;
    };
    for (const auto& want : row.points) {
      bool hit = false;
      for (const auto& got : found) hit = hit || close(got, want);
      EXPECT_TRUE(hit) << what << ": no refined point at " << want.first << ", " << want.second;
    }
    for (const auto& got : found) {
      bool hit = false;
      for (const auto& want : row.points) hit = hit || close(got, want);
      EXPECT_TRUE(hit) << what << ": refined to " << got.first << ", " << got.second << " which is none";
    }
  }
}

TEST(GraphAnalysisTest, NumbersWithSignificantDigits) {
  struct Case {
    double value;
    int digits;
    const char16_t* text;
  } cases[] = {{1.4142135623730951, 5, u"1.4142"}, {1.4142135623730951, 14, u"1.4142135623731"},
               {-2.5e-10, 5, u"0"},                {123456.7, 6, u"123457"},
               {0.7853981633974483, 6, u"0.785398"}, {2, 5, u"2"}};
  for (const Case& c : cases) EXPECT_EQ(significantText(c.value, c.digits), c.text) << c.value;
}

TEST(GraphAnalysisTest, TapSelectsLabelsAndCopies) {
  GraphView view = functionView({u"x^2-2"}, {-5, 5, -5, 5});
  view.analysis.zeros = true;
  view.analysis.minima = true;
  const std::vector<CandidateGroup> groups = view.analysis.candidates(view);
  // Tap order: minima before zeros of the same item.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].kind, AnalysisKind::Minimum);
  const PixelPoint zero = pointsOf(groups, AnalysisKind::Zero).at(1);
  // A tap beside the marker (within 10 pixels) refines it.
  EXPECT_TRUE(view.stylusDown(zero.x + 7, zero.y - 6));
  ASSERT_EQ(view.analysis.selection().kind, AnalysisKind::Zero);
  EXPECT_EQ(view.analysis.selection().x, std::sqrt(2.0));
  EXPECT_EQ(view.analysis.labelLines(), (std::vector<WString>{u"x=1.4142", u"y=0"}));
  EXPECT_EQ(view.analysis.copyText(), u"1.4142135623731");
  // A tap far from every marker is not consumed and selects nothing new.
  view.stylusUp(zero.x + 7, zero.y - 6);
  EXPECT_FALSE(view.stylusDown(5, 5));
  EXPECT_EQ(view.analysis.selection().kind, AnalysisKind::Zero);
  view.stylusUp(5, 5);

  // Keys: left and right wrap among the zeros, down goes to the minimum;
  // the window does not move while a selection takes the keys.
  const PlotWindow before = view.window();
  EXPECT_TRUE(view.arrowKey(ArrowKey::Right));
  EXPECT_NEAR(view.analysis.selection().x, -std::sqrt(2.0), 1e-15);
  EXPECT_TRUE(view.arrowKey(ArrowKey::Left));
  EXPECT_NEAR(view.analysis.selection().x, std::sqrt(2.0), 1e-15);
  EXPECT_TRUE(view.arrowKey(ArrowKey::Down));
  EXPECT_EQ(view.analysis.selection().kind, AnalysisKind::Minimum);
  EXPECT_NEAR(view.analysis.selection().y, -2, 1e-15);
  EXPECT_EQ(view.analysis.copyText(), u"[0,-2]");
  EXPECT_EQ(view.window().xMin, before.xMin);
  // Switching the kind off drops its selection; the keys move the window again.
  view.analysis.setEnabled(AnalysisKind::Minimum, false);
  EXPECT_FALSE(view.analysis.hasSelection());
  EXPECT_TRUE(view.arrowKey(ArrowKey::Right));
  EXPECT_NE(view.window().xMin, before.xMin);
}

TEST(GraphAnalysisTest, CandidatesThatAreNoPointsSelectNothing) {
  // The curve comes within a pixel of the axis but never reaches it; two
  // curves run side by side without meeting.
  GraphView view = functionView({u"-x^2-0.001", u"-x^2-0.002"}, {-5, 5, -5, 5});
  view.analysis.zeros = true;
  view.analysis.intersections = true;
  const std::vector<CandidateGroup> groups = view.analysis.candidates(view);
  ASSERT_FALSE(pointsOf(groups, AnalysisKind::Zero).empty());
  ASSERT_FALSE(pointsOf(groups, AnalysisKind::Intersection).empty());
  const PixelPoint p = pointsOf(groups, AnalysisKind::Zero)[0];
  EXPECT_TRUE(view.stylusDown(p.x, p.y));  // the tap is taken ...
  EXPECT_FALSE(view.analysis.hasSelection());  // ... but selects nothing
  EXPECT_FALSE(view.analysis.selectFirst(view, AnalysisKind::Intersection));
  EXPECT_FALSE(view.analysis.selectFirst(view, AnalysisKind::Zero));

  // A function that fails around its candidate (defined only on a point).
  double x = 0, y = 0;
  auto item = makePlotItem(PlotKind::Function);
  ASSERT_TRUE(item->setExpression(u"sqrt(-x^2)"));
  EXPECT_FALSE(refineMaximum(*item, 0.01, 0.025, x, y, 0));
  EXPECT_FALSE(refineZero(*item, 0.01, 0.025, x, y, 0));
}

TEST(GraphAnalysisTest, MarkersAndLabelArePainted) {
  GraphView view = functionView({u"x^2-4"}, {-5, 5, -5, 5}, 800, 600);
  view.axisColor = 0x0000FF;  // red markers, to tell them from the curve
  view.items[0]->color = 0x00FF00;
  view.analysis.zeros = true;
  FrameBuffer frame(800, 600);
  TestFont font(12);
  view.paint(frame, &font);
  const Pixel565 red = rgb565(0x0000FF);
  // Markers of radius 10 at x = -2 and 2 (columns 240 and 560) on the axis
  // (row 300, itself in the axis colour).
  for (int column : {240, 560}) {
    EXPECT_EQ(frame.row(300 - 8)[column], red) << column;
    EXPECT_EQ(frame.row(300 + 5)[column + 5], red) << column;
    EXPECT_NE(frame.row(300 - 12)[column], red) << column;
  }
  EXPECT_NE(frame.row(300 - 8)[320], red);
  ASSERT_TRUE(view.analysis.selectFirst(view, AnalysisKind::Zero));
  EXPECT_EQ(view.analysis.selection().x, -2);
  view.paint(frame, &font);
  int highlight = 0;
  const Pixel565 green = rgb565(0x00F000);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) highlight += frame.row(y)[x] == green;
  }
  EXPECT_GT(highlight, 200);
}

}  // namespace
}  // namespace vantrel
