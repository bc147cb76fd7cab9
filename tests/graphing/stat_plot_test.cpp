// Statistics plots: box summaries, histogram bars and normal scores against
// the numpy/scipy table tests/data/graphing/statistics.txt (from
// tools/gen_stat_oracle.py), the data forms, and the items' samples.
#include "graphing/stat_plot.h"

#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrel {
namespace {

std::vector<double> readDoubles(std::istringstream& in, size_t n) {
  std::vector<double> v(n);
  for (double& x : v) in >> x;
  return v;
}

void expectClose(double expected, double actual, const std::string& where) {
  EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << where;
}

TEST(StatPlotTest, SummariesMatchTheOracleTable) {
  std::ifstream in(VANTREL_TEST_DATA "/graphing/statistics.txt");
  ASSERT_TRUE(in) << "missing oracle table";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ++rows;
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "norm") {
      size_t n = 0;
      fields >> n;
      const std::vector<double> expected = readDoubles(fields, n);
      const std::vector<double> scores = normalScores(n);
      ASSERT_EQ(scores.size(), n);
      for (size_t i = 0; i < n; ++i) expectClose(expected[i], scores[i], line.substr(0, 20));
      continue;
    }
    int bars = 0;
    if (kind == "hist") fields >> bars;
    size_t n = 0;
    fields >> n;
    const std::vector<double> values = readDoubles(fields, n);
    const std::vector<double> freqs = readDoubles(fields, n);
    WeightedValues data;
    ASSERT_TRUE(expandByFrequencies(values, freqs, data)) << line;
    if (kind == "box") {
      const std::vector<double> e = readDoubles(fields, 5);
      const BoxSummary s = boxSummary(data);
      const double got[5] = {s.minimum, s.firstQuartile, s.median, s.thirdQuartile, s.maximum};
      for (int i = 0; i < 5; ++i) expectClose(e[i], got[i], line);
    } else {
      size_t count = 0;
      fields >> count;
      const std::vector<HistogramBar> got = histogramBars(data, bars);
      ASSERT_EQ(got.size(), count) << line;
      for (size_t i = 0; i < count; ++i) {
        double x = 0, h = 0;
        fields >> x >> h;
        expectClose(x, got[i].x, line);
        EXPECT_EQ(h, got[i].height) << line;
      }
    }
  }
  EXPECT_GT(rows, 60);
}

TEST(StatPlotTest, HistogramEdgeCases) {
  // No bar count: each distinct value is a bar, its run length the height.
  WeightedValues data;
  ASSERT_TRUE(expandByFrequencies({1, 2, 2, 3}, {}, data));
  std::vector<HistogramBar> bars = histogramBars(data, 0);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[1].x, 2);
  EXPECT_EQ(bars[1].height, 2);
  // Two bars over 0 .. 10: width 5 + 5e-15 and 10 stays in the second bar.
  std::vector<double> ten;
  for (int i = 0; i <= 10; ++i) ten.push_back(i);
  ASSERT_TRUE(expandByFrequencies(ten, {}, data));
  double width = 0;
  bars = histogramBars(data, 2, &width);
  EXPECT_DOUBLE_EQ(width, (10 + 1e-14) / 2);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].height, 6);  // 0 .. 5: 5 lies just below the wider edge
  EXPECT_EQ(bars[1].height, 5);  // 6 .. 10
  // A range so wide that the 1e-14 is lost keeps the largest value in the
  // last bar instead of opening an extra one.
  ASSERT_TRUE(expandByFrequencies({0, 1e20}, {}, data));
  EXPECT_EQ(histogramBars(data, 4).size(), 2u);
  EXPECT_EQ(histogramBars(data, 4).back().x, 0.75e20);
  // A negative frequency refuses the data; a huge one costs no memory.
  EXPECT_FALSE(expandByFrequencies({1, 2}, {1, -1}, data));
  EXPECT_FALSE(expandByFrequencies({1, 2}, {1, NAN}, data));
  ASSERT_TRUE(expandByFrequencies({1, 2}, {1e12, 3}, data));
  EXPECT_EQ(data.total, 1e12 + 3);
  EXPECT_EQ(boxSummary(data).thirdQuartile, 1);
  HistogramItem item;
  EXPECT_FALSE(item.setData({1, 2}, {1, -1}, 0));
  ASSERT_TRUE(item.allocate(100, 100));
  item.sample({}, 0);
  EXPECT_EQ(item.count(), 0);
}

TEST(StatPlotTest, NormalScoresOfFiveValues) {
  const std::vector<double> s = normalScores(5);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_NEAR(s[0], -1.2815515655446004, 1e-13);  // probability 0.1
  EXPECT_NEAR(s[2], 0, 1e-15);                    // 0.5
  EXPECT_NEAR(s[4], 1.2815515655446004, 1e-13);   // 0.9
  ProbabilityItem item;
  ASSERT_TRUE(item.setData({3, 1, 2, 5, 4}, true));
  ASSERT_TRUE(item.allocate(50, 50));
  item.sample({}, 0);
  ASSERT_EQ(item.count(), 5);
  EXPECT_EQ(item.xs()[0], 1);  // sorted data on x
  EXPECT_EQ(item.ys()[0], s[0]);
  ASSERT_TRUE(item.setData({3, 1, 2, 5, 4}, false));
  item.sample({}, 0);
  EXPECT_EQ(item.ys()[4], 5);  // and on y without "X-Axis"
}

TEST(StatPlotTest, DataForms) {
  nodePool().rewind();
  using test::tree;
  std::vector<StatSeries> data;
  // A list of numbers is one series.
  ASSERT_TRUE(readStatData(tree("[1, 4, 9]"), data));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].values, (std::vector<double>{1, 4, 9}));
  EXPECT_TRUE(data[0].second.empty());
  // An even number of lists are pairs (a list and its partner).
  ASSERT_TRUE(readStatData(tree("[[1, 2], [5, 6]]"), data));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].second, (std::vector<double>{5, 6}));
  ASSERT_TRUE(readStatData(tree("[[1, 2], [5, 6], [1], [2]]"), data));
  EXPECT_EQ(data.size(), 2u);
  // An odd number of equal lists are rows, each a series.
  ASSERT_TRUE(readStatData(tree("[[1, 2], [5, 6], [7, 8]]"), data));
  EXPECT_EQ(data.size(), 3u);
  // ListPlot is unwrapped: one argument alone, several as a list.
  ASSERT_TRUE(readStatData(tree("ListPlot([1, 2], [3, 4])"), data));
  EXPECT_EQ(data.size(), 1u);
  // A constant is evaluated; a symbol, an uneven pair or a mixture refuse.
  ASSERT_TRUE(readStatData(tree("[sqrt(2), 1]"), data));
  EXPECT_NEAR(data[0].values[0], std::sqrt(2.0), 1e-15);
  for (const char* refused : {"[x, 1]", "[[1, 2], [1]]", "[[1, 2], 1]", "[]", "3", "[[1, 2], [3], [4, 5]]"}) {
    EXPECT_FALSE(readStatData(tree(refused), data)) << refused;
  }
}

TEST(StatPlotTest, ItemsSampleTheirData) {
  ListItem list;
  ASSERT_TRUE(list.setData({}, {4, 5, 6}));
  ASSERT_TRUE(list.allocate(10, 10));
  list.sample({}, 0);
  EXPECT_EQ(list.xs(), (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(list.windowIndependent());
  EXPECT_FALSE(list.setData({1}, {1, 2}));

  BoxItem box;
  ASSERT_TRUE(box.setData({1, 2, 3, 4}, {}));
  EXPECT_EQ(box.summary().firstQuartile, 1.5);
  EXPECT_EQ(box.summary().thirdQuartile, 3.5);
  box.stackIndex = 2;
  double x0, x1, y0, y1;
  ASSERT_TRUE(box.bounds(x0, x1, y0, y1, 0));
  EXPECT_EQ(y1, 3);  // the third box of a page sits above the others

  // Copies keep the data but not other kinds.
  ListItem copy;
  EXPECT_TRUE(copy.copyFrom(list));
  EXPECT_FALSE(copy.copyFrom(box));
}

}  // namespace
}  // namespace vantrel
