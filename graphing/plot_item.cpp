/*
 * Turns the expressions of a graph's plotted items into pixels: each kind samples its evaluator
 * over the window or its parameter range, map converts the samples to canvas-relative pixels
 * through a PlotMapping, and draw paints them into a FrameBuffer offset by the canvas corner.
 * Calls must come in the order allocate, sample, map, draw, because sample fills the arrays
 * allocate sized and draw reads the pixels map stored. Implicit and contour items skip map and
 * instead draw per-pixel classes computed in sample. A failed evaluation is stored as
 * kMissingSample and becomes a kNoPixel point that nothing is drawn to or from.
 */
#include "graphing/plot_item.h"

#include "graphing/stat_plot.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Pixel coordinates are kept within this distance of the canvas so that
// huge values (1e300) neither overflow an int nor slow the line clipping.
constexpr double kPixelLimit = 1 << 24;

// Truncates toward zero after clamping to ±16777216, so 1e300 gives 16777216 and -3.7 gives -3.
int clampToPixel(double v) {
  // Written as a negated comparison so that NaN, for which every comparison is false, lands on the
  // lower limit instead of reaching the cast.
  if (!(v > -kPixelLimit)) return -static_cast<int>(kPixelLimit);  // also NaN
  if (v > kPixelLimit) return static_cast<int>(kPixelLimit);
  return static_cast<int>(v);
}

// Missing samples are compared exactly against the marker value; any other double, including
// infinities, counts as present.
bool present(double y) { return y != kMissingSample; }

template <typename T>
bool copySameKind(T& self, const PlotItem& other) {
  // The dynamic_cast alone is not enough: a PolarItem casts to ParametricItem, so the kind check
  // rejects it when copying into a parametric item.
  const T* same = dynamic_cast<const T*>(&other);
  if (!same || other.kind() != self.kind()) return false;
  // The whole object is assigned, samples and pixels included, then marked invalid so the view
  // resamples before relying on it.
  self = *same;
  self.valid = false;
  return true;
}

// Writes one pixel straight into the frame buffer, inside its clip.
inline void plot(FrameBuffer& frame, int x, int y, Pixel565 p) {
  // Coordinates outside the frame's clip are dropped silently, so callers may pass the clamped
  // far-off values from PlotMapping.
  if (frame.clip().contains(x, y)) frame.row(y)[x] = p;
}

}  // namespace

int PlotMapping::column(double x) const { return clampToPixel(x * scaleX + originX); }
// Subtracted from the origin row because pixel rows grow downward while y grows upward.
int PlotMapping::row(double y) const { return clampToPixel(originY - y * scaleY); }

Colour interpolateColour(Colour a, Colour b, double t) {
  auto mix = [t](uint8_t u, uint8_t v) {
    // Each channel moves linearly from a to b; with red 200 and 100 at t = 0.25 the result is 200
    // - 100 × 0.25 = 175.
    return static_cast<uint8_t>(std::lround(u + (static_cast<double>(v) - u) * t));
  };
  return rgbColour(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b)));
}

// --- PlotItem ---------------------------------------------------------------

bool PlotItem::setExpression(WStringView text) {
  // The item is invalidated and the text stored before compiling, so a failed text is still kept
  // and the old samples are never shown as current.
  valid = false;
  m_text = WString(text);
  return !text.empty() && m_evaluator.compile(text);
}

bool PlotItem::usesTime() const { return m_evaluator.usesVariable(kTimeChar); }

bool PlotItem::evaluateAt(double& t, double time, double& out) {
  // Slot 0 holds the plot variable and slot 2 the time; the t passed by reference is only read
  // here.
  m_evaluator.bind(0, variable, t);
  m_evaluator.bind(2, kTimeChar, time);
  return m_evaluator.evaluate(out);
}

bool PlotItem::evaluateSecond(double, double, double&) { return false; }

bool PlotItem::bounds(double& xMin, double& xMax, double& yMin, double& yMax, double margin) const {
  // Starting from opposite infinities lets the first present sample set both ends; if none is
  // present y0 stays above y1.
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  for (int i = 0; i < m_count; ++i) {
    if (!present(m_ys[i])) continue;
    y0 = std::min(y0, m_ys[i]);
    y1 = std::max(y1, m_ys[i]);
    if (hasOwnX()) {
      x0 = std::min(x0, m_xs[i]);
      x1 = std::max(x1, m_xs[i]);
    }
  }
  if (y0 > y1) return false;
  // The margin is a fraction of the span: ys from 2 to 6 with margin 0.1 give dy = 0.4, so the
  // range becomes 1.6 to 6.4.
  const double dy = (y1 - y0) * margin;
  yMin = y0 - dy;
  yMax = y1 + dy;
  if (hasOwnX()) {
    const double dx = (x1 - x0) * margin;
    xMin = x0 - dx;
    xMax = x1 + dx;
  }
  return true;
}

int PlotItem::pointCount(int, int) const { return -1; }

bool PlotItem::allocate(int width, int height) {
  if (width < 1 || height < 1) return false;
  m_width = width;
  m_height = height;
  // A kind's own count wins; -1 means one sample per pixel column plus one, so a 320-pixel canvas
  // gets 321 samples.
  int n = pointCount(width, height);
  if (n < 0) n = width + 1;
  m_count = n;
  m_ys.resize(static_cast<size_t>(n));
  // Only kinds with their own x use m_xs; for the others it is not resized.
  if (hasOwnX()) m_xs.resize(static_cast<size_t>(n));
  m_pixels.resize(static_cast<size_t>(n));
  return true;
}

void PlotItem::map(const PlotMapping& mapping) {
  for (int i = 0; i < m_count; ++i) {
    PixelPoint& p = m_pixels[i];
    if (!present(m_ys[i])) {
      p = {0, kNoPixel};
      continue;
    }
    // Without its own x a sample's index is its column, which matches the one-sample-per-column
    // count allocate gave function items.
    p.x = hasOwnX() ? mapping.column(m_xs[i]) : i;
    p.y = mapping.row(m_ys[i]);
  }
}

void PlotItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const { drawCurve(frame, mapping, nullptr); }

void PlotItem::drawCurve(FrameBuffer& frame, const PlotMapping& mapping, const std::vector<uint8_t>* breaks) const {
  const int left = mapping.canvas.left;
  const int top = mapping.canvas.top;
  const Pixel565 pixel = rgb565(color);
  for (int i = 0; i < m_count; ++i) {
    const PixelPoint& p = m_pixels[i];
    if (p.y == kNoPixel) continue;
    // Pixels stored by map are relative to the canvas; the canvas corner is added only here.
    const int x = p.x + left;
    const int y = p.y + top;
    switch (style) {
      case PlotStyle::Points: plot(frame, x, y, pixel); break;
      // The fill kinds call verticalLine with the Colour, while only Points uses the converted 565
      // pixel.
      case PlotStyle::FillDown: frame.verticalLine(x, y, mapping.canvas.bottom - 1, color); break;
      case PlotStyle::FillUp: frame.verticalLine(x, mapping.canvas.top, y, color); break;
      // originY is canvas-relative, so the canvas top is added to reach the x-axis row in the
      // frame.
      case PlotStyle::FillToAxis: frame.verticalLine(x, y, mapping.originY + top, color); break;
      case PlotStyle::ThickLines:
      case PlotStyle::Lines:
      default: {
        // A segment needs a following point, so the last point draws nothing in the line styles.
        if (i + 1 >= m_count) break;
        const PixelPoint& q = m_pixels[i + 1];
        if (q.y == kNoPixel) break;
        // A flagged break means the function jumps or has a pole between samples i and i + 1, so
        // they are left unjoined.
        if (breaks && (*breaks)[i]) break;
        const int x1 = q.x + left;
        const int y1 = q.y + top;
        frame.line(x, y, x1, y1, color);
        if (style == PlotStyle::ThickLines) {
          // The second stroke goes up for flat segments and right for steep ones.
          if (std::abs(x1 - x) >= std::abs(y1 - y)) {
            frame.line(x, y - 1, x1, y1 - 1, color);
          } else {
            frame.line(x + 1, y, x1 + 1, y1, color);
          }
        }
        break;
      }
    }
  }
}

// --- FunctionItem -------------------------------------------------------------

bool FunctionItem::copyFrom(const PlotItem& other) { return copySameKind(*this, other); }

// Whether f joins (x0, y0) and (x1, y1) continuously at the view's
// resolution. The interval is halved towards the half with the larger change:
// for a continuous function the change shrinks below a pixel, at a jump or a
// pole it does not (or a point in between has no value).
bool FunctionItem::continuousBetween(double a, double ya, double b, double yb, double pixelsPerUnit) {
  // Sixty halvings shrink the interval by a factor of about 1e18, past the point where the
  // midpoint test below stops the loop for ordinary doubles.
  constexpr int kMaxHalvings = 60;
  for (int k = 0; k < kMaxHalvings; ++k) {
    const double m = a + (b - a) / 2;
    if (!(m > a && m < b)) break;  // no double left between the ends
    double ym = 0;
    // Only the value in slot 0 changes; the binding of the variable and time was made by sample
    // before this is called.
    m_evaluator.setValue(0, m);
    if (!m_evaluator.evaluate(ym)) return false;
    // The half whose change from its end is larger is kept, since a jump or pole must lie in it;
    // the smaller change belongs to a smooth part.
    if (std::fabs(ym - ya) >= std::fabs(yb - ym)) {
      b = m;
      yb = ym;
    } else {
      a = m;
      ya = ym;
    }
    // Once the remaining change is under one pixel, the two ends connect visibly and the segment
    // counts as continuous.
    if (std::fabs(yb - ya) * pixelsPerUnit < 1) return true;
  }
  return std::fabs(yb - ya) * pixelsPerUnit < 1;
}

void FunctionItem::sample(const PlotWindow& window, double time) {
  if (m_count < 1) return;
  m_evaluator.bind(0, variable, window.xMin);
  m_evaluator.bind(2, kTimeChar, time);
  // With 321 samples over -10 to 10 the step is 20 / 320 = 0.0625; a single sample gets step 0 and
  // sits at xMin.
  const double step = m_count > 1 ? (window.xMax - window.xMin) / (m_count - 1) : 0;
  double x = window.xMin;
  for (int i = 0; i < m_count; ++i) {
    double y = 0;
    m_evaluator.setValue(0, x);
    // Failed evaluations store the missing marker rather than leaving the previous frame's value.
    m_ys[i] = m_evaluator.evaluate(y) ? y : kMissingSample;
    x += step;
  }
  // Look for discontinuities only where a segment is steep enough to show
  // as a riser: a change of more than a few pixels between two columns.
  constexpr double kSteepPixels = 3;
  // With a 240-pixel height over a y range of 20 this is 12 pixels per unit, so a change above
  // 0.25 units between columns exceeds kSteepPixels.
  const double pixelsPerUnit = m_height / (window.yMax - window.yMin);
  m_breaks.assign(static_cast<size_t>(m_count), 0);
  // x is advanced by the same repeated additions as in the sampling loop, so each x matches the
  // abscissa its sample was taken at.
  x = window.xMin;
  for (int i = 0; i + 1 < m_count; ++i) {
    const double y0 = m_ys[i];
    const double y1 = m_ys[i + 1];
    if (present(y0) && present(y1) && std::fabs(y1 - y0) * pixelsPerUnit > kSteepPixels) {
      // Segments next to a missing sample are not checked here; drawCurve already leaves them
      // unjoined.
      m_breaks[i] = !continuousBetween(x, y0, x + step, y1, pixelsPerUnit);
    }
    x += step;
  }
  valid = true;
}

void FunctionItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  // Before the first sample m_breaks is empty and every segment between present points is joined.
  drawCurve(frame, mapping, m_breaks.size() >= static_cast<size_t>(m_count) ? &m_breaks : nullptr);
}

// --- ParametricItem and PolarItem ---------------------------------------------

bool ParametricItem::copyFrom(const PlotItem& other) { return copySameKind(*this, other); }

bool ParametricItem::setExpressions(WStringView xText, WStringView yText) {
  valid = false;
  m_secondText = WString(yText);
  // The qualified call compiles the x text into m_evaluator without any override; the y text goes
  // into m_second.
  const bool first = PlotItem::setExpression(xText);
  return first && !yText.empty() && m_second.compile(yText);
}

bool ParametricItem::usesTime() const {
  return m_evaluator.usesVariable(kTimeChar) || m_second.usesVariable(kTimeChar);
}

// One more point than steps, and at least two points: 48 steps give 49 samples from uMin to uMax.
int ParametricItem::pointCount(int, int) const { return std::max(points, 1) + 1; }

bool ParametricItem::evaluateAt(double& t, double time, double& out) {
  double x = 0;
  if (!PlotItem::evaluateAt(t, time, x)) return false;
  // The second expression must be evaluated before t is overwritten with x, otherwise y would be
  // computed at the value of x instead of the parameter.
  if (!evaluateSecond(t, time, out)) return false;
  t = x;
  return true;
}

bool ParametricItem::evaluateSecond(double t, double time, double& out) {
  m_second.bind(0, variable, t);
  m_second.bind(2, kTimeChar, time);
  return m_second.evaluate(out);
}

void ParametricItem::sample(const PlotWindow&, double time) {
  const int n = m_count - 1;
  if (n < 1) return;
  // Each t is computed from its index rather than accumulated, so the last one is uMin + n × step,
  // equal to uMax up to rounding.
  const double step = (uMax - uMin) / n;
  for (int i = 0; i <= n; ++i) {
    double t = uMin + i * step;
    double y = 0;
    // evaluateAt is virtual, so a PolarItem sampled through this loop converts r and θ to x and y
    // here.
    if (evaluateAt(t, time, y)) {
      m_xs[i] = t;
      m_ys[i] = y;
    } else {
      m_xs[i] = kMissingSample;
      m_ys[i] = kMissingSample;
    }
  }
  valid = true;
}

bool PolarItem::copyFrom(const PlotItem& other) { return copySameKind(*this, other); }

bool PolarItem::evaluateAt(double& t, double time, double& out) {
  double r = 0;
  if (!PlotItem::evaluateAt(t, time, r)) return false;
  // cos and sin of the raw parameter, whatever the angle mode.
  const double theta = t;
  // With r = 2 and θ = π/2 the point is about (0, 2); a negative r lands on the opposite side of
  // the origin.
  t = r * std::cos(theta);
  out = r * std::sin(theta);
  return true;
}

void PolarItem::sample(const PlotWindow& window, double time) { ParametricItem::sample(window, time); }

// --- ImplicitItem -------------------------------------------------------------

bool ImplicitItem::copyFrom(const PlotItem& other) { return copySameKind(*this, other); }

bool ImplicitItem::setExpression(WStringView text) {
  const size_t first = text.find(u'=');
  if (first == WStringView::npos) return PlotItem::setExpression(text);
  valid = false;
  // Rejected texts clear the evaluator but keep the text: "a=b=c", "=4" and "x=" all fail.
  if (text.find(u'=', first + 1) != WStringView::npos || first == 0 || first + 1 == text.size()) {
    m_evaluator.clear();
    m_text = WString(text);
    return false;
  }
  // "x^2+y^2=4" becomes "(x^2+y^2)-(4)", so the curve is where the difference is zero and the sign
  // tells the side.
  WString difference = u"(";
  difference += text.substr(0, first);
  difference += u")-(";
  difference += text.substr(first + 1);
  difference += u")";
  return PlotItem::setExpression(difference);
}

bool ImplicitItem::setGrid(int columns, int rows) {
  // At least two grid points per axis are needed because sampleGrid divides by columns - 1 and
  // rows - 1 and interpolate uses cells of two by two points.
  if (columns < 2 || rows < 2 || columns > 4096 || rows > 4096) return false;
  m_columns = columns;
  m_rows = rows;
  valid = false;
  return true;
}

bool ImplicitItem::allocate(int width, int height) {
  if (!PlotItem::allocate(width, height)) return false;
  m_grid.resize(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows));
  // Every pixel starts as negative (255) until sample classifies it.
  m_classes.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
  return true;
}

void ImplicitItem::sampleGrid(const PlotWindow& window, double time) {
  m_evaluator.bind(0, u'x', window.xMin);
  // Row 0 of the grid is taken at yMax so grid rows run downward like pixel rows.
  m_evaluator.bind(1, u'y', window.yMax);
  m_evaluator.bind(2, kTimeChar, time);
  const double dx = (window.xMax - window.xMin) / (m_columns - 1);
  const double dy = (window.yMax - window.yMin) / (m_rows - 1);
  // The missing mark INT_MAX lies outside the clamp range, so even a huge finite value never reads
  // as missing.
  constexpr double kLimit = static_cast<double>(INT_MAX - 1);
  for (int j = 0; j < m_rows; ++j) {
    m_evaluator.setValue(1, window.yMax - j * dy);
    for (int i = 0; i < m_columns; ++i) {
      m_evaluator.setValue(0, window.xMin + i * dx);
      double v = 0;
      int fixed = INT_MAX;
      if (m_evaluator.evaluate(v)) {
        // Fixed point with 10 fraction bits, kept clear of the missing mark.
        fixed = static_cast<int>(std::clamp(v * 1024, -kLimit, kLimit));
      }
      m_grid[static_cast<size_t>(j) * m_columns + i] = fixed;
    }
  }
}

bool ImplicitItem::interpolate(int px, int py, double& value) const {
  // The pixel is mapped to a fractional grid position: with width 320 and 20 columns, pixel 160
  // gives 160 × 19 / 320 = 9.5.
  const double fx = static_cast<double>(px) * (m_columns - 1) / m_width;
  const double fy = static_cast<double>(py) * (m_rows - 1) / m_height;
  // Limiting the cell index to columns - 2 keeps i + 1 inside the grid even at the far edge.
  const int i = std::min(static_cast<int>(fx), m_columns - 2);
  const int j = std::min(static_cast<int>(fy), m_rows - 2);
  const double tx = fx - i;
  const double ty = fy - j;
  const int* row0 = m_grid.data() + static_cast<size_t>(j) * m_columns + i;
  const int* row1 = row0 + m_columns;
  // A cell with any missing corner gives no value, so the pixel counts as negative in implicit
  // items and gets no level in contours.
  if (row0[0] == INT_MAX || row0[1] == INT_MAX || row1[0] == INT_MAX || row1[1] == INT_MAX) return false;
  const double top = row0[0] + (row0[1] - static_cast<double>(row0[0])) * tx;
  const double bottom = row1[0] + (row1[1] - static_cast<double>(row1[0])) * tx;
  value = top + (bottom - top) * ty;
  return true;
}

void ImplicitItem::sample(const PlotWindow& window, double time) {
  if (m_width < 1 || m_grid.empty()) return;
  sampleGrid(window, time);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      double v = 0;
      // Pixels without a value count as negative (255), just like pixels where the difference is
      // below zero.
      m_classes[static_cast<size_t>(y) * m_width + x] = interpolate(x, y, v) && v >= 0 ? 1 : 255;
    }
  }
  // Boundary: a non-negative pixel next to a negative one.
  for (int y = 0; y < m_height; ++y) {
    uint8_t* row = m_classes.data() + static_cast<size_t>(y) * m_width;
    for (int x = 0; x < m_width; ++x) {
      if (row[x] != 1) continue;
      // Marking a pixel 2 does not disturb the scan, because only neighbours equal to 255 make an
      // edge.
      const bool edge = (x > 0 && row[x - 1] == 255) || (x + 1 < m_width && row[x + 1] == 255) ||
                        (y > 0 && row[x - m_width] == 255) || (y + 1 < m_height && row[x + m_width] == 255);
      if (edge) row[x] = 2;
    }
  }
  valid = true;
}

void ImplicitItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  if (m_classes.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) return;
  // With no fill flag set the boundary is drawn anyway, so an item never draws nothing at all.
  const bool boundary = (flags & ImplicitFlags::Boundary) || !(flags & (ImplicitFlags::FillPositive | ImplicitFlags::FillNegative));
  const Pixel565 region = rgb565(color);
  const Pixel565 edge = rgb565(boundaryColor);
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* row = m_classes.data() + static_cast<size_t>(y) * m_width;
    for (int x = 0; x < m_width; ++x) {
      const uint8_t c = row[x];
      const int fx = x + mapping.canvas.left;
      const int fy = y + mapping.canvas.top;
      if (c == 2 && boundary) {
        plot(frame, fx, fy, edge);
      } else if ((c == 1 || c == 2) && (flags & ImplicitFlags::FillPositive)) {
        plot(frame, fx, fy, region);
      } else if (c == 255 && (flags & ImplicitFlags::FillNegative)) {
        plot(frame, fx, fy, region);
      }
    }
  }
}

// --- ContourItem --------------------------------------------------------------

ContourItem::ContourItem() { setRegionColors({0xFF0000, 0x0000FF}); }

bool ContourItem::copyFrom(const PlotItem& other) { return copySameKind(*this, other); }

void ContourItem::setRegionColors(const std::vector<Colour>& colors) {
  // Fewer than two or more than four colours are ignored, leaving the previous palette in place.
  if (colors.size() < 2 || colors.size() > 4) return;
  m_regionColors = colors;
  // Key colours at fixed palette entries, the entries between interpolated.
  std::vector<std::pair<int, Colour>> keys;
  keys.push_back({0, colors[0]});
  // Key positions for kLevelCount 8: three colours sit at 0, 4 and 8; four colours at 0, 2, 5 and
  // 8.
  if (colors.size() == 3) keys.push_back({kLevelCount / 2, colors[1]});
  if (colors.size() == 4) {
    keys.push_back({static_cast<int>(kLevelCount * 0.33), colors[1]});
    keys.push_back({static_cast<int>(kLevelCount * 0.66), colors[2]});
  }
  keys.push_back({kLevelCount, colors.back()});
  // kLevelCount + 1 entries, because the largest grid value gets level 8.
  m_palette.assign(kLevelCount + 1, 0);
  for (size_t k = 0; k + 1 < keys.size(); ++k) {
    const auto [a, ca] = keys[k];
    const auto [b, cb] = keys[k + 1];
    // Shared key entries are written by both neighbouring spans with the same colour; t = 0 guards
    // against two keys at one position.
    for (int e = a; e <= b; ++e) m_palette[e] = interpolateColour(ca, cb, b > a ? double(e - a) / (b - a) : 0);
  }
}

// Levels split the range of the grid values into kLevelCount equal bands
// (the largest value gets the last palette entry); a pixel whose level
// differs from its right or lower neighbour's is a level-line pixel.
void ContourItem::sample(const PlotWindow& window, double time) {
  if (m_width < 1 || m_grid.empty()) return;
  sampleGrid(window, time);
  double lo = INFINITY, hi = -INFINITY;
  for (int v : m_grid) {
    // Missing grid points are left out of the range so they cannot stretch the levels.
    if (v == INT_MAX) continue;
    lo = std::min(lo, double(v));
    hi = std::max(hi, double(v));
  }
  const double span = hi - lo;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      double v = 0;
      uint8_t level = kNoLevel;
      if (interpolate(x, y, v)) {
        // With lo 0, hi 1024 and kLevelCount 8, a value of 512 gives level 4 and the maximum gives
        // 8; a flat grid puts every pixel on level 0.
        level = span > 0 ? static_cast<uint8_t>(std::clamp(int((v - lo) / span * kLevelCount), 0, kLevelCount)) : 0;
      }
      m_classes[static_cast<size_t>(y) * m_width + x] = level;
    }
  }
  // Neighbours to the right and below are still unmarked when compared.
  for (int y = 0; y < m_height; ++y) {
    uint8_t* row = m_classes.data() + static_cast<size_t>(y) * m_width;
    for (int x = 0; x < m_width; ++x) {
      if (row[x] == kNoLevel) continue;
      const bool right = x + 1 < m_width && row[x + 1] != kNoLevel && row[x + 1] != row[x];
      const bool below = y + 1 < m_height && row[x + m_width] != kNoLevel && row[x + m_width] != row[x];
      if (right || below) row[x] = kLinePixel;
    }
  }
  valid = true;
}

void ContourItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  if (m_classes.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height)) return;
  const Pixel565 line = rgb565(lineColor);
  std::vector<Pixel565> palette;
  for (Colour c : m_palette) palette.push_back(rgb565(c));
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* row = m_classes.data() + static_cast<size_t>(y) * m_width;
    for (int x = 0; x < m_width; ++x) {
      const uint8_t c = row[x];
      const int fx = x + mapping.canvas.left;
      const int fy = y + mapping.canvas.top;
      if (c == kLinePixel) {
        plot(frame, fx, fy, line);
      } else if (style == 0 && c < palette.size()) {
        plot(frame, fx, fy, palette[c]);
      }
    }
  }
}

// --- VectorFieldItem ----------------------------------------------------------

bool VectorFieldItem::copyFrom(const PlotItem& other) { return copySameKind(*this, other); }

bool VectorFieldItem::setExpressions(WStringView fText, WStringView gText) {
  valid = false;
  m_secondText = WString(gText);
  const bool first = PlotItem::setExpression(fText);
  return first && !gText.empty() && m_second.compile(gText);
}

bool VectorFieldItem::usesTime() const {
  return m_evaluator.usesVariable(kTimeChar) || m_second.usesVariable(kTimeChar);
}

// Sample k has its start at 2k and its end at 2k + 1.
void VectorFieldItem::sample(const PlotWindow& window, double time) {
  // The size check ensures every start and end index written below is within the arrays allocate
  // sized.
  if (columns < 1 || rows < 1 || m_count < 2 * columns * rows) return;
  const double stepX = (window.xMax - window.xMin) / columns;
  const double stepY = (window.yMax - window.yMin) / rows;
  for (PlotEvaluator* e : {&m_evaluator, &m_second}) {
    e->bind(0, u'x', 0);
    e->bind(1, u'y', 0);
    e->bind(2, kTimeChar, time);
  }
  double maxF = 0, maxG = 0;
  int k = 0;
  for (int j = 0; j < rows; ++j) {
    // Arrows start at cell centres: with a window of -10 to 10 and 10 rows, y runs from -9 to 9 in
    // steps of 2.
    const double y = window.yMin + stepY / 2 + j * stepY;
    for (int i = 0; i < columns; ++i, k += 2) {
      const double x = window.xMin + stepX / 2 + i * stepX;
      double f = 0, g = 0;
      m_evaluator.setValue(0, x);
      m_evaluator.setValue(1, y);
      m_second.setValue(0, x);
      m_second.setValue(1, y);
      if (m_evaluator.evaluate(f) && m_second.evaluate(g)) {
        m_xs[k] = x;
        m_ys[k] = y;
        m_xs[k + 1] = f;
        m_ys[k + 1] = g;
        maxF = std::max(maxF, std::fabs(f));
        maxG = std::max(maxG, std::fabs(g));
      } else {
        // Both start and end are marked missing, so map gives the pair no pixels and draw skips
        // it.
        m_xs[k] = m_ys[k] = m_xs[k + 1] = m_ys[k + 1] = kMissingSample;
      }
    }
  }
  // The longest component spans 4/3 of a cell; a component that is zero
  // everywhere leaves the arrows without length on that axis.
  const double factorX = maxF > 0 ? 2 * stepX / (1.5 * maxF) : 0;
  const double factorY = maxG > 0 ? 2 * stepY / (1.5 * maxG) : 0;
  // Only the k entries written above are scaled; each end becomes the start plus the component
  // times its axis factor.
  for (int s = 0; s < k; s += 2) {
    if (!present(m_ys[s])) continue;
    m_xs[s + 1] = m_xs[s] + m_xs[s + 1] * factorX;
    m_ys[s + 1] = m_ys[s] + m_ys[s + 1] * factorY;
  }
  valid = true;
}

void VectorFieldItem::draw(FrameBuffer& frame, const PlotMapping& mapping) const {
  const int left = mapping.canvas.left;
  const int top = mapping.canvas.top;
  const bool wide = screenWidth > 320;
  // The head size grows with the wide-shaft style and with screens wider than 320 pixels.
  const int head = style == 2 ? (wide ? 4 : 3) : (wide ? 3 : 2);
  for (int k = 0; k + 1 < m_count; k += 2) {
    const PixelPoint& a = m_pixels[k];
    const PixelPoint& b = m_pixels[k + 1];
    if (a.y == kNoPixel || b.y == kNoPixel) continue;
    const int x0 = a.x + left, y0 = a.y + top, x1 = b.x + left, y1 = b.y + top;
    if (style == 0) {
      // Style 0 draws only a 3×3 dot centred on the arrow's tip.
      frame.fillRect(x1 - 1, y1 - 1, 3, 3, color);
      continue;
    }
    frame.line(x0, y0, x1, y1, color);
    if (style == 2) frame.line(x0 + 1, y0, x1 + 1, y1, color);
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    // Shafts shorter than a pixel have no usable direction for the head.
    if (length < 1) continue;
    // Two head strokes ending at the tip, 30 degrees off the shaft.
    const double ux = dx / length, uy = dy / length;
    const double size = 2.0 * head;
    // 0.5236 radians is about 30 degrees; each stroke points back from the tip, rotated to either
    // side, and is twice head pixels long.
    const double c = std::cos(0.5236), s = std::sin(0.5236);
    for (double sign : {1.0, -1.0}) {
      const double hx = -(ux * c - sign * uy * s) * size;
      const double hy = -(uy * c + sign * ux * s) * size;
      frame.line(x1, y1, x1 + static_cast<int>(std::lround(hx)), y1 + static_cast<int>(std::lround(hy)), color);
    }
  }
}

// --- Factory ------------------------------------------------------------------

std::unique_ptr<PlotItem> makePlotItem(PlotKind kind) {
  switch (kind) {
    case PlotKind::Function: return std::make_unique<FunctionItem>();
    case PlotKind::Parametric: return std::make_unique<ParametricItem>();
    case PlotKind::Polar: return std::make_unique<PolarItem>();
    case PlotKind::Implicit: return std::make_unique<ImplicitItem>();
    case PlotKind::Contour: {
      auto item = std::make_unique<ContourItem>();
      // Contours use a 40×40 grid, while every other grid item keeps the 20×20 default.
      item->setGrid(40, 40);
      return item;
    }
    case PlotKind::VectorField: return std::make_unique<VectorFieldItem>();
    case PlotKind::StatList: return std::make_unique<ListItem>();
    case PlotKind::Histogram: return std::make_unique<HistogramItem>();
    case PlotKind::Box: return std::make_unique<BoxItem>();
    case PlotKind::Probability: return std::make_unique<ProbabilityItem>();
  }
  // Kind values without a case, such as 8, give no item.
  return nullptr;
}

}  // namespace vantrel
