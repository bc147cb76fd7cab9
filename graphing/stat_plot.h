// Statistics plots: data lists read from an evaluated tree, the summaries the
// statistics pages draw (histogram bars, box summaries, normal scores) and the
// plot items that draw them.
//
// Key concepts
// - readStatData() accepts the data forms of every statistics page: a list of
//   numbers (one series), a list of an even number of lists (pairs: x list
//   and y list, or values and frequencies), or a matrix of an odd number of
//   rows (each row a series). Anything else is refused and the entry keeps
//   its plain result.
// - Frequencies are never expanded into copies: values are kept sorted with
//   a count each (WeightedValues), so a frequency of 1e9 costs no memory.
//   Quartiles are the medians of the lower and upper halves (for an odd count
//   the central value belongs to neither half), as the median-median line of
//   the regression fits takes them.
// - The items (kinds 4 to 7) are window independent: their samples come from
//   the data, so moving the window only remaps them. Their count is the
//   number of data points (bars for a histogram, five for a box).
#pragma once

#include "core/expr.h"
#include "graphing/plot_item.h"

#include <cstdint>
#include <vector>

namespace vantrel {

// One series: values (or y) and, for pairs, the x list or the frequencies.
struct StatSeries {
  std::vector<double> values;
  std::vector<double> second;  // empty for a single list
};

// Reads the data forms; false when the tree matches none (or holds a value
// that is not a finite real number). A ListPlot call is unwrapped first.
bool readStatData(const Expr* e, std::vector<StatSeries>& out);

// Values sorted ascending with their multiplicities.
struct WeightedValues {
  std::vector<double> values;
  std::vector<double> counts;  // each >= 1, integral
  double total = 0;            // sum of counts
  // The k-th value (0-based) of the expanded sorted list.
  double at(double k) const;
  // Median of the expanded values k = from .. from + count - 1.
  double median(double from, double count) const;
};

// Sorts the values, each repeated floor(frequency) times (all once without
// frequencies); false for a negative or non-finite frequency or lists of
// different lengths.
bool expandByFrequencies(const std::vector<double>& values, const std::vector<double>& frequencies,
                         WeightedValues& out);

struct HistogramBar {
  double x = 0;       // the bar's value (its lower edge with a bar count)
  double height = 0;  // how many values fell into it
};

// Bars of the expanded values: with barCount > 0 bars of width
// (max - min + 1e-14) / barCount, each value at its bar's lower edge; with
// none, one bar per distinct value.
std::vector<HistogramBar> histogramBars(const WeightedValues& data, int barCount, double* barWidth = nullptr);

struct BoxSummary {
  double minimum = 0;
  double firstQuartile = 0;
  double median = 0;
  double thirdQuartile = 0;
  double maximum = 0;
};

// Five-number summary of a non-empty data set.
BoxSummary boxSummary(const WeightedValues& data);

// Normal scores of n sorted values: the inverse standard normal distribution
// at (i - 0.5) / n for i = 1 .. n.
std::vector<double> normalScores(size_t n);

// --- Items ---------------------------------------------------------------------

// Base of the statistics items: data given once, samples copied from it.
class StatItem : public PlotItem {
 public:
  bool windowIndependent() const override { return true; }
  bool hasOwnX() const override { return true; }
  bool usesTime() const override { return false; }
  int pointCount(int, int) const override { return static_cast<int>(m_dataX.size()); }
  void sample(const PlotWindow&, double) override;
  bool copyFrom(const PlotItem& other) override;

  bool drawPoints = true;
  bool drawLines = false;
  Colour lineColor = 0xFFFFFF;

 protected:
  std::vector<double> m_dataX;
  std::vector<double> m_dataY;
};

// Points and/or lines through (x, y) pairs (the "List" page and the data of
// the regression page).
class ListItem : public StatItem {
 public:
  PlotKind kind() const override { return PlotKind::StatList; }
  // y values with x = 1, 2, ... when xs is empty; false for different lengths.
  bool setData(const std::vector<double>& xs, const std::vector<double>& ys);
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
};

class HistogramItem : public StatItem {
 public:
  PlotKind kind() const override { return PlotKind::Histogram; }
  // False (and nothing drawn) for a negative frequency.
  bool setData(const std::vector<double>& values, const std::vector<double>& frequencies, int barCount);
  bool bounds(double& xMin, double& xMax, double& yMin, double& yMax, double margin) const override;
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
  double barWidth() const { return m_barWidth; }

 private:
  // Bars of a bar count start at their value; bars of distinct values are
  // centred on it.
  double barLeft(double x) const { return m_fromEdge ? x : x - m_barWidth / 2; }

  double m_barWidth = 1;
  bool m_fromEdge = false;
};

class BoxItem : public StatItem {
 public:
  PlotKind kind() const override { return PlotKind::Box; }
  bool setData(const std::vector<double>& values, const std::vector<double>& frequencies);
  bool bounds(double& xMin, double& xMax, double& yMin, double& yMax, double margin) const override;
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
  const BoxSummary& summary() const { return m_summary; }

  // Which box of the page this is (from 0): box n spans y = n .. n + 1.
  int stackIndex = 0;

 private:
  BoxSummary m_summary;
};

class ProbabilityItem : public StatItem {
 public:
  PlotKind kind() const override { return PlotKind::Probability; }
  // Sorted values against their normal scores: data on x when `dataOnX`.
  bool setData(const std::vector<double>& values, bool dataOnX);
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
};

}  // namespace vantrel
