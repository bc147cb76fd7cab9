/*
 * Builds the items of a 2D graph page from an evaluated expression tree and keeps one settings
 * record in step with the view and the items. plotExpression clears the page, unwraps a plot call,
 * and turns each element into an item through addItem or addItemFromComponents. Only when every
 * element has compiled does afterItem give each item its colour, style and kind-specific settings.
 * The record holds the settings: setWindow, setRecordValues and setField change it, then push it
 * to the view (applyRecordToView) and to every item (applyRecordToItems). recordValues and
 * setRecordValues carry it as kRecordSize numbers in a fixed order, and fields and setField show
 * it as labelled text.
 */
#include "graphing/graph_page.h"

#include "core/function_id.h"
#include "output/expr_printer.h"
#include "output/number_format.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Upper end of the parameter range that the constructor gives every page kind.
constexpr double kTwoPi = 6.283185307179586;
// Values of the saved record, in order (see recordValues).
constexpr size_t kRecordSize = 15;

// Used for every value shown by fields(), window and time fields alike.
WString fieldNumber(double v) {
  // 5 significant digits.
  if (v == 0) return u"0";
  const double magnitude = std::fabs(v);
  // Very large or very small magnitudes switch to scientific text, so a fixed layout never needs
  // more than 16 decimals.
  if (magnitude >= 1e6 || magnitude < 1e-4) return NumberFormat::scientificText(v, 4, false);
  // Digits before the point, e.g. 123.456 gives floor(2.09) + 1 = 3 and so 2 decimals; 0.005 gives
  // floor(-2.3) + 1 = -2 and so 7 decimals, clamped to 0..16.
  const int before = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  return NumberFormat::fixedText(v, std::clamp(5 - before, 0, 16), false);
}

// A constant typed into a field ("2π", "-1e3", "10/3").
bool parseConstant(WStringView text, double& out) {
  // Compiles the text as an expression and evaluates it once; `out` holds a value only when both
  // steps succeed.
  PlotEvaluator evaluator;
  return evaluator.compile(text) && evaluator.evaluate(out);
}

// Example with count 10: keys are 0, 3, 6 and 9, so index 4 lies 1/3 of the way from gradient[1]
// to gradient[2]. With count 2 the keys are 0, 0, 1 and 1, so index 1 takes gradient[2] because
// the earlier matching key wins. Only the first four gradient colours are used here.
Colour gradientColour(const std::array<Colour, 5>& gradient, int index, int count) {
  if (count <= 1) return gradient[0];
  // Key colours at items 0, n/3, 2n/3 and n - 1; the first key at an index
  // wins, the items between are interpolated.
  const int keys[4] = {0, static_cast<int>(count * 0.3333334f), static_cast<int>(count * 0.6666667f), count - 1};
  for (int k = 0; k < 4; ++k) {
    if (keys[k] == index) return gradient[k];
  }
  for (int k = 0; k < 3; ++k) {
    if (keys[k] < index && index < keys[k + 1]) {
      return interpolateColour(gradient[k], gradient[k + 1], double(index - keys[k]) / (keys[k + 1] - keys[k]));
    }
  }
  // The keys are in order and cover 0..count-1, so only an index outside that range gets here.
  return gradient[3];
}

}  // namespace

// Prints at full precision with exact settings, so the compiled item sees the same value the tree
// holds instead of a rounded display form.
WString plotText(const Expr* e) {
  PrintSettings settings;
  settings.format.precision = NumberFormat::kMaxPrecision;
  settings.format.fractionLimit = 0;
  settings.exact = true;
  return toText(e, settings);
}

// Each kind sets its title and overrides a few record defaults. The parameter range is then reset
// to 0..2π for every kind, and the window is pushed to the view before any item exists.
GraphPage2D::GraphPage2D(int pageKind) : m_kind(pageKind) {
  switch (pageKind) {
    case PageKind::Parametric2D:
      m_title = u"Parametric 2D";
      m_record.letter = u'u';
      break;
    case PageKind::Polar2D:
      m_title = u"Polar 2D";
      m_record.letter = kThetaChar;
      m_record.points = 100;
      break;
    case PageKind::Implicit2D:
      m_title = u"Implicit 2D";
      m_record.style = 0;
      break;
    case PageKind::Contour2D:
      m_title = u"Contour 2D";
      m_record.style = 0;
      break;
    case PageKind::Combined2D:
      m_title = u"Function 2D";
      break;
    case PageKind::Vector2D:
      m_title = u"Vector 2D";
      m_record.plotPoints = 12;
      m_record.style = 2;
      break;
    default:
      // Unknown kinds become Function2D, so pageKind() and every later switch treat them as
      // function pages.
      m_kind = PageKind::Function2D;
      m_title = u"Function 2D";
      break;
  }
  m_record.parameterMin = 0;
  m_record.parameterMax = kTwoPi;
  applyRecordToView();
}

int GraphPage2D::componentsPerItem() const {
  // Parametric and vector items each take a pair of expressions; all other kinds take one.
  return m_kind == PageKind::Parametric2D || m_kind == PageKind::Vector2D ? 2 : 1;
}

int GraphPage2D::tableColumns() const {
  if (m_kind == PageKind::Function2D || m_kind == PageKind::Polar2D) return 1;
  return m_kind == PageKind::Parametric2D ? 2 : 0;
}

// Upper bound of the style cycle in command() and of the style value that setRecordValues accepts.
int GraphPage2D::largestStyle() const {
  switch (m_kind) {
    case PageKind::Function2D: return 5;
    case PageKind::Contour2D: return 1;
    default: return 2;
  }
}

// Returns how many of the three letters are meaningful; a parametric page fills two and zeroes the
// third.
int GraphPage2D::letters(WChar& first, WChar& second, WChar& third) const {
  switch (m_kind) {
    case PageKind::Parametric2D:
      first = m_record.letter;
      second = kTimeChar;
      third = 0;
      return 2;
    case PageKind::Polar2D:
      first = m_record.letter;
      second = u'r';
      third = kTimeChar;
      return 3;
    case PageKind::Function2D:
      first = m_record.letter;
      second = u'y';
      third = kTimeChar;
      return 3;
    default:
      first = u'x';
      second = u'y';
      third = kTimeChar;
      return 3;
  }
}

std::unique_ptr<PlotItem> GraphPage2D::newItem() const {
  switch (m_kind) {
    case PageKind::Parametric2D: return makePlotItem(PlotKind::Parametric);
    case PageKind::Polar2D: return makePlotItem(PlotKind::Polar);
    case PageKind::Implicit2D: return makePlotItem(PlotKind::Implicit);
    case PageKind::Contour2D: return makePlotItem(PlotKind::Contour);
    case PageKind::Vector2D: return makePlotItem(PlotKind::VectorField);
    default: return makePlotItem(PlotKind::Function);
  }
}

void GraphPage2D::clearItems() {
  m_view.items.clear();
  // Resetting the flag lets a later single item take the record colour instead of a gradient
  // colour.
  m_multiple = false;
}

void GraphPage2D::command(int n) {
  if (n != 4) return;
  // Cycles 0..largestStyle, e.g. a function page goes from 5 back to 0, then restyles every item.
  m_record.style = m_record.style >= largestStyle() ? 0 : m_record.style + 1;
  applyRecordToItems();
}

bool GraphPage2D::takeItemsFrom(GraphPage& other) {
  // The items are moved rather than rebuilt, and afterItem is not called, so each keeps its own
  // colour and style; they are only marked for resampling.
  auto* page = dynamic_cast<GraphPage2D*>(&other);
  if (!page || page->m_view.items.empty()) return false;
  for (std::unique_ptr<PlotItem>& item : page->m_view.items) {
    item->valid = false;
    m_view.items.push_back(std::move(item));
  }
  // The moved-from entries of the other page are now null, so its list is emptied.
  page->clearItems();
  m_multiple = m_view.items.size() > 1;
  m_view.time = m_record.tStart;
  return true;
}

void GraphPage2D::afterItem(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_view.items.size()) return;
  PlotItem& item = *m_view.items[index];
  // The items of a combined graph keep what their own pages gave them.
  if (m_kind == PageKind::Combined2D) {
    item.valid = false;
    return;
  }
  const int count = static_cast<int>(m_view.items.size());
  // Several items share the gradient by position; a lone item takes the record's colour.
  item.color = m_multiple ? gradientColour(gradient, index, count) : m_record.color;
  item.style = m_record.style;
  switch (m_kind) {
    case PageKind::Function2D:
      // An inequality relation replaces the record style: less-than fills below the curve and
      // greater-than fills above it.
      if (relation == int(RelationOp::Less) || relation == int(RelationOp::LessEqual)) item.style = PlotStyle::FillDown;
      if (relation == int(RelationOp::Greater) || relation == int(RelationOp::GreaterEqual)) item.style = PlotStyle::FillUp;
      item.variable = m_record.letter;
      break;
    case PageKind::Parametric2D:
    case PageKind::Polar2D: {
      // The static casts rely on the item having been made by newItem for this page kind.
      auto& p = static_cast<ParametricItem&>(item);
      p.variable = m_record.letter;
      p.uMin = m_record.parameterMin;
      p.uMax = m_record.parameterMax;
      p.points = std::max(1, m_record.points);
      break;
    }
    case PageKind::Implicit2D: {
      auto& imp = static_cast<ImplicitItem&>(item);
      imp.setGrid(m_record.plotPoints, m_record.plotPoints);
      // 0: boundary in black, non-negative side filled; 1: negative side
      // filled; 2: the boundary alone, in the colour.
      switch (m_record.style) {
        case 1:
          imp.flags = ImplicitFlags::Boundary | ImplicitFlags::FillNegative;
          imp.boundaryColor = 0x000000;
          break;
        case 2:
          imp.flags = ImplicitFlags::Boundary;
          imp.boundaryColor = item.color;
          break;
        default:
          imp.flags = ImplicitFlags::Boundary | ImplicitFlags::FillPositive;
          imp.boundaryColor = 0x000000;
          break;
      }
      break;
    }
    case PageKind::Contour2D: {
      auto& contour = static_cast<ContourItem&>(item);
      // Contour pages use a fixed 40 x 40 grid and the page's own colours; the record style is not
      // consulted here.
      contour.setGrid(40, 40);
      contour.setRegionColors({contourColors[0], contourColors[1]});
      contour.lineColor = gradient[4];
      break;
    }
    case PageKind::Vector2D: {
      auto& field = static_cast<VectorFieldItem&>(item);
      // The field grid is square, with at least one arrow per side; the width is the canvas width
      // at the time of this call.
      field.columns = field.rows = std::max(1, m_record.plotPoints);
      field.screenWidth = m_view.canvas().right - m_view.canvas().left;
      break;
    }
    default: break;
  }
  // Every change above takes effect only when the item is sampled again.
  item.valid = false;
}

bool GraphPage2D::addItem(const Expr* e) {
  // A list element is one item built from its components.
  if (e->is(ExprKind::List)) return addItemFromComponents(e);
  std::unique_ptr<PlotItem> item = newItem();
  item->variable = m_record.letter;
  // Parametric and vector items need two components, so a lone expression fails.
  if (m_kind == PageKind::Parametric2D || m_kind == PageKind::Vector2D) return false;
  if (!item->setExpression(plotText(e))) return false;
  m_view.items.push_back(std::move(item));
  return true;
}

bool GraphPage2D::addItemFromComponents(const Expr* list) {
  const uint32_t n = list->count;
  // A count of 3 passes this check but matches no branch below, so it fails as well.
  if (n == 0 || n > 3) return false;
  std::unique_ptr<PlotItem> item = newItem();
  item->variable = m_record.letter;
  bool ok = false;
  if (m_kind == PageKind::Parametric2D && n == 2) {
    ok = static_cast<ParametricItem&>(*item).setExpressions(plotText(list->child(0)), plotText(list->child(1)));
  } else if (m_kind == PageKind::Vector2D && n == 2) {
    ok = static_cast<VectorFieldItem&>(*item).setExpressions(plotText(list->child(0)), plotText(list->child(1)));
  } else if (n == 1 && componentsPerItem() == 1) {
    ok = item->setExpression(plotText(list->child(0)));
  }
  if (!ok) return false;
  m_view.items.push_back(std::move(item));
  return true;
}

bool GraphPage2D::plotExpression(const Expr* e, WString& error) {
  error.clear();
  clearItems();
  if (!e) {
    error = PlotMessage::Unable;
    return false;
  }
  // A plot command's call is unwrapped: its arguments are the items.
  if (e->is(ExprKind::Call) && (e->tag == FunctionId::Plot || isPlotCall(e))) {
    if (e->count == 0) {
      error = PlotMessage::Unable;
      return false;
    }
    if (e->count == 1) e = e->child(0);
  }
  bool ok = true;
  // A plot call that is still a call has several arguments, each an item.
  const bool unwrapped = e->is(ExprKind::Call) && isPlotCall(e);
  if (e->is(ExprKind::List) || unwrapped) {
    // On two-component pages a flat list such as [cos(t), sin(t)] is a single item, while a list
    // of lists gives one item per inner list.
    const bool wholeIsOne = componentsPerItem() > 1 && e->is(ExprKind::List) && [&] {
      for (uint32_t i = 0; i < e->count; ++i) {
        if (e->child(i)->is(ExprKind::List)) return false;
      }
      return true;
    }();
    if (wholeIsOne) {
      ok = addItemFromComponents(e);
    } else {
      // Stops at the first element that does not compile.
      for (uint32_t i = 0; i < e->count && ok; ++i) ok = addItem(e->child(i));
    }
  } else {
    ok = addItem(e);
  }
  // Plotting is all or nothing: a failure leaves the page with no items.
  if (!ok || m_view.items.empty()) {
    clearItems();
    error = PlotMessage::Unable;
    return false;
  }
  // Colours are given only after all items exist, because the gradient depends on the total count.
  m_multiple = m_view.items.size() > 1;
  for (size_t i = 0; i < m_view.items.size(); ++i) afterItem(static_cast<int>(i));
  m_view.time = m_record.tStart;
  return true;
}

bool GraphPage2D::setWindow(WChar letter, int axisIndex, const std::vector<double>& v) {
  // 2D pages take one window list only.
  if (axisIndex != 0) return false;
  const size_t n = v.size();
  switch (m_kind) {
    case PageKind::Parametric2D:
    case PageKind::Polar2D:
      if (n != 2 && n != 3) return false;
      m_record.letter = letter;
      m_record.parameterMin = v[0];
      m_record.parameterMax = v[1];
      if (n == 3) {
        // A point count must lie in 1..100000; a fraction is truncated.
        if (!(v[2] >= 1 && v[2] <= 100000)) return false;
        m_record.points = static_cast<int>(v[2]);
      }
      m_record.autoWindow = true;
      break;
    default:
      // Two values set the x range. A function page also takes the letter and turns the automatic
      // window on.
      if (n == 2) {
        if (m_kind == PageKind::Function2D) m_record.letter = letter;
        m_record.xMin = v[0];
        m_record.xMax = v[1];
        m_record.autoWindow = m_kind == PageKind::Function2D;
        if (m_kind != PageKind::Function2D) {
          // Other pages keep the aspect: y centred on 0.
          m_record.yMin = -(v[1] - v[0]) / 2;
          m_record.yMax = (v[1] - v[0]) / 2;
        }
      } else if (n == 4) {
        if (m_kind == PageKind::Function2D) m_record.letter = letter;
        m_record.xMin = v[0];
        m_record.xMax = v[1];
        m_record.yMin = v[2];
        m_record.yMax = v[3];
        m_record.autoWindow = false;
      } else {
        return false;
      }
      break;
  }
  applyRecordToView();
  applyRecordToItems();
  return true;
}

void GraphPage2D::applyRecordToView() {
  // Touches neither the items nor the animation time.
  m_view.setWindow(m_record.xMin, m_record.xMax, m_record.yMin, m_record.yMax);
  m_view.autoWindow = m_record.autoWindow;
  m_view.timeStep = m_record.tStep;
}

void GraphPage2D::applyRecordToItems() {
  for (size_t i = 0; i < m_view.items.size(); ++i) afterItem(static_cast<int>(i));
}

void GraphPage2D::setRecord(const GraphPageRecord& record) {
  m_record = record;
  applyRecordToView();
  applyRecordToItems();
  // Restarts the animation whenever a record is applied.
  m_view.time = m_record.tStart;
}

void GraphPage2D::storeWindow() {
  // Only the window is copied; the other settings already live in the record.
  m_record.xMin = m_view.xMin;
  m_record.xMax = m_view.xMax;
  m_record.yMin = m_view.yMin;
  m_record.yMax = m_view.yMax;
}

std::vector<double> GraphPage2D::recordValues() const {
  const GraphPageRecord& r = m_record;
  // Order: window 0-3, auto flag 4, time 5-7, colour 8, style 9, letter 10, parameter range 11-12,
  // points 13, plot points 14.
  return {r.xMin, r.xMax, r.yMin, r.yMax, r.autoWindow ? 1.0 : 0.0, r.tStart, r.tEnd, r.tStep,
          double(r.color), double(r.style), double(r.letter), r.parameterMin, r.parameterMax,
          double(r.points), double(r.plotPoints)};
}

bool GraphPage2D::setRecordValues(const std::vector<double>& v) {
  if (v.size() < kRecordSize) return false;
  // Values past the first kRecordSize are ignored but must still be finite.
  for (double d : v) {
    if (!std::isfinite(d)) return false;
  }
  auto whole = [](double d, double lo, double hi) { return d >= lo && d <= hi && d == std::floor(d); };
  if (!whole(v[8], 0, 0xFFFFFF) || !whole(v[9], 0, largestStyle()) || !whole(v[10], 1, 0xFFFF) ||
      !whole(v[13], 1, 100000) || !whole(v[14], 2, 1000)) {
    return false;
  }
  // The record is built fresh and applied only after every check, so a rejected vector changes
  // nothing.
  GraphPageRecord r;
  r.xMin = v[0];
  r.xMax = v[1];
  r.yMin = v[2];
  r.yMax = v[3];
  r.autoWindow = v[4] != 0;
  r.tStart = v[5];
  r.tEnd = v[6];
  r.tStep = v[7];
  r.color = static_cast<Colour>(v[8]);
  r.style = static_cast<int>(v[9]);
  r.letter = static_cast<WChar>(v[10]);
  r.parameterMin = v[11];
  r.parameterMax = v[12];
  r.points = static_cast<int>(v[13]);
  r.plotPoints = static_cast<int>(v[14]);
  setRecord(r);
  return true;
}

std::vector<PageField> GraphPage2D::fields() const {
  const GraphPageRecord& r = m_record;
  // The window fields come first; setField relies on indices 0-3 being the window.
  std::vector<PageField> out = {
      {u"x-min=", fieldNumber(r.xMin)},
      {u"x-max=", fieldNumber(r.xMax)},
      {u"y-min=", fieldNumber(r.yMin)},
      {u"y-max=", fieldNumber(r.yMax)},
  };
  if (m_kind == PageKind::Parametric2D || m_kind == PageKind::Polar2D) {
    const WString letter(1, r.letter);
    out.push_back({letter + u"-min=", fieldNumber(r.parameterMin)});
    out.push_back({letter + u"-max=", fieldNumber(r.parameterMax)});
    out.push_back({letter + u"-points=", fieldNumber(r.points)});
  }
  if (m_kind == PageKind::Implicit2D || m_kind == PageKind::Contour2D || m_kind == PageKind::Vector2D) {
    out.push_back({u"PlotPoints=", fieldNumber(r.plotPoints)});
  }
  out.push_back({u"T-start=", fieldNumber(r.tStart)});
  out.push_back({u"T-end=", fieldNumber(r.tEnd)});
  out.push_back({u"T-step=", fieldNumber(r.tStep)});
  return out;
}

bool GraphPage2D::setField(size_t index, WStringView text) {
  // The field list is rebuilt to map the index to its label, since the list's length depends on
  // the page kind.
  const std::vector<PageField> current = fields();
  if (index >= current.size()) return false;
  double v = 0;
  if (!parseConstant(text, v)) return false;
  GraphPageRecord r = m_record;
  const WString& label = current[index].label;
  // Exact labels are tested before the suffix tests, so "x-min=" is never taken as a parameter
  // field; e.g. "θ-min=" on a polar page sets parameterMin.
  if (label == u"x-min=") r.xMin = v;
  else if (label == u"x-max=") r.xMax = v;
  else if (label == u"y-min=") r.yMin = v;
  else if (label == u"y-max=") r.yMax = v;
  else if (label == u"T-start=") r.tStart = v;
  else if (label == u"T-end=") r.tEnd = v;
  else if (label == u"T-step=") r.tStep = v;
  else if (label.ends_with(u"-min=")) r.parameterMin = v;
  else if (label.ends_with(u"-max=")) r.parameterMax = v;
  else if (label.ends_with(u"-points=")) {
    // The point count must lie in 1..100000; a fraction is truncated.
    if (!(v >= 1 && v <= 100000)) return false;
    r.points = static_cast<int>(v);
  } else if (label == u"PlotPoints=") {
    if (!(v >= 2 && v <= 1000)) return false;
    r.plotPoints = static_cast<int>(v);
  }
  // Editing the window turns the automatic window off.
  if (index < 4) r.autoWindow = false;
  setRecord(r);
  return true;
}

}  // namespace vantrel

