/*
 * Turns data expressions into numeric series and draws them as list plots, histograms, box plots
 * and normal probability plots. readStatData reads the values, expandByFrequencies sorts them into
 * distinct values with integer counts, and histogramBars, boxSummary and normalScores derive what
 * each item shows. Each item's setData stores its result in m_dataX and m_dataY and clears valid.
 * sample then copies at most m_count points into m_xs and m_ys and marks the item valid. draw
 * paints from m_xs and m_ys or from the canvas-relative pixel positions in m_pixels.
 */
#include "graphing/stat_plot.h"

#include "core/function_id.h"
#include "graphing/graph_page.h"
#include "graphing/plot_evaluator.h"
#include "numeric/inverse_normal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace vantrel {

namespace {

// Frequencies beyond this are refused: counts must stay exact in a double.
constexpr double kMaxTotalCount = 9007199254740992.0;  // 2^53

// A data value: a real number, or a constant expression (√2, π/3) evaluated
// numerically. Symbols and lists are no values.
bool readValue(const Expr* e, double& out) {
  if (e->is(ExprKind::List) || e->is(ExprKind::Symbol)) return false;
  if (e->is(ExprKind::Number)) {
    // Numbers with a non-zero imaginary part, and non-finite numbers, are refused.
    if (!isFiniteNumber(e) || e->value.im != 0) return false;
    out = e->value.re;
    return true;
  }
  // Any other expression is printed back to text, compiled and evaluated. A failure at either
  // stage, or a non-finite result, refuses the value.
  PlotEvaluator evaluator;
  return evaluator.compile(plotText(e)) && evaluator.evaluate(out) && std::isfinite(out);
}

// Stops at the first element that is not a value and returns false, with out holding the values
// read so far.
bool readValues(const Expr* list, std::vector<double>& out) {
  out.clear();
  out.reserve(list->count);
  for (uint32_t i = 0; i < list->count; ++i) {
    double v = 0;
    if (!readValue(list->child(i), v)) return false;
    out.push_back(v);
  }
  return true;
}

// Copies every field of another item of the same concrete type, then clears valid so the copy
// counts as unsampled.
template <typename T>
bool copyStatItem(T& self, const PlotItem& other) {
  const T* same = dynamic_cast<const T*>(&other);
  if (!same) return false;
  self = *same;
  self.valid = false;
  return true;
}

// A small filled square marking a data point.
void drawMark(FrameBuffer& frame, int x, int y, Colour colour) { frame.fillRect(x - 2, y - 2, 5, 5, colour); }

}  // namespace

// A flat list such as {1, 2, 3} is one series of values. An even number of lists such as {{1, 2},
// {3, 4}} pairs each list with the next, which must be as long. An odd number of lists gives one
// series per list, all the same length, each with an empty second list. An empty list, an empty
// inner list, lists mixed with values, or any element that is not a value gives false.
bool readStatData(const Expr* e, std::vector<StatSeries>& out) {
  out.clear();
  if (!e) return false;
  // ListPlot(a) is a; ListPlot(a, b, ...) the list of its arguments.
  std::vector<const Expr*> elements;
  if (e->is(ExprKind::Call) && e->tag == FunctionId::ListPlot) {
    if (e->count == 1) return readStatData(e->child(0), out);
    for (uint32_t i = 0; i < e->count; ++i) elements.push_back(e->child(i));
  } else if (e->is(ExprKind::List)) {
    // A list around one list (the data left by ListPlot(data, box)) is that list.
    if (e->count == 1 && e->child(0)->is(ExprKind::List)) return readStatData(e->child(0), out);
    for (uint32_t i = 0; i < e->count; ++i) elements.push_back(e->child(i));
  } else {
    return false;
  }
  if (elements.empty()) return false;
  const bool lists = std::all_of(elements.begin(), elements.end(), [](const Expr* x) { return x->is(ExprKind::List); });
  if (!lists) {
    StatSeries series;
    for (const Expr* x : elements) {
      double v = 0;
      if (!readValue(x, v)) return false;
      series.values.push_back(v);
    }
    out.push_back(std::move(series));
    return true;
  }
  std::vector<std::vector<double>> rows(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i]->count == 0 || !readValues(elements[i], rows[i])) return false;
  }
  if (rows.size() % 2 == 0) {
    // Pairs: a list and the list that goes with it, of the same length.
    for (size_t i = 0; i < rows.size(); i += 2) {
      if (rows[i].size() != rows[i + 1].size()) return false;
      out.push_back({std::move(rows[i]), std::move(rows[i + 1])});
    }
    return true;
  }
  for (const auto& row : rows) {
    if (row.size() != rows[0].size()) return false;
  }
  for (auto& row : rows) out.push_back({std::move(row), {}});
  return true;
}

// --- Summaries -------------------------------------------------------------------

bool expandByFrequencies(const std::vector<double>& values, const std::vector<double>& frequencies,
                         WeightedValues& out) {
  // Frequencies are floored, so 2.7 counts twice and 0.5 drops its value; negative, NaN or
  // infinite frequencies refuse the data. For example, values {3, 1, 3} with frequencies {2, 1,
  // 0.5} keep (3, 2) and (1, 1), sort them and give values {1, 3}, counts {1, 2} and total 3. With
  // no frequencies, each value counts once.
  out = {};
  if (!frequencies.empty() && frequencies.size() != values.size()) return false;
  std::vector<std::pair<double, double>> pairs;
  pairs.reserve(values.size());
  double total = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    double count = 1;
    if (!frequencies.empty()) {
      const double f = frequencies[i];
      if (!(f >= 0) || !std::isfinite(f)) return false;
      count = std::floor(f);
    }
    if (count == 0) continue;
    total += count;
    if (total > kMaxTotalCount) return false;
    pairs.emplace_back(values[i], count);
  }
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [v, c] : pairs) {
    if (!out.values.empty() && out.values.back() == v) {
      out.counts.back() += c;
    } else {
      out.values.push_back(v);
      out.counts.push_back(c);
    }
  }
  out.total = total;
  return true;
}

// Returns the value at 0-based position k of the sorted data, with every value repeated by its
// count. With counts {1, 2} over {1, 3}, at(0) is 1 and at(1) and at(2) are 3. Positions at or
// past the total give the largest value; empty data gives NaN.
double WeightedValues::at(double k) const {
  double seen = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    seen += counts[i];
    if (k < seen) return values[i];
  }
  return values.empty() ? NAN : values.back();
}

// Takes the median of count positions starting at from, averaging positions from + floor((count -
// 1) / 2) and from + floor(count / 2). For count 4 these are 1 and 2; for count 5 both are 2.
double WeightedValues::median(double from, double count) const {
  if (count <= 0) return NAN;
  const double a = at(from + std::floor((count - 1) / 2));
  const double b = at(from + std::floor(count / 2));
  return (a + b) / 2;
}

// Bars start at lo + k × width, where width is the range split into barCount parts. The 1e-14 is
// added so the largest value falls into bar barCount - 1: from 0 to 10 with 5 bars, width is just
// over 2, 10 / width lies just under 5, and the value goes to bar 4 at x = 8. With barCount at 0
// or below, each distinct value is its own bar and the reported width is 0. Values arrive sorted,
// so equal starts are adjacent and merge; empty bars are never produced.
std::vector<HistogramBar> histogramBars(const WeightedValues& data, int barCount, double* barWidth) {
  std::vector<HistogramBar> bars;
  if (data.values.empty()) return bars;
  const double lo = data.values.front();
  const double hi = data.values.back();
  double width = 0;
  if (barCount > 0) width = (hi - lo + 1e-14) / barCount;
  for (size_t i = 0; i < data.values.size(); ++i) {
    double x = data.values[i];
    if (barCount > 0) {
      // The largest value stays in the last bar even when the 1e-14 is lost
      // to rounding against a wide range.
      const double k = std::clamp(std::floor((x - lo) / width), 0.0, double(barCount - 1));
      x = lo + k * width;
    }
    if (!bars.empty() && bars.back().x == x) {
      bars.back().height += data.counts[i];
    } else {
      bars.push_back({x, data.counts[i]});
    }
  }
  if (barWidth) *barWidth = width;
  return bars;
}

// Quartiles are medians of the lower and upper halves, leaving out the middle value when the total
// is odd. With 5 values, half is 2, so the first quartile averages positions 0 and 1 and the third
// positions 3 and 4. Empty data returns BoxSummary's defaults.
BoxSummary boxSummary(const WeightedValues& data) {
  BoxSummary s;
  if (data.values.empty()) return s;
  const double n = data.total;
  const double half = std::floor(n / 2);
  s.minimum = data.values.front();
  s.maximum = data.values.back();
  s.median = data.median(0, n);
  // One value has no halves: its quartiles are the value itself.
  s.firstQuartile = half > 0 ? data.median(0, half) : s.median;
  s.thirdQuartile = half > 0 ? data.median(n - half, half) : s.median;
  return s;
}

std::vector<double> normalScores(size_t n) {
  std::vector<double> scores(n);
  for (size_t i = 0; i < n; ++i) {
    const double p = (double(i) + 0.5) / double(n);
    double x = inverseNormal(p);
    // One Halley step on Φ(x) = p takes the rational approximation (about
    // 1e-9) to full precision, so the scores agree with other tools.
    if (std::isfinite(x)) {
      // e is Φ(x) - p and u is e divided by the normal density at x, so the update is Halley's
      // step for Φ(x) = p.
      const double e = 0.5 * std::erfc(-x / std::numbers::sqrt2) - p;
      const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
      x -= u / (1 + x * u / 2);
    }
    scores[i] = x;
  }
  return scores;
}

// --- Items ---------------------------------------------------------------------------

void StatItem::sample(const PlotWindow&, double) {
  // Copies no more points than m_count already allows, and no more than both data arrays hold.
  // m_xs and m_ys only grow, so entries past m_count may remain from earlier data. The window and
  // the second argument are unused.
  const size_t n = std::min({m_dataX.size(), m_dataY.size(), size_t(std::max(m_count, 0))});
  m_xs.resize(std::max(m_xs.size(), n));
  m_ys.resize(std::max(m_ys.size(), n));
  std::copy_n(m_dataX.begin(), n, m_xs.begin());
  std::copy_n(m_dataY.begin(), n, m_ys.begin());
  m_count = static_cast<int>(n);
  valid = true;
}

// The kind must match as well as the class. Each kind is cast to its own item type so that
// copyStatItem copies that type's fields.
bool StatItem::copyFrom(const PlotItem& other) {
  const StatItem* same = dynamic_cast<const StatItem*>(&other);
  if (!same || same->kind() != kind()) return false;
  switch (kind()) {
    case PlotKind::StatList: return copyStatItem(static_cast<ListItem&>(*this), other);
    case PlotKind::Histogram: return copyStatItem(static_cast<HistogramItem&>(*this), other);
    case PlotKind::Box: return copyStatItem(static_cast<BoxItem&>(*this), other);
    case PlotKind::Probability: return copyStatItem(static_cast<ProbabilityItem&>(*this), other);
    default: return false;
  }
}

// Without xs, x runs 1, 2, 3, … over the y values. Mismatched lengths leave both arrays empty and
// return false; in every case the item is left unsampled.
bool ListItem::setData(const std::vector<double>& xs, const std::vector<double>& ys) {
  valid = false;
  m_dataX.clear();
  m_dataY.clear();
  if (!xs.empty() && xs.size() != ys.size()) return false;
  m_dataY = ys;
  m_dataX = xs;
  if (xs.empty()) {
    m_dataX.resize(ys.size());
    std::iota(m_dataX.begin(), m_dataX.end(), 1.0);
  }
  return true;
}

// Positions in m_pixels are relative to the canvas corner. A point whose y is kNoPixel is skipped,
// along with both lines touching it.
void ListItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  const int left = mapping.canvas.left;
  const int top = mapping.canvas.top;
  if (drawLines) {
    for (int i = 0; i + 1 < m_count; ++i) {
      const PixelPoint& p = m_pixels[i];
      const PixelPoint& q = m_pixels[i + 1];
      if (p.y == kNoPixel || q.y == kNoPixel) continue;
      frame.line(p.x + left, p.y + top, q.x + left, q.y + top, lineColor);
    }
  }
  if (drawPoints) {
    for (int i = 0; i < m_count; ++i) {
      const PixelPoint& p = m_pixels[i];
      if (p.y != kNoPixel) drawMark(frame, p.x + left, p.y + top, color);
    }
  }
}

// Each bar's x and count go to m_dataX and m_dataY. With barCount at 0 or below, width becomes the
// smallest gap between distinct values ({1, 2, 4} gives 1), or 1 for a single value. m_fromEdge
// records whether the values were binned.
bool HistogramItem::setData(const std::vector<double>& values, const std::vector<double>& frequencies,
                            int barCount) {
  valid = false;
  m_dataX.clear();
  m_dataY.clear();
  WeightedValues data;
  if (!expandByFrequencies(values, frequencies, data)) return false;
  double width = 0;
  const std::vector<HistogramBar> bars = histogramBars(data, barCount, &width);
  if (barCount <= 0) {
    // One bar per value, as wide as the closest two values are apart.
    width = 0;
    for (size_t i = 1; i < bars.size(); ++i) {
      const double gap = bars[i].x - bars[i - 1].x;
      if (width == 0 || gap < width) width = gap;
    }
    if (!(width > 0)) width = 1;
  }
  m_barWidth = width;
  m_fromEdge = barCount > 0;
  for (const HistogramBar& bar : bars) {
    m_dataX.push_back(bar.x);
    m_dataY.push_back(bar.height);
  }
  return true;
}

// The x range covers the first bar's left edge to the last bar's right edge, widened on each side
// by margin times that extent. y runs from just below zero to the tallest bar plus its margin.
bool HistogramItem::bounds(double& xMin, double& xMax, double& yMin, double& yMax, double margin) const {
  if (m_dataX.empty()) return false;
  const double x0 = barLeft(m_dataX.front());
  const double x1 = barLeft(m_dataX.back()) + m_barWidth;
  const double top = *std::max_element(m_dataY.begin(), m_dataY.end());
  xMin = x0 - (x1 - x0) * margin;
  xMax = x1 + (x1 - x0) * margin;
  yMin = -top * margin;
  yMax = top * (1 + margin);
  return true;
}

// base is the pixel row of y = 0. Bars are at least one pixel wide and high, and the outline is
// one pixel larger than the fill so it surrounds it.
void HistogramItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  const int left = mapping.canvas.left;
  const int top = mapping.canvas.top;
  const int base = mapping.row(0) + top;
  for (int i = 0; i < m_count; ++i) {
    const double x = m_xs[i];
    const int x0 = mapping.column(barLeft(x)) + left;
    const int x1 = mapping.column(barLeft(x) + m_barWidth) + left;
    const int y = mapping.row(m_ys[i]) + top;
    const int w = std::max(1, x1 - x0);
    const int h = std::max(1, base - y);
    frame.fillRect(x0, y, w, h, color);
    frame.frameRect(x0, y, w + 1, h + 1, lineColor);
  }
}

// Stores the five summary values in ascending order as x, each at y = 0.5. Fails when no value
// keeps a positive count.
bool BoxItem::setData(const std::vector<double>& values, const std::vector<double>& frequencies) {
  valid = false;
  m_dataX.clear();
  m_dataY.clear();
  WeightedValues data;
  if (!expandByFrequencies(values, frequencies, data) || data.values.empty()) return false;
  m_summary = boxSummary(data);
  m_dataX = {m_summary.minimum, m_summary.firstQuartile, m_summary.median, m_summary.thirdQuartile,
             m_summary.maximum};
  m_dataY.assign(5, 0.5);
  return true;
}

// When all values are equal the range would be zero, so the margin is scaled by |minimum| or 1
// instead: min = max = 0 gives x from -margin to margin. y covers the bands 0 through stackIndex.
bool BoxItem::bounds(double& xMin, double& xMax, double& yMin, double& yMax, double margin) const {
  if (m_dataX.empty()) return false;
  double span = m_summary.maximum - m_summary.minimum;
  if (span == 0) span = std::max(1.0, std::fabs(m_summary.minimum));
  xMin = m_summary.minimum - span * margin;
  xMax = m_summary.maximum + span * margin;
  yMin = 0;
  yMax = stackIndex + 1;
  return true;
}

// Needs all five points sampled. Each box sits in its own unit band starting at stackIndex,
// spanning 0.2 to 0.8 of the band, with the whiskers at its middle.
void BoxItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  if (m_count < 5) return;
  const int left = mapping.canvas.left;
  const int top = mapping.canvas.top;
  const double band = stackIndex;
  const int yTop = mapping.row(band + 0.8) + top;
  const int yMid = mapping.row(band + 0.5) + top;
  const int yBottom = mapping.row(band + 0.2) + top;
  int x[5];
  for (int i = 0; i < 5; ++i) x[i] = mapping.column(m_xs[i]) + left;
  frame.fillRect(x[1], yTop, std::max(1, x[3] - x[1]), std::max(1, yBottom - yTop), color);
  frame.frameRect(x[1], yTop, x[3] - x[1] + 1, yBottom - yTop + 1, lineColor);
  frame.verticalLine(x[2], yTop, yBottom, lineColor);
  // Whiskers to the extremes, with end caps half as high as the box.
  const int cap = std::max(1, (yBottom - yTop) / 4);
  frame.horizontalLine(x[0], x[1], yMid, lineColor);
  frame.horizontalLine(x[3], x[4], yMid, lineColor);
  frame.verticalLine(x[0], yMid - cap, yMid + cap, lineColor);
  frame.verticalLine(x[4], yMid - cap, yMid + cap, lineColor);
}

// Sorted values are paired with normal scores of the same count: the data goes on the chosen axis
// and the scores on the other. Empty input stores empty arrays and returns false.
bool ProbabilityItem::setData(const std::vector<double>& values, bool dataOnX) {
  valid = false;
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> scores = normalScores(sorted.size());
  m_dataX = dataOnX ? sorted : scores;
  m_dataY = dataOnX ? scores : sorted;
  return !sorted.empty();
}

// Each point that has a pixel is marked; the line to the next point is drawn only when that point
// also has one.
void ProbabilityItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  const int left = mapping.canvas.left;
  const int top = mapping.canvas.top;
  for (int i = 0; i < m_count; ++i) {
    const PixelPoint& p = m_pixels[i];
    if (p.y == kNoPixel) continue;
    if (drawLines && i + 1 < m_count && m_pixels[i + 1].y != kNoPixel) {
      frame.line(p.x + left, p.y + top, m_pixels[i + 1].x + left, m_pixels[i + 1].y + top, lineColor);
    }
    if (drawPoints) drawMark(frame, p.x + left, p.y + top, color);
  }
}

}  // namespace vantrel
