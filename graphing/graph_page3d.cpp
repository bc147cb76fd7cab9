/*
 * Builds the items of a 3D page from an evaluated tree, or scatter data from lists of real
 * numbers, and keeps a settings record in step with the view and the items. The record holds the
 * window, time, style, colour mode, five colours, two parameter letters with their ranges and
 * point counts, and the camera. setWindow, setRecordValues and setField each build a changed copy,
 * check it, and apply it through setRecord; a rejected change leaves the page as it was. storeView
 * copies the window and the camera back from the view, so that recordValues saves what is on
 * screen.
 */
#include "graphing/graph_page3d.h"

#include "core/function_id.h"
#include "graphing/plot_item.h"
#include "output/number_format.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kPi = 3.141592653589793;
// Number of values recordValues produces; setRecordValues rejects fewer.
constexpr size_t kRecordSize = 29;
// Largest point count of one axis: (255 + 1)^2 grid points fit 16-bit indices.
constexpr int kMaxAxisPoints = 255;

// Field text of a value: 5 significant digits.
WString fieldNumber(double v) {
  if (v == 0) return u"0";
  const double magnitude = std::fabs(v);
  if (magnitude >= 1e6 || magnitude < 1e-4) return NumberFormat::scientificText(v, 4, false);
  // Example: 3.14159 has 1 digit before the point and so gets 4 decimals.
  const int before = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  return NumberFormat::fixedText(v, std::clamp(5 - before, 0, 16), false);
}

// A constant typed into a field ("2π", "-1e3", "10/3").
bool parseConstant(WStringView text, double& out) {
  // Compiles the text as an expression and evaluates it; `out` is meaningful only on true.
  PlotEvaluator evaluator;
  return evaluator.compile(text) && evaluator.evaluate(out);
}

// Whole counts 1..255 only: 48 passes, while 48.5 and 256 fail.
bool validPoints(double v) { return v >= 1 && v <= kMaxAxisPoints && v == std::floor(v); }

// A window range the view can map: increasing, with a finite span.
bool rangeUsable(double lo, double hi) { return hi > lo && std::isfinite(hi - lo); }

bool windowUsable(const Window3D& w) {
  // A window is usable only when all three of its axes are.
  return rangeUsable(w.xMin, w.xMax) && rangeUsable(w.yMin, w.yMax) && rangeUsable(w.zMin, w.zMax);
}

bool isRealList(const Expr* e, std::vector<double>& out) {
  // On an early false `out` is untouched; on a bad element it may already be partly filled.
  if (!e || !e->is(ExprKind::List) || e->count == 0) return false;
  out.clear();
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* v = e->child(i);
    // Complex entries are refused; only the real part is stored.
    if (!v->is(ExprKind::Number) || v->value.im != 0) return false;
    out.push_back(v->value.re);
  }
  return true;
}

}  // namespace

std::unique_ptr<GraphPage> makeGraphPage3D(int kind) {
  // Returns null for any kind that is not a 3D graph kind.
  if (!isGraph3DKind(kind)) return nullptr;
  return std::make_unique<GraphPage3D>(kind);
}

GraphPage3D::GraphPage3D(int pageKind) : m_kind(pageKind) {
  GraphPage3DRecord& r = m_record;
  switch (pageKind) {
    case PageKind::Parametric3D:
      m_title = u"Parametric 3D";
      // Parametric pages also set 48 points on both axes; the other kinds keep the record's
      // defaults.
      r.letters = {u'u', u'v'};
      r.aMin = 0, r.aMax = 2 * kPi, r.bMin = 0, r.bMax = kPi;
      r.aPoints = r.bPoints = 48;
      break;
    case PageKind::Spherical3D:
      m_title = u"Spherical 3D";
      r.letters = {kThetaChar, CharCode::Phi};
      r.aMin = 0, r.aMax = 2 * kPi, r.bMin = 0, r.bMax = kPi;
      break;
    case PageKind::Cylindrical3D:
      m_title = u"Cylindrical 3D";
      r.letters = {u'r', kThetaChar};
      r.aMin = 0, r.aMax = kPi, r.bMin = 0, r.bMax = 2 * kPi;
      break;
    case PageKind::Scatter3D:
      m_title = u"Scatter 3D";
      r.style = Style3D::Points;
      break;
    case PageKind::Combined3D:
      m_title = u"Combined 3D";
      // Combined pages leave the settings of their items alone (see afterItem).
      m_combined = true;
      break;
    default:
      m_kind = PageKind::Function3D;
      m_title = u"Function 3D";
      break;
  }
  applyRecordToView();
}

std::unique_ptr<PlotItem3D> GraphPage3D::newItem() const {
  switch (m_kind) {
    case PageKind::Parametric3D: return makePlotItem3D(Plot3DKind::Parametric);
    case PageKind::Spherical3D: return makePlotItem3D(Plot3DKind::Spherical);
    case PageKind::Cylindrical3D: return makePlotItem3D(Plot3DKind::Cylindrical);
    case PageKind::Scatter3D: return makePlotItem3D(Plot3DKind::Scatter);
    // Function3D and Combined3D both make plain function items.
    default: return makePlotItem3D(Plot3DKind::Function);
  }
}

void GraphPage3D::command(int n) {
  if (n == 4) {
    // Style cycles up to Points and wraps to Solid.
    m_record.style = m_record.style >= Style3D::Points ? Style3D::Solid : m_record.style + 1;
  } else if (n == 3) {
    // Colour mode cycles 1, 2, 4; any other value restarts at 1.
    m_record.colorMode = m_record.colorMode == 1 ? 2 : m_record.colorMode == 2 ? 4 : 1;
  } else {
    return;
  }
  applyRecordToItems();
}

void GraphPage3D::afterItem(int index) {
  if (index < 0 || static_cast<size_t>(index) >= m_view.items.size()) return;
  PlotItem3D& item = *m_view.items[index];
  if (m_combined) {
    item.valid = false;
    return;
  }
  const GraphPage3DRecord& r = m_record;
  item.colors = r.colors;
  item.colorMode = r.colorMode;
  if (m_kind == PageKind::Scatter3D) {
    // Points, or points joined in order.
    item.showPoints = true;
    // Scatter data is always drawn as points, joined in order only in the Lines style.
    item.showLines = r.style == Style3D::Lines;
    item.showSolid = false;
  } else {
    // Solid shows surface and lines, Lines shows lines alone, Points shows points alone.
    item.showSolid = r.style == Style3D::Solid;
    item.showLines = r.style != Style3D::Points;
    item.showPoints = r.style == Style3D::Points;
    item.variables = r.letters;
    item.aMin = r.aMin, item.aMax = r.aMax, item.bMin = r.bMin, item.bMax = r.bMax;
    item.setGrid(r.aPoints, r.bPoints);
  }
  item.valid = false;
}

bool GraphPage3D::addItem(const Expr* e) {
  if (e->is(ExprKind::List)) return addItemFromComponents(e);
  // A lone expression cannot fill a multi-component item.
  if (componentsPerItem() != 1) return false;
  std::unique_ptr<PlotItem3D> item = newItem();
  if (!item->setExpression(plotText(e))) return false;
  m_view.items.push_back(std::move(item));
  return true;
}

bool GraphPage3D::addItemFromComponents(const Expr* list) {
  const uint32_t n = list->count;
  std::unique_ptr<PlotItem3D> item = newItem();
  bool ok = false;
  // A parametric surface needs exactly three components.
  if (m_kind == PageKind::Parametric3D && n == 3) {
    ok = static_cast<ParametricItem3D&>(*item).setExpressions(plotText(list->child(0)), plotText(list->child(1)),
                                                              plotText(list->child(2)));
  } else if (n == 1 && componentsPerItem() == 1 && !list->child(0)->is(ExprKind::List)) {
    ok = item->setExpression(plotText(list->child(0)));
  }
  if (!ok) return false;
  m_view.items.push_back(std::move(item));
  return true;
}

bool GraphPage3D::addScatter(const Expr* e) {
  if (!e || !e->is(ExprKind::List)) return false;
  std::vector<double> columns[3];
  std::vector<double> row;
  // Three real lists are read as columns, so [[1,2,3],[4,5,6],[7,8,9]] means x=[1,2,3], y=[4,5,6],
  // z=[7,8,9], not three points.
  if (e->count == 3 && isRealList(e->child(0), columns[0]) && isRealList(e->child(1), columns[1]) &&
      isRealList(e->child(2), columns[2])) {
    // Three lists (or a 3 x n matrix): x, y and z.
  } else {
    // A list of points [x, y, z].
    for (auto& c : columns) c.clear();
    // The columns were cleared above because a failed column test may have partly filled them;
    // each row must have exactly three reals.
    for (uint32_t i = 0; i < e->count; ++i) {
      if (!isRealList(e->child(i), row) || row.size() != 3) return false;
      for (int k = 0; k < 3; ++k) columns[k].push_back(row[k]);
    }
  }
  auto item = std::make_unique<ScatterItem3D>();
  if (!item->setPoints(columns[0], columns[1], columns[2])) return false;
  m_view.items.push_back(std::move(item));
  return true;
}

bool GraphPage3D::plotExpression(const Expr* e, WString& error) {
  error.clear();
  clearItems();
  bool unwrapped = false;
  if (e && e->is(ExprKind::Call) && isPlotCall(e)) {
    if (e->count == 1) {
      e = e->child(0);
    } else if (e->count > 1) {
      bool allLists = true;
      for (uint32_t i = 0; i < e->count; ++i) allLists = allLists && e->child(i)->is(ExprKind::List);
      // Several lists: a scatter's x, y and z, or else the first list alone.
      if (allLists && m_kind != PageKind::Scatter3D) e = e->child(0);
      else unwrapped = true;
    } else {
      // A plot call without arguments plots nothing.
      e = nullptr;
    }
  }
  bool ok = e != nullptr;
  if (ok && m_kind == PageKind::Scatter3D) {
    ok = addScatter(e);
  } else if (ok && (e->is(ExprKind::List) || unwrapped)) {
    bool wholeIsOne = componentsPerItem() > 1 && e->is(ExprKind::List);
    // On a parametric page a list with no nested list is one item, e.g. [f, g, h].
    for (uint32_t i = 0; i < e->count && wholeIsOne; ++i) wholeIsOne = !e->child(i)->is(ExprKind::List);
    if (wholeIsOne) {
      ok = addItemFromComponents(e);
    } else {
      // Stops at the first element that does not compile.
      for (uint32_t i = 0; i < e->count && ok; ++i) ok = addItem(e->child(i));
    }
  } else if (ok) {
    ok = addItem(e);
  }
  if (!ok || m_view.items.empty()) {
    clearItems();
    // Like the other statistics pages, the scatter page refuses data of no
    // form it knows without a message: the entry keeps its plain result.
    if (m_kind != PageKind::Scatter3D) error = PlotMessage::Unable;
    return false;
  }
  // Styles are applied only after every item has been built.
  applyRecordToItems();
  m_view.time = m_record.tStart;
  return true;
}

bool GraphPage3D::setWindow(WChar letter, int axisIndex, const std::vector<double>& v) {
  // axisIndex picks the first or the second parameter; the list is a range with an optional point
  // count.
  if ((axisIndex != 0 && axisIndex != 1) || (v.size() != 2 && v.size() != 3)) return false;
  if (m_kind == PageKind::Scatter3D) return false;
  if (!std::isfinite(v[0]) || !std::isfinite(v[1])) return false;
  if (v.size() == 3 && !validPoints(v[2])) return false;
  // A copy is changed and applied only after every check, so a refused list leaves the record as
  // it was.
  GraphPage3DRecord r = m_record;
  r.letters[axisIndex] = letter;
  if (m_kind == PageKind::Function3D) {
    // The axis range is the window of that axis, which must not be empty.
    if (!rangeUsable(v[0], v[1])) return false;
    if (axisIndex == 0) r.window.xMin = v[0], r.window.xMax = v[1];
    else r.window.yMin = v[0], r.window.yMax = v[1];
  }
  // On other kinds the range is only checked for finite ends and may run in either direction.
  if (axisIndex == 0) {
    r.aMin = v[0], r.aMax = v[1];
    if (v.size() == 3) r.aPoints = static_cast<int>(v[2]);
  } else {
    r.bMin = v[0], r.bMax = v[1];
    if (v.size() == 3) r.bPoints = static_cast<int>(v[2]);
  }
  setRecord(r);
  return true;
}

void GraphPage3D::applyRecordToView() {
  const GraphPage3DRecord& r = m_record;
  m_view.setWindow(r.window);
  m_view.timeStep = r.tStep;
  // The record keeps the camera as doubles, and the view as floats.
  m_view.angleX = static_cast<float>(r.angleX);
  m_view.angleY = static_cast<float>(r.angleY);
  m_view.moveX = static_cast<float>(r.moveX);
  m_view.moveY = static_cast<float>(r.moveY);
  m_view.distance = static_cast<float>(r.distance);
}

void GraphPage3D::applyRecordToItems() {
  for (size_t i = 0; i < m_view.items.size(); ++i) afterItem(static_cast<int>(i));
}

void GraphPage3D::setRecord(const GraphPage3DRecord& record) {
  m_record = record;
  applyRecordToView();
  applyRecordToItems();
  // Restarts the animation at tStart.
  m_view.time = m_record.tStart;
}

void GraphPage3D::storeView() {
  // Time and style are not copied; they already live in the record.
  m_record.window = m_view.window();
  m_record.angleX = m_view.angleX;
  m_record.angleY = m_view.angleY;
  m_record.moveX = m_view.moveX;
  m_record.moveY = m_view.moveY;
  m_record.distance = m_view.distance;
}

std::vector<double> GraphPage3D::recordValues() const {
  const GraphPage3DRecord& r = m_record;
  const Window3D& w = r.window;
  // Order: window 0-5, time 6-8, style 9, colour mode 10, colours 11-15, letters 16-17, ranges
  // 18-21, point counts 22-23, camera 24-28.
  return {w.xMin, w.xMax, w.yMin, w.yMax, w.zMin, w.zMax, r.tStart, r.tEnd, r.tStep, double(r.style),
          double(r.colorMode), double(r.colors[0]), double(r.colors[1]), double(r.colors[2]), double(r.colors[3]),
          double(r.colors[4]), double(r.letters[0]), double(r.letters[1]), r.aMin, r.aMax, r.bMin, r.bMax,
          double(r.aPoints), double(r.bPoints), r.angleX, r.angleY, r.moveX, r.moveY, r.distance};
}

bool GraphPage3D::setRecordValues(const std::vector<double>& v) {
  if (v.size() < kRecordSize) return false;
  // Extra values past kRecordSize are ignored but must still be finite.
  for (double d : v) {
    if (!std::isfinite(d)) return false;
  }
  auto whole = [](double d, double lo, double hi) { return d >= lo && d <= hi && d == std::floor(d); };
  // Colour mode must be exactly 1, 2 or 4, letters must be nonzero 16-bit codes, and point counts
  // must be whole numbers in 1..255.
  if (!whole(v[9], 0, Style3D::Points) || !(v[10] == 1 || v[10] == 2 || v[10] == 4) || !whole(v[16], 1, 0xFFFF) ||
      !whole(v[17], 1, 0xFFFF) || !validPoints(v[22]) || !validPoints(v[23])) {
    return false;
  }
  for (int k = 11; k <= 15; ++k) {
    // Each colour must be a whole 24-bit value.
    if (!whole(v[size_t(k)], 0, 0xFFFFFF)) return false;
  }
  const Window3D w{v[0], v[1], v[2], v[3], v[4], v[5]};
  if (!windowUsable(w)) return false;
  GraphPage3DRecord r;
  r.window = w;
  r.tStart = v[6], r.tEnd = v[7], r.tStep = v[8];
  r.style = static_cast<int>(v[9]);
  r.colorMode = static_cast<int>(v[10]);
  for (int k = 0; k < 5; ++k) r.colors[size_t(k)] = static_cast<Colour>(v[size_t(11 + k)]);
  r.letters = {static_cast<WChar>(v[16]), static_cast<WChar>(v[17])};
  r.aMin = v[18], r.aMax = v[19], r.bMin = v[20], r.bMax = v[21];
  r.aPoints = static_cast<int>(v[22]);
  r.bPoints = static_cast<int>(v[23]);
  r.angleX = v[24], r.angleY = v[25], r.moveX = v[26], r.moveY = v[27], r.distance = v[28];
  setRecord(r);
  return true;
}

std::vector<PageField> GraphPage3D::fields() const {
  const GraphPage3DRecord& r = m_record;
  const Window3D& w = r.window;
  std::vector<PageField> out = {
      {u"x-min=", fieldNumber(w.xMin)}, {u"x-max=", fieldNumber(w.xMax)}, {u"y-min=", fieldNumber(w.yMin)},
      {u"y-max=", fieldNumber(w.yMax)}, {u"z-min=", fieldNumber(w.zMin)}, {u"z-max=", fieldNumber(w.zMax)},
  };
  if (m_kind == PageKind::Function3D) {
    out.push_back({u"PlotPoints=", fieldNumber(r.aPoints)});
  } else if (m_kind != PageKind::Scatter3D) {
    const WString a(1, r.letters[0]), b(1, r.letters[1]);
    out.push_back({a + u"-min=", fieldNumber(r.aMin)});
    out.push_back({a + u"-max=", fieldNumber(r.aMax)});
    out.push_back({a + u"-points=", fieldNumber(r.aPoints)});
    out.push_back({b + u"-min=", fieldNumber(r.bMin)});
    out.push_back({b + u"-max=", fieldNumber(r.bMax)});
    out.push_back({b + u"-points=", fieldNumber(r.bPoints)});
  }
  out.push_back({u"T-start=", fieldNumber(r.tStart)});
  out.push_back({u"T-end=", fieldNumber(r.tEnd)});
  out.push_back({u"T-step=", fieldNumber(r.tStep)});
  return out;
}

bool GraphPage3D::setField(size_t index, WStringView text) {
  const std::vector<PageField> current = fields();
  if (index >= current.size()) return false;
  double v = 0;
  if (!parseConstant(text, v)) return false;
  GraphPage3DRecord r = m_record;
  Window3D& w = r.window;
  // Indices 0-5 are the window fields, in the order fields() lists them.
  double* window[6] = {&w.xMin, &w.xMax, &w.yMin, &w.yMax, &w.zMin, &w.zMax};
  if (index < 6) {
    *window[index] = v;
    // An edit that leaves any axis empty or reversed is refused.
    if (!windowUsable(w)) return false;
    // On a function page the x and y ranges double as the sampling ranges.
    if (m_kind == PageKind::Function3D) r.aMin = w.xMin, r.aMax = w.xMax, r.bMin = w.yMin, r.bMax = w.yMax;
  } else {
    const WString& label = current[index].label;
    // The field belongs to the first parameter when its label starts with that letter followed by
    // '-'; otherwise it edits the second.
    const bool first = !label.empty() && label[0] == r.letters[0] && label.size() > 1 && label[1] == u'-';
    if (label == u"PlotPoints=") {
      if (!validPoints(v)) return false;
      // A function page has one PlotPoints field, which sets both grid axes.
      r.aPoints = r.bPoints = static_cast<int>(v);
    } else if (label == u"T-start=") {
      r.tStart = v;
    } else if (label == u"T-end=") {
      r.tEnd = v;
    } else if (label == u"T-step=") {
      r.tStep = v;
    } else if (label.ends_with(u"-points=")) {
      if (!validPoints(v)) return false;
      (first ? r.aPoints : r.bPoints) = static_cast<int>(v);
    } else if (label.ends_with(u"-min=")) {
      (first ? r.aMin : r.bMin) = v;
    } else if (label.ends_with(u"-max=")) {
      (first ? r.aMax : r.bMax) = v;
    }
  }
  // Time fields are applied without range checks.
  setRecord(r);
  return true;
}

}  // namespace vantrel
