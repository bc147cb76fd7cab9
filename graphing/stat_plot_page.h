// StatPage: the statistics graph pages "Histogram", "Box", "Probability" and
// "List" (PageKinds 21 to 24), and the base of the "Regression" page.
//
// Key concepts
// - plotExpression() reads the data forms (stat_plot.h) and makes one item
//   per series: bars, a box (the n-th box of the page stacked above the
//   ones before it), sorted values against normal scores, or points and
//   lines. Data that matches no form is refused with no message, so the
//   entry keeps its plain result; a histogram with a negative frequency is
//   a page with nothing drawn.
// - The window is fitted to the items with a margin of a tenth of their
//   span each side; a histogram's "Max" field, when positive, is the top of
//   its window. Moving and zooming work as on the 2D pages.
// - The page's settings (window, "PlotBars=", "Max", "X-Axis", "Style",
//   colours) are a row of numbers the entry keeps (recordValues).
#pragma once

#include "graphing/graph_page.h"
#include "graphing/plot_command_pages.h"
#include "graphing/graph_view.h"
#include "graphing/stat_plot.h"
#include "ui/platform/input_event.h"

#include <vector>

namespace vantrel {

namespace StatPageKind {
inline constexpr int Regression = 20;
inline constexpr int Histogram = 21;
inline constexpr int Box = 22;
inline constexpr int Probability = 23;
inline constexpr int List = 24;
inline constexpr int Scatter3D = 25;
}  // namespace StatPageKind

// The title of a statistics page kind ("Histogram" ...); empty for others.
WString statPageTitle(int pageKind);

// Field helpers shared by the statistics and fractal pages: a number with 5
// significant digits, and a constant typed into a field ("2π", "-1e3").
WString pageFieldNumber(double v);
bool parsePageField(WStringView text, double& out);

class StatPage : public GraphPage {
 public:
  explicit StatPage(int pageKind);

  int pageKind() const override { return m_kind; }
  const WString& title() const override { return m_title; }
  bool plotExpression(const Expr* e, WString& error) override;
  // Statistics commands take no window lists.
  bool setWindow(WChar, int, const std::vector<double>&) override { return false; }
  int itemCount() const override { return static_cast<int>(m_view.items.size()); }
  void setCanvas(const Rect& canvas) override { m_view.setCanvas(canvas); }
  Rect canvas() const override { return m_view.canvas(); }
  void paint(FrameBuffer& fb, Font* font) override;
  bool handleEvent(const InputEvent& e) override;
  std::vector<double> recordValues() const override;
  bool setRecordValues(const std::vector<double>& values) override;

  GraphView& view() { return m_view; }
  const std::vector<StatSeries>& data() const { return m_data; }

  // The settings tab: window fields, then the kind's own fields.
  std::vector<PageField> fields() const;
  bool setField(size_t index, WStringView text);
  // Style choice (0 points and lines, 1 points, 2 lines), wrapping.
  void nextStyle();

  int barCount = 0;         // "PlotBars=": 0 gives one bar per value
  double maxHeight = 0;     // "Max": top of a histogram's window, 0 automatic
  bool dataOnX = true;      // "X-Axis" of the probability page
  int style = 1;
  Colour color = 0xFF0000;
  Colour lineColor = 0x000000;

 protected:
  // Makes the items from the data; false when the data does not suit.
  virtual bool buildItems();
  // Fits the window to the items.
  void fitWindow();
  // Colours and styles of the data items after a change of the choices.
  void restyleItems();
  // The number of values this page's record holds (the regression page adds
  // its own after them).
  static constexpr size_t kRecordSize = 10;

  int m_kind;
  WString m_title;
  GraphView m_view;
  std::vector<StatSeries> m_data;

 private:
  void applyStyle(StatItem& item, int index, int count) const;
  bool m_dragging = false;
  int m_pointerX = 0;
  int m_pointerY = 0;
};

}  // namespace vantrel
