#include "graphing/graph_analysis.h"

#include "graphing/graph_view.h"
#include "graphing/scoped_angle_mode.h"
#include "output/number_format.h"
#include "ui/platform/font.h"
#include "ui/platform/frame_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace vantrel {

namespace {

constexpr Colour kHighlight = 0x00F000;
// The walks stop once their step falls below this.
constexpr double kWalkStop = 1e-8;
// A touching zero or intersection must come this close (relative to the
// size of the values, at least 1) to count.
constexpr double kTouchTolerance = 1e-9;
constexpr double kInvPhi = 0.6180339887498949;

using Function = std::function<bool(double, double&)>;

bool present(const PixelPoint& p) { return p.y != kNoPixel; }

// Whether the segment between samples i - 1 and i is a discontinuity.
bool brokenBefore(const PlotItem& item, int i) {
  const auto* function = dynamic_cast<const FunctionItem*>(&item);
  return function && function->brokenAfter(i - 1);
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Bisection of a bracket [a, b] with f(a), f(b) of opposite signs down to
// neighbouring doubles; the end with the smaller |f|.
double bisect(const Function& f, double a, double fa, double b, double fb, int& count) {
  while (++count <= kRefineLimit) {
    const double m = a + (b - a) / 2;
    if (m == a || m == b) break;
    double fm = 0;
    if (!f(m, fm)) break;
    if (fm == 0) return m;
    if (sign(fm) == sign(fa)) {
      a = m;
      fa = fm;
    } else {
      b = m;
      fb = fm;
    }
  }
  return std::fabs(fa) <= std::fabs(fb) ? a : b;
}

// Near a smooth extremum the values are flat to rounding over about 1e-8
// of x, so comparing them cannot place it better. Its derivative still
// changes sign there: a fourth-order central difference with a step of a
// hundredth of a pixel is bisected across the extremum when it brackets
// one, and the point is taken when its value is no worse (to rounding).
// Kinks (abs) bisect to the kink; flat bottoms and curves that end at the
// extremum have no bracket and keep the walk's point.
void polishExtremum(const Function& g, double h, double& x, double& gx) {
  const double delta = 0.01 * h;
  const Function derivative = [&](double t, double& out) {
    double a = 0, b = 0, c = 0, d = 0;
    if (!g(t - 2 * delta, a) || !g(t - delta, b) || !g(t + delta, c) || !g(t + 2 * delta, d)) return false;
    out = (8 * (c - b) - (d - a)) / (12 * delta);
    return std::isfinite(out);
  };
  const double w = std::max(1e-3 * h, 4 * std::fabs(x) * 1e-16);
  double dl = 0, dr = 0;
  if (!derivative(x - w, dl) || !derivative(x + w, dr) || !(dl < 0 && dr > 0)) return;
  int count = 0;
  const double xp = bisect(derivative, x - w, dl, x + w, dr, count);
  double gp = 0;
  if (!g(xp, gp) || !std::isfinite(gp)) return;
  if (gp <= gx + 4 * 2.220446049250313e-16 * std::fabs(gx)) {
    x = xp;
    gx = gp;
  }
}

// The smallest value of g near x0: a pattern walk with a step of a tenth of
// a pixel (reversing and shrinking tenfold when neither side improves), then
// a golden-section search of the last bracket. Points where g fails count as
// worse, so a curve that ends at its extremum converges to its end.
bool walkToMinimum(const Function& g, double x0, double h, double& x, double& gx) {
  x = x0;
  if (!g(x, gx)) return false;
  auto value = [&](double t) {
    double v = 0;
    return g(t, v) && std::isfinite(v) ? v : INFINITY;
  };
  double v = 0.1 * h;
  int dir = -1;
  int failures = 0;
  int count = 0;
  while (v >= kWalkStop && v > std::fabs(x) * 1e-16) {
    if (++count > kRefineLimit) return false;
    const double xn = x + dir * v;
    const double gn = value(xn);
    if (gn < gx) {
      x = xn;
      gx = gn;
      failures = 0;
    } else {
      dir = -dir;
      if (++failures == 2) {
        v *= 0.1;
        failures = 0;
      }
    }
  }
  // Golden section on the last bracket, keeping the best point seen.
  double a = x - 10 * v;
  double b = x + 10 * v;
  double c = b - (b - a) * kInvPhi;
  double d = a + (b - a) * kInvPhi;
  double gc = value(c);
  double gd = value(d);
  while (++count <= kRefineLimit) {
    if (!(a < c && c < d && d < b)) break;
    if (gc < gx) {
      x = c;
      gx = gc;
    }
    if (gd < gx) {
      x = d;
      gx = gd;
    }
    if (gc <= gd) {
      b = d;
      d = c;
      gd = gc;
      c = b - (b - a) * kInvPhi;
      gc = value(c);
    } else {
      a = c;
      c = d;
      gc = gd;
      d = a + (b - a) * kInvPhi;
      gd = value(d);
    }
  }
  if (!std::isfinite(gx)) return false;
  polishExtremum(g, h, x, gx);
  return true;
}

bool refineExtremum(const Function& f, double x0, double h, bool maximum, double& x, double& y) {
  const Function g = [&](double t, double& out) {
    if (!f(t, out)) return false;
    if (maximum) out = -out;
    return true;
  };
  double gx = 0;
  if (!walkToMinimum(g, x0, h, x, gx)) return false;
  return f(x, y) && std::isfinite(y);
}

// A zero of f near x0: walk towards decreasing |f| in steps of a tenth of a
// pixel; a sign change is bisected to full precision; when |f| stops
// decreasing without a sign change the curve only touches the axis, and the
// extremum there counts when f reaches `tolerance(x)`.
bool refineRoot(const Function& f, double x0, double h, double& x, double& fx,
                const std::function<double(double)>& tolerance) {
  double f0 = 0;
  if (!f(x0, f0) || !std::isfinite(f0)) return false;
  if (f0 == 0) {
    x = x0;
    fx = 0;
    return true;
  }
  double fr = 0;
  int dir = f(x0 + h, fr) && std::fabs(fr) < std::fabs(f0) ? 1 : -1;
  const double v = 0.1 * h;
  x = x0;
  fx = f0;
  bool reversed = false;
  bool moved = false;
  int count = 0;
  while (++count <= kRefineLimit) {
    const double xn = x + dir * v;
    double fn = 0;
    if (!f(xn, fn) || !std::isfinite(fn)) return false;
    if (fn == 0) {
      x = xn;
      fx = 0;
      return true;
    }
    if (sign(fn) != sign(fx)) {
      x = bisect(f, x, fx, xn, fn, count);
      return f(x, fx) && std::isfinite(fx) && std::fabs(fx) <= std::fabs(f0);
    }
    if (std::fabs(fn) < std::fabs(fx)) {
      x = xn;
      fx = fn;
      moved = true;
      continue;
    }
    if (!moved && !reversed) {
      dir = -dir;
      reversed = true;
      continue;
    }
    // Touching: the extremum of f on the side away from the axis.
    double y = 0;
    if (!refineExtremum(f, x, h, fx < 0, x, y)) return false;
    fx = y;
    return std::fabs(y) <= tolerance(x);
  }
  return false;
}

Function itemFunction(PlotItem& item, double time) {
  return [&item, time](double t, double& out) { return item.evaluateAt(t, time, out); };
}

bool functionItem(const PlotItem& item) { return item.kind() == PlotKind::Function; }

void findTurns(const PlotItem& item, std::vector<PixelPoint>& out, bool minima) {
  if (!functionItem(item)) return;
  const std::vector<PixelPoint>& p = item.pixels();
  const int count = std::min(item.count(), static_cast<int>(p.size()));
  // For minima the curve counts as rising at the start (no turn yet), for
  // maxima as falling; a missing point or a break starts afresh.
  bool turning = false;
  int flat = 0;
  for (int i = 1; i < count; ++i) {
    if (!present(p[i - 1]) || !present(p[i]) || brokenBefore(item, i)) {
      turning = false;
      flat = 0;
      continue;
    }
    // Rows grow downwards: d > 0 means the function decreases.
    const int d = p[i].y - p[i - 1].y;
    const int towardsTurn = minima ? d : -d;
    if (towardsTurn > 0) {
      turning = true;
      flat = 0;
    } else if (towardsTurn < 0) {
      if (turning) out.push_back(p[i - flat / 2]);
      turning = false;
      flat = 0;
    } else {
      ++flat;
    }
  }
}

// Drops the candidates outside the canvas.
void keepVisible(std::vector<PixelPoint>& points, const PlotMapping& mapping) {
  const int width = mapping.width();
  const int height = mapping.height();
  points.erase(std::remove_if(points.begin(), points.end(),
                              [&](const PixelPoint& p) { return p.x < 0 || p.x > width || p.y < 0 || p.y >= height; }),
               points.end());
}

// Every candidate of one kind, flattened in group order.
struct FlatCandidate {
  const CandidateGroup* group;
  PixelPoint point;
};

std::vector<FlatCandidate> flatten(const std::vector<CandidateGroup>& groups, AnalysisKind kind) {
  std::vector<FlatCandidate> out;
  for (const CandidateGroup& g : groups) {
    if (g.kind != kind) continue;
    for (const PixelPoint& p : g.points) out.push_back({&g, p});
  }
  return out;
}

}  // namespace

void findMinima(const PlotItem& item, std::vector<PixelPoint>& out) { findTurns(item, out, true); }

void findMaxima(const PlotItem& item, std::vector<PixelPoint>& out) { findTurns(item, out, false); }

void findZeros(const PlotItem& item, std::vector<PixelPoint>& out, int axisRow) {
  if (!functionItem(item)) return;
  const std::vector<PixelPoint>& p = item.pixels();
  const int count = std::min(item.count(), static_cast<int>(p.size()));
  constexpr int kSkip = 6;
  for (int i = 1; i < count; ++i) {
    if (!present(p[i - 1]) || !present(p[i]) || brokenBefore(item, i)) continue;
    if (p[i].y == axisRow) {
      // A run along the axis row gives one candidate in its middle; the scan
      // goes on past the run.
      const int first = p[i - 1].y == axisRow && i == 1 ? 0 : i;
      int end = i;
      while (end < count && p[end].y == axisRow) ++end;
      const int middle = first + (end - first) / 2;
      out.push_back({p[middle].x, axisRow});
      i = std::max(end, middle + kSkip);
    } else if ((p[i - 1].y < axisRow && axisRow < p[i].y) || (p[i].y < axisRow && axisRow < p[i - 1].y)) {
      out.push_back({p[i].x, axisRow});
      i += kSkip;
    }
  }
}

void findIntersections(const PlotItem& a, const PlotItem& b, std::vector<PixelPoint>& out, int leftColumn,
                       int rightColumn) {
  if (!functionItem(a) || !functionItem(b)) return;
  const std::vector<PixelPoint>& pa = a.pixels();
  const std::vector<PixelPoint>& pb = b.pixels();
  const int count = std::min({a.count(), b.count(), static_cast<int>(pa.size()), static_cast<int>(pb.size())});
  const int width = count - 1;
  const int skip = std::max(0, (width - 5) / 32);
  rightColumn = std::min(rightColumn, count - 1);
  for (int c = std::max(leftColumn, 1); c <= rightColumn; ++c) {
    if (!present(pa[c]) || !present(pb[c])) continue;
    const long long diff = static_cast<long long>(pa[c].y) - pb[c].y;
    bool candidate = std::llabs(diff) <= 1;
    if (!candidate && present(pa[c - 1]) && present(pb[c - 1]) && !brokenBefore(a, c) && !brokenBefore(b, c)) {
      const long long before = static_cast<long long>(pa[c - 1].y) - pb[c - 1].y;
      candidate = (before < 0 && diff > 0) || (before > 0 && diff < 0);
    }
    if (!candidate) continue;
    out.push_back({pa[c].x, pa[c].y});
    c += skip;
  }
}

bool refineMinimum(PlotItem& item, double x0, double pixelWidth, double& x, double& y, double time) {
  return refineExtremum(itemFunction(item, time), x0, pixelWidth, false, x, y);
}

bool refineMaximum(PlotItem& item, double x0, double pixelWidth, double& x, double& y, double time) {
  return refineExtremum(itemFunction(item, time), x0, pixelWidth, true, x, y);
}

bool refineZero(PlotItem& item, double x0, double pixelWidth, double& x, double& y, double time) {
  double fx = 0;
  if (!refineRoot(itemFunction(item, time), x0, pixelWidth, x, fx, [](double) { return kTouchTolerance; }))
    return false;
  y = 0;
  return true;
}

bool refineIntersection(PlotItem& a, PlotItem& b, double x0, double pixelWidth, double& x, double& y,
                        double time) {
  const Function fa = itemFunction(a, time);
  const Function fb = itemFunction(b, time);
  const Function d = [&](double t, double& out) {
    double ya = 0, yb = 0;
    if (!fa(t, ya) || !fb(t, yb)) return false;
    out = ya - yb;
    return true;
  };
  const auto tolerance = [&](double t) {
    double ya = 0;
    return kTouchTolerance * std::max(1.0, fa(t, ya) ? std::fabs(ya) : 1.0);
  };
  double dx = 0;
  if (!refineRoot(d, x0, pixelWidth, x, dx, tolerance)) return false;
  return fa(x, y) && std::isfinite(y);
}

WString significantText(double value, int digits) {
  if (!std::isfinite(value)) return u"undefined";
  if (std::fabs(value) < 1e-9) return u"0";
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e6 || magnitude < 1e-4) return NumberFormat::scientificText(value, digits - 1, false);
  const int before = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int decimals = std::clamp(digits - before, 0, 16);
  // Without decimals the formatter truncates: round first.
  return NumberFormat::fixedText(decimals == 0 ? std::round(value) : value, decimals, false);
}

int markerRadius(int canvasWidth) { return canvasWidth >= 704 ? 10 : canvasWidth / 64; }

bool GraphAnalysis::enabled(AnalysisKind kind) const {
  switch (kind) {
    case AnalysisKind::Minimum: return minima;
    case AnalysisKind::Maximum: return maxima;
    case AnalysisKind::Zero: return zeros;
    case AnalysisKind::Intersection: return intersections;
    case AnalysisKind::None: break;
  }
  return false;
}

void GraphAnalysis::setEnabled(AnalysisKind kind, bool on) {
  switch (kind) {
    case AnalysisKind::Minimum: minima = on; break;
    case AnalysisKind::Maximum: maxima = on; break;
    case AnalysisKind::Zero: zeros = on; break;
    case AnalysisKind::Intersection: intersections = on; break;
    case AnalysisKind::None: return;
  }
  if (!on && m_selection.kind == kind) clearSelection();
}

std::vector<CandidateGroup> GraphAnalysis::candidates(const GraphView& view) const {
  std::vector<CandidateGroup> groups;
  if (!view.showMarkers) return groups;
  const PlotMapping& mapping = view.mapping();
  const int n = static_cast<int>(view.items.size());
  for (int i = 0; i < n; ++i) {
    const PlotItem& item = *view.items[size_t(i)];
    if (!functionItem(item)) continue;
    for (AnalysisKind kind : {AnalysisKind::Minimum, AnalysisKind::Maximum, AnalysisKind::Zero}) {
      if (!enabled(kind)) continue;
      CandidateGroup g{kind, i, -1, {}};
      if (kind == AnalysisKind::Minimum) findMinima(item, g.points);
      if (kind == AnalysisKind::Maximum) findMaxima(item, g.points);
      if (kind == AnalysisKind::Zero) findZeros(item, g.points, mapping.originY);
      keepVisible(g.points, mapping);
      groups.push_back(std::move(g));
    }
  }
  if (intersections) {
    const int width = mapping.width();
    for (int i = 0; i < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        CandidateGroup g{AnalysisKind::Intersection, i, j, {}};
        findIntersections(*view.items[size_t(i)], *view.items[size_t(j)], g.points, 5, width - 6);
        keepVisible(g.points, mapping);
        groups.push_back(std::move(g));
      }
    }
  }
  return groups;
}

void GraphAnalysis::paint(const GraphView& view, FrameBuffer& frame, Font* font) const {
  if (!view.showMarkers || !anyEnabled()) return;
  const PlotMapping& mapping = view.mapping();
  const Rect& canvas = mapping.canvas;
  const int radius = markerRadius(mapping.width());
  for (const CandidateGroup& g : candidates(view)) {
    for (const PixelPoint& p : g.points) frame.fillCircle(canvas.left + p.x, canvas.top + p.y, radius, view.axisColor);
  }
  if (!hasSelection() || !font) return;
  // The label beside the refined point, kept inside the canvas.
  const std::vector<WString> lines = labelLines();
  const int lineHeight = font->height();
  int textWidth = 0;
  for (const WString& line : lines) textWidth = std::max(textWidth, font->textWidth(line));
  const int pad = 3;
  const int boxWidth = textWidth + 2 * pad;
  const int boxHeight = static_cast<int>(lines.size()) * lineHeight + 2 * pad;
  const int half = radius + 2;
  const int px = canvas.left + mapping.column(m_selection.x);
  const int py = canvas.top + mapping.row(m_selection.y);
  int left = px + half;
  if (left + boxWidth > canvas.right) left = px - half - boxWidth;
  left = std::clamp(left, canvas.left, std::max(canvas.left, canvas.right - boxWidth));
  const int top = std::clamp(py - boxHeight / 2, canvas.top, std::max(canvas.top, canvas.bottom - boxHeight));
  frame.fillRect(left, top, boxWidth, boxHeight, kHighlight);
  frame.frameRect(left, top, boxWidth, boxHeight, view.axisColor);
  for (size_t i = 0; i < lines.size(); ++i) {
    frame.drawText(*font, left + pad, top + pad + static_cast<int>(i) * lineHeight, lines[i], view.textColor);
  }
}

bool GraphAnalysis::selectCandidate(GraphView& view, AnalysisKind kind, int index) {
  const std::vector<CandidateGroup> groups = candidates(view);
  const std::vector<FlatCandidate> flat = flatten(groups, kind);
  if (index < 0 || index >= static_cast<int>(flat.size())) return false;
  const FlatCandidate& c = flat[size_t(index)];
  const PlotMapping& mapping = view.mapping();
  const double pixelWidth = (view.xMax - view.xMin) / std::max(1, mapping.width());
  const double x0 = view.screenToX(mapping.canvas.left + c.point.x);
  ScopedAngleMode radians(view.alwaysRadians);
  PlotItem& item = *view.items[size_t(c.group->item)];
  double x = 0, y = 0;
  bool ok = false;
  switch (kind) {
    case AnalysisKind::Minimum: ok = refineMinimum(item, x0, pixelWidth, x, y, view.time); break;
    case AnalysisKind::Maximum: ok = refineMaximum(item, x0, pixelWidth, x, y, view.time); break;
    case AnalysisKind::Zero: ok = refineZero(item, x0, pixelWidth, x, y, view.time); break;
    case AnalysisKind::Intersection:
      ok = refineIntersection(item, *view.items[size_t(c.group->other)], x0, pixelWidth, x, y, view.time);
      break;
    case AnalysisKind::None: break;
  }
  if (!ok) return false;
  m_selection = {kind, c.group->item, c.group->other, index, x, y};
  return true;
}

bool GraphAnalysis::tap(GraphView& view, int x, int y) {
  if (!view.showMarkers || !anyEnabled()) return false;
  view.update();
  const PlotMapping& mapping = view.mapping();
  const int cx = x - mapping.canvas.left;
  const int cy = y - mapping.canvas.top;
  const std::vector<CandidateGroup> groups = candidates(view);
  std::vector<int> counters(5, 0);
  for (const CandidateGroup& g : groups) {
    int& index = counters[size_t(g.kind)];
    for (const PixelPoint& p : g.points) {
      if (std::abs(p.x - cx) <= 10 && std::abs(p.y - cy) <= 10) {
        // A hit is consumed even when its refinement fails.
        if (!selectCandidate(view, g.kind, index)) clearSelection();
        return true;
      }
      ++index;
    }
  }
  return false;
}

bool GraphAnalysis::selectFirst(GraphView& view, AnalysisKind kind) {
  view.update();
  const size_t count = flatten(candidates(view), kind).size();
  for (size_t i = 0; i < count; ++i) {
    if (selectCandidate(view, kind, static_cast<int>(i))) return true;
  }
  return false;
}

bool GraphAnalysis::arrowKey(GraphView& view, ArrowKey key) {
  if (!hasSelection() || !anyEnabled()) return false;
  view.update();
  const std::vector<CandidateGroup> groups = candidates(view);
  if (key == ArrowKey::Left || key == ArrowKey::Right) {
    const int count = static_cast<int>(flatten(groups, m_selection.kind).size());
    if (count == 0) return true;
    const int step = key == ArrowKey::Right ? 1 : -1;
    int index = std::clamp(m_selection.index, -1, count);
    // The next candidate that refines, wrapping around.
    for (int tries = 0; tries < count; ++tries) {
      index += step;
      if (index >= count) index = 0;
      if (index < 0) index = count - 1;
      if (selectCandidate(view, m_selection.kind, index)) return true;
    }
    return true;
  }
  // Up and down: the next enabled kind (cyclically) that has a candidate,
  // starting with the one nearest the present selection.
  const PlotMapping& mapping = view.mapping();
  const int column = mapping.column(m_selection.x);
  int kind = static_cast<int>(m_selection.kind);
  for (int tries = 0; tries < 3; ++tries) {
    kind = key == ArrowKey::Down ? kind % 4 + 1 : (kind + 2) % 4 + 1;
    const AnalysisKind next = static_cast<AnalysisKind>(kind);
    if (!enabled(next)) continue;
    const std::vector<FlatCandidate> flat = flatten(groups, next);
    if (flat.empty()) continue;
    std::vector<int> order(flat.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return std::abs(flat[size_t(a)].point.x - column) < std::abs(flat[size_t(b)].point.x - column);
    });
    for (int i : order) {
      if (selectCandidate(view, next, i)) return true;
    }
  }
  return true;
}

std::vector<WString> GraphAnalysis::labelLines() const {
  if (!hasSelection()) return {};
  return {u"x=" + significantText(m_selection.x, 5), u"y=" + significantText(m_selection.y, 5)};
}

WString GraphAnalysis::copyText() const {
  if (!hasSelection()) return {};
  if (m_selection.kind == AnalysisKind::Zero) return significantText(m_selection.x, 14);
  return u"[" + significantText(m_selection.x, 14) + u"," + significantText(m_selection.y, 14) + u"]";
}

}  // namespace vantrel
