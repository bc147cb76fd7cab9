/*
 * Turns evaluated data into statistics pages: plotExpression reads the series with readStatData,
 * buildItems makes one StatItem per series for the page kind, and fitWindow sizes the window to
 * them. The public settings (barCount, maxHeight, dataOnX, style, colours) feed buildItems and
 * applyStyle, so changing them needs a rebuild or a restyle, as setField, handleEvent and
 * setRecordValues do. The same settings plus the window form the numeric record saved with the
 * entry. Input either moves or zooms the view, or switches the settings that rebuild or restyle.
 */
#include "graphing/stat_plot_page.h"

#include "graphing/plot_evaluator.h"
#include "output/number_format.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

WString statPageTitle(int pageKind) {
  switch (pageKind) {
    case StatPageKind::Regression: return u"Regression";
    case StatPageKind::Histogram: return u"Histogram";
    case StatPageKind::Box: return u"Box";
    case StatPageKind::Probability: return u"Probability";
    case StatPageKind::List: return u"List";
    case StatPageKind::Scatter3D: return u"Scatter 3D";
    default: return {};
  }
}

// Fixed notation keeps five digits in all: 123.456 has 3 digits before the point, so it gets 2
// decimals; 0.00123 gives floor(log10) = -3, so before = -2 and it gets 7 decimals. Values outside
// 1e-4 .. 1e6, and non-finite ones, use scientific text instead.
WString pageFieldNumber(double v) {
  if (v == 0) return u"0";
  const double magnitude = std::fabs(v);
  if (!std::isfinite(v) || magnitude >= 1e6 || magnitude < 1e-4) return NumberFormat::scientificText(v, 4, false);
  const int before = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  return NumberFormat::fixedText(v, std::clamp(5 - before, 0, 16), false);
}

// A fresh evaluator per call, so no state is carried between fields; a result of infinity or NaN
// counts as a failure.
bool parsePageField(WStringView text, double& out) {
  PlotEvaluator evaluator;
  return evaluator.compile(text) && evaluator.evaluate(out) && std::isfinite(out);
}

StatPage::StatPage(int pageKind) : m_kind(pageKind), m_title(statPageTitle(pageKind)) {
  // The page sets its own window in fitWindow, so the view must not refit it automatically.
  m_view.autoWindow = false;
}

bool StatPage::plotExpression(const Expr* e, WString& error) {
  error.clear();
  // Items are cleared before reading, so refused data leaves an empty page; error is never filled
  // here.
  m_view.items.clear();
  if (!readStatData(e, m_data)) {
    // Drops any series read before the refusal so that later rebuilds see no stale data.
    m_data.clear();
    return false;
  }
  if (!buildItems()) {
    m_view.items.clear();
    return false;
  }
  fitWindow();
  return true;
}

void StatPage::applyStyle(StatItem& item, int index, int count) const {
  // One data set takes the "Color"; several spread from blue to red.
  item.color = count <= 1 ? color : interpolateColour(0xFF0000, 0x0000FF, double(index) / (count - 1));
  item.lineColor = lineColor;
  // Only the point and line pages use the style: 0 draws points and lines, 1 points only, 2 lines
  // only, and in style 2 the line takes the series colour so it stays distinguishable.
  if (m_kind == StatPageKind::List || m_kind == StatPageKind::Regression || m_kind == StatPageKind::Probability) {
    item.drawPoints = style != 2;
    item.drawLines = style != 1;
    if (style == 2) item.lineColor = item.color;
  }
}

// Always returns true here; the return value exists for the virtual override.
bool StatPage::buildItems() {
  m_view.items.clear();
  const int count = static_cast<int>(m_data.size());
  for (int i = 0; i < count; ++i) {
    const StatSeries& s = m_data[i];
    std::unique_ptr<StatItem> item;
    switch (m_kind) {
      case StatPageKind::Histogram: {
        auto bars = std::make_unique<HistogramItem>();
        // A negative frequency leaves the item empty: nothing is drawn.
        bars->setData(s.values, s.second, barCount);
        item = std::move(bars);
        break;
      }
      case StatPageKind::Box: {
        auto box = std::make_unique<BoxItem>();
        box->setData(s.values, s.second);
        // Box n is placed by its series index, so boxes stack in data order.
        box->stackIndex = i;
        item = std::move(box);
        break;
      }
      case StatPageKind::Probability: {
        // Frequencies repeat values here too.
        WeightedValues w;
        std::vector<double> values;
        // Only data sets of at most a million expanded values are copied out; a larger total or a
        // bad frequency leaves values empty, giving an item with no points.
        if (expandByFrequencies(s.values, s.second, w) && w.total <= 1e6) {
          for (size_t k = 0; k < w.values.size(); ++k) values.insert(values.end(), size_t(w.counts[k]), w.values[k]);
        }
        auto normal = std::make_unique<ProbabilityItem>();
        normal->setData(values, dataOnX);
        item = std::move(normal);
        break;
      }
      // Every kind not handled above, including the regression page, draws its series as points
      // and lines.
      default: {
        auto list = std::make_unique<ListItem>();
        // Pairs are an x list and its y list; a single list is y over 1, 2, ...
        if (s.second.empty()) list->setData({}, s.values);
        else list->setData(s.values, s.second);
        item = std::move(list);
        break;
      }
    }
    applyStyle(*item, i, count);
    m_view.items.push_back(std::move(item));
  }
  return true;
}

void StatPage::fitWindow() {
  // Bounds start inverted, so if no item reports bounds the check below leaves the window as it
  // was.
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  const PlotWindow now = m_view.window();
  for (auto& item : m_view.items) {
    // Each item is sampled once into a 1 by 1 allocation so that bounds() has the data to measure;
    // the window itself does not affect these samples.
    item->allocate(1, 1);
    item->sample(now, 0);
    double a = 0, b = 0, c = 0, d = 0;
    if (!item->bounds(a, b, c, d, 0.1)) continue;
    x0 = std::min(x0, a);
    x1 = std::max(x1, b);
    y0 = std::min(y0, c);
    y1 = std::max(y1, d);
  }
  if (!(x0 <= x1) || !(y0 <= y1)) return;
  // A single point (or equal values) still gets a window around it.
  if (x1 - x0 < 1e-300) {
    // Example: all x equal to 50 gives 45 .. 55; all x equal to 0 gives -1 .. 1.
    x0 -= std::max(1.0, std::fabs(x0) * 0.1);
    x1 += std::max(1.0, std::fabs(x1) * 0.1);
  }
  if (y1 - y0 < 1e-300) {
    y0 -= std::max(1.0, std::fabs(y0) * 0.1);
    y1 += std::max(1.0, std::fabs(y1) * 0.1);
  }
  if (m_kind == StatPageKind::Histogram && maxHeight > 0) y1 = maxHeight;
  // The item caches are invalidated even when the fitted window is rejected.
  if (usableWindow(x0, x1, y0, y1)) m_view.setWindow(x0, x1, y0, y1);
  m_view.invalidateItems();
}

void StatPage::paint(FrameBuffer& fb, Font* font) { m_view.paint(fb, font); }

bool StatPage::handleEvent(const InputEvent& e) {
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        // Arrow keys are always consumed, whether or not the view moved.
        case Key::Left: return m_view.arrowKey(ArrowKey::Left) || true;
        case Key::Right: return m_view.arrowKey(ArrowKey::Right) || true;
        case Key::Up: return m_view.arrowKey(ArrowKey::Up) || true;
        case Key::Down: return m_view.arrowKey(ArrowKey::Down) || true;
        case Key::Tab:
          m_view.tool = m_view.tool == GraphTool::Move ? GraphTool::Zoom : GraphTool::Move;
          return true;
        default: return false;
      }
    case InputType::TextInput:
      for (WChar c : e.text) {
        // Plus and minus zoom in either tool by switching to Zoom for one arrow step and then
        // restoring the user's tool.
        if (c == u'+' || c == u'-') {
          const GraphTool tool = m_view.tool;
          m_view.tool = GraphTool::Zoom;
          m_view.arrowKey(c == u'+' ? ArrowKey::Up : ArrowKey::Down);
          m_view.tool = tool;
        } else if (c == u's' || c == u'S') {
          nextStyle();
        } else if ((c == u'x' || c == u'X') && m_kind == StatPageKind::Probability) {
          dataOnX = !dataOnX;
          buildItems();
          fitWindow();
        }
      }
      // All text input is consumed, including characters with no meaning here.
      return true;
    case InputType::PointerDown:
      m_pointerX = e.x;
      m_pointerY = e.y;
      // A drag starts only when the press lands inside the canvas; the pointer position is kept so
      // the wheel zooms around it.
      m_dragging = m_view.canvas().contains(e.x, e.y);
      if (m_dragging) m_view.stylusDown(e.x, e.y);
      return m_dragging;
    case InputType::PointerMove:
      m_pointerX = e.x;
      m_pointerY = e.y;
      if (m_dragging) m_view.stylusDrag(e.x, e.y);
      return m_dragging;
    case InputType::PointerUp:
      if (m_dragging) {
        // The final position is sent as a drag before the release so the last movement is not
        // lost.
        m_view.stylusDrag(e.x, e.y);
        m_view.stylusUp(e.x, e.y);
      }
      m_dragging = false;
      return true;
    // Wheel zooming centres on the last pointer position seen by PointerDown or PointerMove.
    case InputType::Wheel: return m_view.wheel(m_pointerX, m_pointerY, e.y) || true;
    default: return false;
  }
}

void StatPage::restyleItems() {
  for (size_t i = 0; i < m_view.items.size(); ++i) {
    // The colour spread uses the number of series, and items that are not StatItem are skipped.
    if (auto* item = dynamic_cast<StatItem*>(m_view.items[i].get())) applyStyle(*item, int(i), int(m_data.size()));
  }
}

void StatPage::nextStyle() {
  style = (style + 1) % 3;
  restyleItems();
}

std::vector<PageField> StatPage::fields() const {
  std::vector<PageField> out = {
      {u"x-min=", pageFieldNumber(m_view.xMin)},
      {u"x-max=", pageFieldNumber(m_view.xMax)},
      {u"y-min=", pageFieldNumber(m_view.yMin)},
      {u"y-max=", pageFieldNumber(m_view.yMax)},
  };
  if (m_kind == StatPageKind::Histogram) {
    out.push_back({u"PlotBars=", pageFieldNumber(barCount)});
    out.push_back({u"Max", pageFieldNumber(maxHeight)});
  }
  return out;
}

// The labels are rebuilt so the index maps to the same fields shown: 0 to 3 are the window, 4 and
// 5 exist only on the histogram page.
bool StatPage::setField(size_t index, WStringView text) {
  const std::vector<PageField> current = fields();
  double v = 0;
  if (index >= current.size() || !parsePageField(text, v)) return false;
  const WString& label = current[index].label;
  PlotWindow w = m_view.window();
  if (label == u"x-min=") w.xMin = v;
  else if (label == u"x-max=") w.xMax = v;
  else if (label == u"y-min=") w.yMin = v;
  else if (label == u"y-max=") w.yMax = v;
  if (index < 4) {
    if (!usableWindow(w.xMin, w.xMax, w.yMin, w.yMax)) return false;
    m_view.setWindow(w.xMin, w.xMax, w.yMin, w.yMax);
    return true;
  }
  if (label == u"PlotBars=") {
    if (!(v >= 0 && v <= 10000)) return false;
    // The bar count is truncated, so 7.9 becomes 7 bars.
    barCount = static_cast<int>(v);
  } else if (label == u"Max") {
    if (!(v >= 0)) return false;
    maxHeight = v;
  }
  // Bar count and Max change the items and the window, so the window is refitted, replacing any
  // window typed earlier.
  buildItems();
  fitWindow();
  return true;
}

std::vector<double> StatPage::recordValues() const {
  return {m_view.xMin, m_view.xMax,           m_view.yMin, m_view.yMax,   double(barCount),
          maxHeight,   dataOnX ? 1.0 : 0.0,   double(style), double(color), double(lineColor)};
}

bool StatPage::setRecordValues(const std::vector<double>& v) {
  // Only the first kRecordSize values are checked and used; longer records are accepted so a
  // derived page can read its own values after them.
  if (v.size() < kRecordSize) return false;
  for (size_t i = 0; i < kRecordSize; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  if (!usableWindow(v[0], v[1], v[2], v[3]) || v[4] < 0 || v[4] > 10000 || v[5] < 0 || v[7] < 0 || v[7] > 2 ||
      v[8] < 0 || v[8] > 0xFFFFFF || v[9] < 0 || v[9] > 0xFFFFFF) {
    return false;
  }
  // Only the bar count and the axis choice change the items themselves; style and colours need
  // only the restyle below.
  const bool rebuild = int(v[4]) != barCount || (v[6] != 0) != dataOnX;
  barCount = static_cast<int>(v[4]);
  maxHeight = v[5];
  dataOnX = v[6] != 0;
  style = static_cast<int>(v[7]);
  color = static_cast<Colour>(v[8]);
  lineColor = static_cast<Colour>(v[9]);
  if (rebuild && !m_data.empty()) buildItems();
  restyleItems();
  // The saved window is restored as stored, not refitted to the data.
  m_view.setWindow(v[0], v[1], v[2], v[3]);
  m_view.invalidateItems();
  return true;
}

}  // namespace vantrel
