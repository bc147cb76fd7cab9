/*
 * Maps a 2D plot window (xMin..xMax, yMin..yMax) onto a pixel canvas, keeps its items sampled, and
 * turns pointer, wheel and arrow input into new windows. update() repairs an unusable window
 * first. It then samples again only those items whose inputs changed, compared against a cache of
 * the last size, window, time and item count. It can fit the window to the items, and it finally
 * computes the mapping and maps every item. paint() calls update(), then draws the background,
 * grid, items, ticks, analysis, trace and the focus circle inside the canvas clip, and steps time
 * for animated items. The input methods change the window through tryWindow(), which leaves it
 * unchanged when the new ranges are unusable.
 */
#include "graphing/graph_view.h"

#include "graphing/scoped_angle_mode.h"
#include "output/number_format.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kLargestBound = 1e300;
// Ticks and grid lines drawn per axis at most.
constexpr int kMaxGridLines = 101;
constexpr int kMaxTicks = 102;

// Limits to ±2^24 so the conversion to int cannot overflow. NaN gives the negative limit, because
// !(NaN > -limit) is true.
int clampPixel(double v) {
  constexpr double kLimit = 1 << 24;
  if (!(v > -kLimit)) return -static_cast<int>(kLimit);
  if (v > kLimit) return static_cast<int>(kLimit);
  return static_cast<int>(v);
}

// Compares values exactly: any change to any bound counts as a new window.
bool sameWindow(const PlotWindow& a, const PlotWindow& b) {
  return a.xMin == b.xMin && a.xMax == b.xMax && a.yMin == b.yMin && a.yMax == b.yMax;
}

// Whether one axis range can be resolved: finite, increasing, within the
// largest bound, and wide enough that neighbouring pixels get distinct
// doubles.
bool usableRange(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return false;
  if (std::fabs(lo) > kLargestBound || std::fabs(hi) > kLargestBound) return false;
  const double span = hi - lo;
  if (!std::isfinite(span)) return false;
  const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
  // Example: lo 1e6 with hi 1e6+1e-7 has a span of 1e-7, which is below 1e6*1e-12 = 1e-6, so the
  // range is rejected.
  return span >= 1e-280 && span >= magnitude * 1e-12;
}

}  // namespace

// Spacing is the smallest power of two at or above a twentieth of the span, so a window has at
// most about 20 intervals. A span of 10 gives 0.5, and a span of 30 gives 1.5, which rounds up to
// 2. A span within 1e-4 of 20 is pinned to spacing 1.
TickGrid tickGrid(double min, double max) {
  const double span = max - min;
  TickGrid grid;
  if (span > 19.9999 && span < 20.0001) {
    grid.spacing = 1;
  } else {
    grid.spacing = std::exp2(std::ceil(std::log2(span * 0.05)));
  }
  // Covers a zero, negative or non-finite span, where the logarithm yields no usable spacing.
  if (!(grid.spacing > 0) || !std::isfinite(grid.spacing)) grid.spacing = span > 0 ? span : 1;
  // fmod keeps the sign of min, so first is min rounded toward zero to a multiple of spacing. Min
  // -5 with spacing 2 gives -4; min 3 gives 2, which lies left of the window.
  grid.first = min - std::fmod(min, grid.spacing);
  return grid;
}

bool usableWindow(double xMin, double xMax, double yMin, double yMax) {
  return usableRange(xMin, xMax) && usableRange(yMin, yMax);
}

// Accepts any finite bounds, even reversed or empty ranges; the next update() repairs those
// through repairWindow().
bool GraphView::setWindow(double x0, double x1, double y0, double y1) {
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
  xMin = x0;
  xMax = x1;
  yMin = y0;
  yMax = y1;
  return true;
}

// The y range is centred on zero and scaled to the canvas's pixel aspect: x -10..10 on a 200×100
// canvas gives half = 20*100/200/2 = 5, so y runs -5..5.
void GraphView::setWindowKeepingAspect(double x0, double x1) {
  const int width = std::max(1, m_canvas.right - m_canvas.left);
  const int height = std::max(1, m_canvas.bottom - m_canvas.top);
  const double half = (x1 - x0) * height / width / 2;
  xMin = x0;
  xMax = x1;
  yMin = -half;
  yMax = half;
}

// Returns whether the window changed; unusable ranges leave the current window in place.
bool GraphView::tryWindow(double x0, double x1, double y0, double y1) {
  if (!usableWindow(x0, x1, y0, y1)) return false;
  xMin = x0;
  xMax = x1;
  yMin = y0;
  yMax = y1;
  return true;
}

void GraphView::repairWindow() {
  if (!usableWindow(xMin, xMax, yMin, yMax)) setWindowKeepingAspect(-10, 10);
}

void GraphView::invalidateItems() {
  for (auto& item : items) item->valid = false;
}

bool GraphView::usesTime() const {
  return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->usesTime(); });
}

// The scales are pixels per unit. originX is the column of x = 0 and originY the row of y = 0,
// with rows counted downward. Example: x -5..5 over 200 columns gives scaleX 20 and originX 100; y
// -5..5 over 100 rows gives originY = 100 + (-5)*100/10 = 50.
void GraphView::computeMapping() {
  const int width = m_canvas.right - m_canvas.left;
  const int height = m_canvas.bottom - m_canvas.top;
  m_mapping.canvas = m_canvas;
  m_mapping.scaleX = width / (xMax - xMin);
  m_mapping.scaleY = height / (yMax - yMin);
  m_mapping.originX = clampPixel(-xMin * width / (xMax - xMin));
  m_mapping.originY = clampPixel(height + yMin * height / (yMax - yMin));
  tickX = tickGrid(xMin, xMax);
  tickY = tickGrid(yMin, yMax);
}

// The union of the items' extents with a margin of 10 % on each side; a
// function keeps the x range; with a parametric or polar item the box is
// made square.
void GraphView::fitWindow() {
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  bool any = false;
  bool square = false;
  for (const auto& item : items) {
    // a and b start at the current x range, and c and d at 0, before bounds() fills them in; items
    // that report no bounds are skipped.
    double a = xMin, b = xMax, c = 0, d = 0;
    if (!item->bounds(a, b, c, d, 0.1)) continue;
    any = true;
    x0 = std::min(x0, a);
    x1 = std::max(x1, b);
    y0 = std::min(y0, c);
    y1 = std::max(y1, d);
    square = square || item->kind() == PlotKind::Parametric || item->kind() == PlotKind::Polar;
  }
  if (!any) return;
  // The shorter side is widened about its centre to match the longer one: a width of 4 and a
  // height of 2 make y span 4 around its old centre.
  if (square) {
    const double w = x1 - x0, h = y1 - y0;
    if (w > h) {
      const double centre = (y0 + y1) / 2;
      y0 = centre - w / 2;
      y1 = centre + w / 2;
    } else {
      const double centre = (x0 + x1) / 2;
      x0 = centre - h / 2;
      x1 = centre + h / 2;
    }
  }
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  xMin = x0;
  xMax = x1;
  yMin = y0;
  yMax = y1;
}

void GraphView::update(bool resampleAll) {
  const int width = m_canvas.right - m_canvas.left;
  const int height = m_canvas.bottom - m_canvas.top;
  // An empty canvas skips sampling and mapping, and leaves the cache as it was.
  if (width < 1 || height < 1) return;
  repairWindow();
  const PlotWindow current = window();
  const bool sizeChanged = width != m_cache.width || height != m_cache.height;
  const bool windowChanged = !sameWindow(current, m_cache.window);
  const bool timeChanged = time != m_cache.time;
  const bool countChanged = items.size() != m_cache.itemCount;
  bool sampled = false;
  {
    ScopedAngleMode radians(alwaysRadians);
    for (auto& item : items) {
      // An item is sampled again when a full resample is asked for, the item count or canvas size
      // changed, it was invalidated, it uses time and the time moved, or it depends on the window
      // and the window moved.
      const bool need = resampleAll || countChanged || sizeChanged || !item->valid ||
                        (item->usesTime() && timeChanged) || (windowChanged && !item->windowIndependent());
      if (!need) continue;
      if (!item->allocate(width, height)) continue;
      item->sample(current, time);
      sampled = true;
    }
    // Fitting runs only after some item was sampled in this call.
    if (autoWindow && sampled) {
      fitWindow();
      if (xMax <= xMin) {
        xMin = -5;
        xMax = 5;
      }
      // A flat curve (a constant) is centred on its value before an empty
      // y range falls back to -5 .. 5.
      if (std::fabs(yMax - yMin) < 1e-12) {
        // Example: the constant 3 gives y 3..3 with x -5..5, so the half width is 5 and y becomes
        // -2..8.
        const double centre = (yMin + yMax) / 2;
        const double half = (xMax - xMin) / 2;
        yMin = centre - half;
        yMax = centre + half;
      }
      if (yMax <= yMin) {
        yMin = -5;
        yMax = 5;
      }
      // A fitted window that cannot be resolved is dropped for the window this update started
      // with.
      if (!usableWindow(xMin, xMax, yMin, yMax)) setWindow(current.xMin, current.xMax, current.yMin, current.yMax);
      // Grids depend on the y range too: sample them again in the fitted window.
      if (!sameWindow(window(), current)) {
        for (auto& item : items) {
          if (!item->windowIndependent()) item->sample(window(), time);
        }
      }
    }
  }
  computeMapping();
  for (auto& item : items) item->map(m_mapping);
  // Records what this update used, so the next call can detect changes.
  m_cache = {items.size(), width, height, window(), time};
}

double GraphView::screenToX(int column) const {
  const int width = std::max(1, m_canvas.right - m_canvas.left);
  return xMin + (column - m_canvas.left) * (xMax - xMin) / width;
}

double GraphView::screenToY(int row) const {
  const int height = std::max(1, m_canvas.bottom - m_canvas.top);
  return yMax - (row - m_canvas.top) * (yMax - yMin) / height;
}

// Lines start at the first tick and step by the spacing until they leave the canvas, up to 102 per
// axis. Lines on the edge rows or columns (0) are skipped. Rows decrease as values grow, so the
// horizontal loop stops once a row is above the top.
void GraphView::paintGrid(FrameBuffer& frame) {
  const int width = m_canvas.right - m_canvas.left;
  const int height = m_canvas.bottom - m_canvas.top;
  for (int k = 0; k <= kMaxGridLines; ++k) {
    const int column = m_mapping.column(tickX.first + k * tickX.spacing);
    if (column >= width) break;
    if (column > 0) frame.verticalLine(m_canvas.left + column, m_canvas.top, m_canvas.bottom - 1, gridColor);
  }
  for (int k = 0; k <= kMaxGridLines; ++k) {
    const int row = m_mapping.row(tickY.first + k * tickY.spacing);
    if (row < 0) break;
    if (row < height && row > 0) frame.horizontalLine(m_canvas.left, m_canvas.right - 1, m_canvas.top + row, gridColor);
  }
  if (m_mapping.originY >= 0 && m_mapping.originY < height) {
    frame.horizontalLine(m_canvas.left, m_canvas.right - 1, m_canvas.top + m_mapping.originY, axisColor);
  }
  if (m_mapping.originX >= 0 && m_mapping.originX < width) {
    frame.verticalLine(m_canvas.left + m_mapping.originX, m_canvas.top, m_canvas.bottom - 1, axisColor);
  }
}

// Three significant digits; values that are zero up to rounding of the
// accumulated tick positions show as 0.
WString GraphView::tickLabel(double value, double spacing) const {
  // Example: 2.5 has one digit before the point, so it gets 2 decimals. 0.125 has floor(log10) =
  // -1, so it gets 3 decimals. A residue of 1e-17 with spacing 0.5 shows as 0.
  if (std::fabs(value) < spacing * 1e-6) value = 0;
  const double magnitude = std::fabs(value);
  if (magnitude != 0 && (magnitude >= 1e6 || magnitude < 1e-3)) {
    return NumberFormat::scientificText(value, 2, false);
  }
  const int digitsBefore = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  int decimals = std::max(0, 3 - digitsBefore);
  if (magnitude < 1 && magnitude > 0) decimals = 2 - static_cast<int>(std::floor(std::log10(magnitude)));
  return NumberFormat::fixedText(value, std::min(decimals, 16), false);
}

// Draws tick marks along the bottom and left edges. Only every labelEvery-th multiple gets a
// label, never the origin, and only when the label fits inside the canvas. Labelled ticks are
// redrawn two pixels wide in the axis colour.
void GraphView::paintTicks(FrameBuffer& frame, Font& font) {
  const int fontHeight = font.height();
  const int bottom = m_canvas.bottom - 1;
  const int xMark = fontHeight / 4;
  for (int k = 0; k < kMaxTicks; ++k) {
    const double value = tickX.first + k * tickX.spacing;
    const int column = m_mapping.column(value);
    if (column >= m_canvas.right - m_canvas.left) break;
    if (column < 0) continue;
    const int x = m_canvas.left + column;
    frame.verticalLine(x, bottom - xMark, bottom, tickColor);
    // The label index comes from the value itself, not from k, so labels land on the same
    // multiples whatever the window.
    const long long index = std::llround(value / tickX.spacing);
    if (index == 0 || index % labelEvery != 0) continue;
    const WString label = tickLabel(value, tickX.spacing);
    const int w = font.textWidth(label);
    const int left = x - w / 2;
    if (left < m_canvas.left || left + w > m_canvas.right) continue;
    frame.drawText(font, left, bottom - xMark - fontHeight, label, textColor);
    frame.verticalLine(x, bottom - xMark, bottom, axisColor);
    frame.verticalLine(x + 1, bottom - xMark, bottom, axisColor);
  }
  const int yMark = std::max(1, fontHeight / 4 - 1);
  for (int k = 0; k < kMaxTicks; ++k) {
    const double value = tickY.first + k * tickY.spacing;
    const int row = m_mapping.row(value);
    if (row < 0) break;
    if (row >= m_canvas.bottom - m_canvas.top) continue;
    const int y = m_canvas.top + row;
    frame.horizontalLine(m_canvas.left, m_canvas.left + yMark, y, tickColor);
    const long long index = std::llround(value / tickY.spacing);
    if (index == 0 || index % labelEvery != 0) continue;
    const WString label = tickLabel(value, tickY.spacing);
    const int top = y - fontHeight / 2;
    if (top < m_canvas.top || top + fontHeight > m_canvas.bottom) continue;
    frame.drawText(font, m_canvas.left + 3 * yMark, top, label, textColor);
    frame.horizontalLine(m_canvas.left, m_canvas.left + yMark, y, axisColor);
    frame.horizontalLine(m_canvas.left, m_canvas.left + yMark, y + 1, axisColor);
  }
}

void GraphView::paint(FrameBuffer& frame, Font* font) {
  update();
  const Rect savedClip = frame.clip();
  frame.setClip(m_canvas);
  frame.fillRect(m_canvas.left, m_canvas.top, m_canvas.right - m_canvas.left, m_canvas.bottom - m_canvas.top,
                 backColor);
  if (showGrid) paintGrid(frame);
  for (const auto& item : items) item->draw(frame, m_mapping);
  if (showTicks && font) paintTicks(frame, *font);
  // trace.update() runs only with the Trace tool, because of the short-circuit.
  const bool tracing = tool == GraphTool::Trace && trace.update(*this);
  // Time steps after the items are drawn, so the next update sees the change and samples the
  // time-dependent items again.
  if (!paused && usesTime()) time += timeStep;
  analysis.paint(*this, frame, font);
  if (tracing) trace.paint(*this, frame, font);
  // The focus preview shows only while the pointer is held below the press point; its radius is
  // the distance from the press point.
  if (tool == GraphTool::Focus && m_held && m_currentY > m_pressY) {
    const int radius = static_cast<int>(std::hypot(m_currentX - m_pressX, m_currentY - m_pressY));
    const int side = 2 * radius - 1;
    if (side > 0) frame.fillRect(m_pressX - radius + 1, m_pressY - radius + 1, side, side, 0xC8C8C8);
    frame.circle(m_pressX, m_pressY, radius, textColor);
  }
  frame.setClip(savedClip);
}

// --- Input --------------------------------------------------------------------

bool GraphView::stylusDown(int x, int y) {
  // Analysis gets the tap first; when it uses it, no drag begins.
  if (analysis.tap(*this, x, y)) return true;
  m_held = true;
  m_pressX = m_currentX = x;
  m_pressY = m_currentY = y;
  // Drags are measured from the window at the press, so each move recomputes the window from that
  // start instead of adding up steps.
  m_pressWindow = window();
  if (tool == GraphTool::Trace) return trace.moveTo(*this, x);
  return false;
}

bool GraphView::stylusDrag(int x, int y) {
  if (!m_held) return false;
  m_currentX = x;
  m_currentY = y;
  const int width = std::max(1, m_canvas.right - m_canvas.left);
  const int height = std::max(1, m_canvas.bottom - m_canvas.top);
  const PlotWindow& base = m_pressWindow;
  const double spanX = base.xMax - base.xMin;
  const double spanY = base.yMax - base.yMin;
  const double dx = x - m_pressX;
  const double dy = y - m_pressY;
  switch (tool) {
    case GraphTool::Move: {
      // Example: width 200, span 10, 20 pixels to the right gives sx = -1, so the content follows
      // the pointer; a downward drag raises the window in y.
      const double sx = -dx * spanX / width;
      const double sy = dy * spanY / height;
      return tryWindow(base.xMin + sx, base.xMax + sx, base.yMin + sy, base.yMax + sy);
    }
    case GraphTool::Zoom: {
      // Horizontal drags pan; dragging down widens both axes about the
      // centre, dragging up narrows them.
      const double sx = -dx * spanX / width;
      // Example: height 100 with a downward drag of 50 and spanX 10 gives wx = 2.5, widening x
      // from 10 to 15.
      const double wx = spanX * dy / height / 2;
      const double wy = spanY * dy / height / 2;
      return tryWindow(base.xMin + sx - wx, base.xMax + sx + wx, base.yMin - wy, base.yMax + wy);
    }
    case GraphTool::Focus: return true;
    case GraphTool::Trace: return trace.moveTo(*this, x);
    case GraphTool::Table: break;
  }
  return false;
}

bool GraphView::stylusUp(int x, int y) {
  if (!m_held) return false;
  m_held = false;
  // Non-Focus tools return false here. Focus with a release at or above the press point returns
  // true without changing the window.
  if (tool != GraphTool::Focus || y <= m_pressY) return tool == GraphTool::Focus;
  const int width = std::max(1, m_canvas.right - m_canvas.left);
  const int height = std::max(1, m_canvas.bottom - m_canvas.top);
  const double radius = std::hypot(x - m_pressX, y - m_pressY);
  const double side = 2 * radius;
  // The square of side 2r pixels around the press point is converted through the current window,
  // which Focus leaves unchanged during the drag.
  const double x0 = screenToX(static_cast<int>(m_pressX - radius));
  const double x1 = x0 + side * (xMax - xMin) / width;
  const double y1 = screenToY(static_cast<int>(m_pressY - radius));
  const double y0 = y1 - side * (yMax - yMin) / height;
  tryWindow(x0, x1, y0, y1);
  return true;
}

bool GraphView::wheel(int x, int y, int steps) {
  if (steps == 0) return false;
  // Each step scales both spans by 0.8 about the point under the pointer; negative steps enlarge
  // them, and steps are clamped to ±20. One step at x 0 with -10..10 gives -8..8.
  const double factor = std::pow(0.8, std::clamp(steps, -20, 20));
  const double px = screenToX(x);
  const double py = screenToY(y);
  return tryWindow(px - (px - xMin) * factor, px + (xMax - px) * factor, py - (py - yMin) * factor,
                   py + (yMax - py) * factor);
}

// Analysis and then Trace get the key first. Left and right pan by a quarter width for every other
// tool. With Zoom, Up narrows each side by a quarter (-10..10 becomes -5..5) and Down widens it
// (to -15..15); the remaining tools pan vertically by a quarter height.
bool GraphView::arrowKey(ArrowKey key) {
  if (analysis.arrowKey(*this, key)) return true;
  if (tool == GraphTool::Trace) return trace.arrowKey(*this, key);
  const double qx = (xMax - xMin) / 4;
  const double qy = (yMax - yMin) / 4;
  if (key == ArrowKey::Left) return tryWindow(xMin - qx, xMax - qx, yMin, yMax);
  if (key == ArrowKey::Right) return tryWindow(xMin + qx, xMax + qx, yMin, yMax);
  const bool up = key == ArrowKey::Up;
  switch (tool) {
    case GraphTool::Zoom:
      if (up) return tryWindow(xMin + qx, xMax - qx, yMin + qy, yMax - qy);
      return tryWindow(xMin - qx, xMax + qx, yMin - qy, yMax + qy);
    case GraphTool::Move:
    case GraphTool::Focus:
    case GraphTool::Table:
      return up ? tryWindow(xMin, xMax, yMin + qy, yMax + qy) : tryWindow(xMin, xMax, yMin - qy, yMax - qy);
    case GraphTool::Trace: break;
  }
  return false;
}

}  // namespace vantrel
