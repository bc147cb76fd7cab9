/*
 * Turns one graph item's expression or point list into renderer arrays and draws them. sample (or
 * setPoints for scatter) fills m_xs, m_ys and m_zs row by row on a (columns + 1) x (rows + 1)
 * grid, using each kind's evaluateAt. build then maps those samples into fixed-point vertices in
 * the -10 .. 10 cube and derives index lists, per-point colours and, when lit, normals from the
 * same grid layout. draw hands the arrays to a Renderer3D. valid is cleared by setters and set
 * only at the end of build, so sample, then build, then draw is the order the arrays assume.
 */
#include "graphing/plot_item3d.h"

#include "graphing/plot_item.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantrel {

namespace {

constexpr double kPi = 3.141592653589793;

// Missing samples are found by comparing against the kMissingSample value itself.
bool present(double v) { return v != kMissingSample; }

// A mapped coordinate as a fixed-point vertex coordinate, or false beyond
// the cut.
bool toVertex(double mapped, int32_t& out) {
  // The negated form also rejects NaN, because every comparison with NaN is false.
  if (!(mapped >= -kCubeCut && mapped <= kCubeCut)) return false;
  out = Fixed::fromDouble(mapped);
  return true;
}

// One channel (top 5 bits kept) at a 10-bit fraction between two colours.
uint8_t mixChannel(uint8_t a, uint8_t b, int64_t fraction) {
  // Both ends drop their low three bits before mixing, and the shift divides by 1024. For example,
  // 0x00 to 0xFF at fraction 512 gives 0 + (248 * 512) >> 10 = 124.
  const int64_t from = a & 0xF8, to = b & 0xF8;
  return static_cast<uint8_t>(from + (((to - from) * fraction) >> 10));
}

Colour mixColour(Colour a, Colour b, int64_t fraction) {
  return rgbColour(mixChannel(redOf(a), redOf(b), fraction), mixChannel(greenOf(a), greenOf(b), fraction),
                   mixChannel(blueOf(a), blueOf(b), fraction));
}

// Masks each channel to its top five bits, so an end colour returned directly matches what
// mixChannel produces at fraction 0.
Colour topBits(Colour c) { return c & 0xF8F8F8; }

// part / whole scaled to Fixed::kOne. A zero or negative whole gives 0, so a span with no length
// takes its start colour. For example, part 5 of whole 20 gives kOne / 4.
int64_t fraction(int64_t part, int64_t whole) { return whole > 0 ? part * Fixed::kOne / whole : 0; }

// Normalises a fixed-point vector to length 1024 with an integer square
// root; a zero vector stays zero.
void normalise(int64_t n[3]) {
  // Halving all three components until each is at most 2^30 keeps the direction and keeps the sum
  // of squares under 3 * 2^60, which fits in int64.
  while (std::llabs(n[0]) > (int64_t(1) << 30) || std::llabs(n[1]) > (int64_t(1) << 30) ||
         std::llabs(n[2]) > (int64_t(1) << 30)) {
    for (int k = 0; k < 3; ++k) n[k] /= 2;
  }
  const int64_t length = Fixed::isqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (length == 0) {
    n[0] = n[1] = n[2] = 0;
    return;
  }
  for (int k = 0; k < 3; ++k) n[k] = n[k] * Fixed::kOne / length;
}

}  // namespace

// --- PlotItem3D ---------------------------------------------------------------

bool PlotItem3D::usesTime() const { return m_evaluators[0].usesVariable(kTimeChar); }

// The text is stored even when compiling fails. Empty text returns false before compile is
// reached.
bool PlotItem3D::setExpression(WStringView text) {
  valid = false;
  m_texts[0] = WString(text);
  return !text.empty() && m_evaluators[0].compile(text);
}

bool PlotItem3D::copyFrom(const PlotItem3D& other) {
  // Only items of the same kind copy, so evaluateAt interprets the copied evaluators the same way.
  if (other.kind() != kind()) return false;
  for (int k = 0; k < 3; ++k) {
    m_texts[k] = other.m_texts[k];
    // Each copied text is recompiled into this item's own evaluator; compile results are not
    // checked here.
    if (m_texts[k].empty()) m_evaluators[k].clear();
    else m_evaluators[k].compile(m_texts[k]);
  }
  visible = other.visible;
  lighting = other.lighting;
  lineWidth = other.lineWidth;
  pointSize = other.pointSize;
  showPoints = other.showPoints;
  showLines = other.showLines;
  showSolid = other.showSolid;
  colorMode = other.colorMode;
  colors = other.colors;
  variables = other.variables;
  aMin = other.aMin, aMax = other.aMax, bMin = other.bMin, bMax = other.bMax;
  m_columns = other.m_columns;
  m_rows = other.m_rows;
  // The samples are copied too, which is how a scatter item's points carry over. The derived
  // arrays are not copied, and valid stays false until build.
  m_xs = other.m_xs, m_ys = other.m_ys, m_zs = other.m_zs;
  valid = false;
  return true;
}

void PlotItem3D::gridSize(int& columns, int& rows) const {
  columns = m_columns;
  rows = m_rows;
}

bool PlotItem3D::setGrid(int columns, int rows) {
  // Capping the point count at kMaxGridPoints keeps every point index within uint16_t. For
  // example, 255 x 255 cells gives 256 * 256 = 65536 points and is accepted.
  if (columns < 1 || rows < 1 || int64_t(columns + 1) * int64_t(rows + 1) > kMaxGridPoints) return false;
  // Only a real size change clears valid.
  if (columns != m_columns || rows != m_rows) valid = false;
  m_columns = columns;
  m_rows = rows;
  return true;
}

bool PlotItem3D::bindAndEvaluate(PlotEvaluator& e, double a, double b, double time, double& out) {
  // Slots 0 and 1 take the kind's two sampling variables and slot 2 takes time; all are rebound
  // before every evaluation.
  e.bind(0, variables[0], a);
  e.bind(1, variables[1], b);
  e.bind(2, kTimeChar, time);
  return e.evaluate(out);
}

bool PlotItem3D::evaluateAt(double a, double b, double time, double& x, double& y, double& z) {
  // The base form is z = f(a, b), where x and y are the parameters themselves.
  x = a;
  y = b;
  return bindAndEvaluate(m_evaluators[0], a, b, time, z);
}

void PlotItem3D::allocate() {
  const size_t n = size_t(m_columns + 1) * size_t(m_rows + 1);
  // Every point starts missing, so any point not overwritten by sampleParameters stays missing.
  m_xs.assign(n, kMissingSample);
  m_ys.assign(n, kMissingSample);
  m_zs.assign(n, kMissingSample);
}

void PlotItem3D::sampleParameters(double time) {
  allocate();
  for (int j = 0; j <= m_rows; ++j) {
    // b steps from bMin to bMax in m_rows equal steps, and a does the same in m_columns steps. For
    // example, 20 columns over -10 .. 10 give a = -10 + i.
    const double b = bMin + j * (bMax - bMin) / m_rows;
    for (int i = 0; i <= m_columns; ++i) {
      const double a = aMin + i * (aMax - aMin) / m_columns;
      // Row-major: point (i, j) lives at j * (columns + 1) + i, the layout that build,
      // buildIndices, buildColours and buildNormals all assume.
      const size_t p = size_t(j) * size_t(m_columns + 1) + size_t(i);
      double x = 0, y = 0, z = 0;
      // A point is stored only when evaluation succeeds and all three coordinates are finite;
      // otherwise all three stay missing.
      if (evaluateAt(a, b, time, x, y, z) && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
        m_xs[p] = x;
        m_ys[p] = y;
        m_zs[p] = z;
      }
    }
  }
}

// The base kinds sample their own parameter ranges, not the window.
void PlotItem3D::sample(const Window3D&, double time) { sampleParameters(time); }

void PlotItem3D::build(const Window3D& w, bool lit) {
  const size_t n = m_xs.size();
  // Three int32 coordinates per sample, all starting at kMissingVertex.
  m_vertices.assign(n * 3, kMissingVertex);
  const double spans[3] = {w.xMax - w.xMin, w.yMax - w.yMin, w.zMax - w.zMin};
  bool usable = true;
  // A window with a zero, negative or non-finite span leaves every vertex missing, but the index,
  // colour and normal arrays are still rebuilt.
  for (double s : spans) usable = usable && std::isfinite(s) && s > 0;
  if (usable) {
    const double scale[3] = {20 / spans[0], 20 / spans[1], 20 / spans[2]};
    // Maps each window minimum to -10 and maximum to 10. For example, x over 0 .. 5 gives scale 4
    // and offset -10, so x = 5 maps to 10.
    const double offset[3] = {-10 - w.xMin * scale[0], -10 - w.yMin * scale[1], -10 - w.zMin * scale[2]};
    const bool grid = kind() == Plot3DKind::Function;
    for (size_t p = 0; p < n; ++p) {
      if (!present(m_xs[p]) || !present(m_ys[p]) || !present(m_zs[p])) continue;
      double mapped[3];
      if (grid) {
        // The grid's own layout: x and depth step evenly from -10.
        const int i = static_cast<int>(p % size_t(m_columns + 1));
        const int j = static_cast<int>(p / size_t(m_columns + 1));
        // Function points are placed from their grid index rather than their sampled x and y.
        mapped[0] = -10 + i * 20.0 / m_columns;
        mapped[1] = -10 + j * 20.0 / m_rows;
      } else {
        mapped[0] = m_xs[p] * scale[0] + offset[0];
        mapped[1] = m_ys[p] * scale[1] + offset[1];
      }
      mapped[2] = m_zs[p] * scale[2] + offset[2];
      int32_t v[3];
      // Render axes are (x, z, -y), so world z is up. A point is dropped if any axis lies beyond
      // the cut.
      if (!toVertex(mapped[0], v[0]) || !toVertex(mapped[2], v[1]) || !toVertex(-mapped[1], v[2])) continue;
      std::copy(v, v + 3, m_vertices.begin() + std::ptrdiff_t(p * 3));
    }
  }
  buildIndices();
  buildColours();
  if (lit) {
    buildNormals();
  } else {
    // Clearing the normals makes draw's size check turn lighting off.
    m_normals.clear();
  }
  valid = true;
}

void PlotItem3D::buildIndices() {
  m_triangles.clear();
  m_lines.clear();
  const int stride = m_columns + 1;
  // Only the first coordinate is checked, since build writes either all three or none.
  auto has = [&](int p) { return m_vertices[size_t(p) * 3] != kMissingVertex; };
  for (int j = 0; j < m_rows; ++j) {
    for (int i = 0; i < m_columns; ++i) {
      const int a = j * stride + i, b = a + stride;
      // A cell gets two triangles only when all four corners are present, so a missing point
      // removes just its neighbouring cells.
      if (!has(a) || !has(a + 1) || !has(b) || !has(b + 1)) continue;
      m_triangles.insert(m_triangles.end(), {uint16_t(a), uint16_t(a + 1), uint16_t(b)});
      m_triangles.insert(m_triangles.end(), {uint16_t(b + 1), uint16_t(a + 1), uint16_t(b)});
    }
  }
  for (int j = 0; j <= m_rows; ++j) {
    for (int i = 0; i < m_columns; ++i) {
      const int a = j * stride + i;
      // Row lines join horizontal neighbours on all rows + 1 rows. A scatter item, with rows 0,
      // only gets these, which join its points in order.
      if (has(a) && has(a + 1)) m_lines.insert(m_lines.end(), {uint16_t(a), uint16_t(a + 1)});
    }
  }
  for (int j = 0; j < m_rows; ++j) {
    for (int i = 0; i <= m_columns; ++i) {
      const int a = j * stride + i;
      // Column lines join each point to the one directly below it in the next row.
      if (has(a) && has(a + stride)) m_lines.insert(m_lines.end(), {uint16_t(a), uint16_t(a + stride)});
    }
  }
}

void PlotItem3D::buildColours() {
  const size_t n = m_xs.size();
  m_colours.resize(n * 3);
  const int stride = m_columns + 1;
  const Colour c[4] = {topBits(colors[0]), topBits(colors[1]), topBits(colors[2]), topBits(colors[3])};
  // Colour of column i of row j.
  auto colourAt = [&](int i, int j) -> Colour {
    // Any mode other than 2 or 4 uses colors[0] unmasked.
    if (colorMode != 2 && colorMode != 4) return colors[0];
    if (!cyclicColours()) {
      const int64_t f = fraction(i, m_columns);
      if (colorMode == 2) return mixColour(c[0], c[1], f);
      const int64_t g = fraction(j, m_rows);
      // Bilinear: c[0] at (0, 0), c[1] at (columns, 0), c[2] at (0, rows), c[3] at (columns,
      // rows).
      return mixColour(mixColour(c[0], c[2], g), mixColour(c[1], c[3], g), f);
    }
    if (colorMode == 2) {
      // There over the first half of the row and back over the second.
      const int half = m_columns / 2;
      if (i <= half) return mixColour(c[0], c[1], fraction(i, half));
      // For example, with 20 columns and half 10: i = 0 gives c[0], i = 10 gives c[1], and i = 20
      // gives fraction 0, which is c[0] again.
      return mixColour(c[0], c[1], fraction(m_columns - i, m_columns - half));
    }
    // Cyclic: 1 at 0, 2 at n/4, 3 at n/2, 4 at 3n/4 and 1 again at n - 1.
    const int keys[5] = {0, stride / 4, stride / 2, 3 * stride / 4, stride - 1};
    const Colour cycle[5] = {c[0], c[1], c[2], c[3], c[0]};
    for (int k = 0; k < 4; ++k) {
      // Spans that collapse for small strides are skipped. For example, with stride 21 the keys
      // are 0, 5, 10, 15, 20, and i = 7 mixes c[1] toward c[2] at 2/5.
      if (i >= keys[k] && i <= keys[k + 1] && keys[k + 1] > keys[k]) {
        return mixColour(cycle[k], cycle[k + 1], fraction(i - keys[k], keys[k + 1] - keys[k]));
      }
    }
    // Reached when every span is empty, as with stride 1.
    return cycle[0];
  };
  // Colour depends only on grid position, never on height.
  for (size_t p = 0; p < n; ++p) {
    const Colour col = colourAt(static_cast<int>(p % size_t(stride)), static_cast<int>(p / size_t(stride)));
    m_colours[p * 3] = redOf(col);
    m_colours[p * 3 + 1] = greenOf(col);
    m_colours[p * 3 + 2] = blueOf(col);
  }
}

void PlotItem3D::buildNormals() {
  const size_t n = m_xs.size();
  std::vector<int64_t> sum(n * 3, 0);
  const int stride = m_columns + 1;
  auto has = [&](int p) { return m_vertices[size_t(p) * 3] != kMissingVertex; };
  auto at = [&](int p, int k) { return int64_t(m_vertices[size_t(p) * 3 + size_t(k)]); };
  for (int j = 0; j < m_rows; ++j) {
    for (int i = 0; i < m_columns; ++i) {
      const int a = j * stride + i, b = a + stride;
      if (!has(a) || !has(a + 1) || !has(b) || !has(b + 1)) continue;
      // The cell's first triangle (a, a + 1, b): (a + 1 - a) x (b - a).
      const int64_t e1[3] = {at(a + 1, 0) - at(a, 0), at(a + 1, 1) - at(a, 1), at(a + 1, 2) - at(a, 2)};
      const int64_t e2[3] = {at(b, 0) - at(a, 0), at(b, 1) - at(a, 1), at(b, 2) - at(a, 2)};
      // Cross product of the two edges in render coordinates; these stay within the cut, so the
      // products fit in int64.
      int64_t cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
      // Normalising before summing lets each cell count equally, whatever its area.
      normalise(cross);
      for (int corner : {a, a + 1, b, b + 1}) {
        for (int k = 0; k < 3; ++k) sum[size_t(corner) * 3 + size_t(k)] += cross[k];
      }
    }
  }
  m_normals.resize(n * 3);
  for (size_t p = 0; p < n; ++p) {
    int64_t v[3] = {sum[p * 3], sum[p * 3 + 1], sum[p * 3 + 2]};
    // A point with no complete neighbouring cell sums to zero and keeps a zero normal.
    normalise(v);
    for (int k = 0; k < 3; ++k) m_normals[p * 3 + size_t(k)] = static_cast<int32_t>(v[k]);
  }
}

void PlotItem3D::draw(Renderer3D& r, bool viewLighting) const {
  // No vertices means build never ran or there were no samples.
  if (!visible || m_vertices.empty()) return;
  r.setVertexArray(m_vertices.data(), m_xs.size());
  r.enableArray(ArrayKind::Vertex);
  const bool gradient = colorMode == 2 || colorMode == 4;
  auto useItemColours = [&] {
    if (gradient) {
      r.setColorArray(m_colours.data());
      r.enableArray(ArrayKind::Color);
    } else {
      r.disableArray(ArrayKind::Color);
      r.setColor(redOf(colors[0]), greenOf(colors[0]), blueOf(colors[0]));
    }
  };
  useItemColours();
  // Lighting needs the view's request, the item's flag and normals built for the current vertices.
  const bool lit = viewLighting && lighting && m_normals.size() == m_vertices.size();
  if (lit) {
    r.setNormalArray(m_normals.data());
    r.enableArray(ArrayKind::Normal);
    r.enable(Capability::Lighting);
  } else {
    r.disableArray(ArrayKind::Normal);
    r.disable(Capability::Lighting);
  }
  if (showPoints) {
    std::vector<uint16_t> points;
    points.reserve(m_xs.size());
    for (size_t p = 0; p < m_xs.size(); ++p) {
      // The point list holds only present vertices and is rebuilt on every draw.
      if (m_vertices[p * 3] != kMissingVertex) points.push_back(static_cast<uint16_t>(p));
    }
    r.setPointSize(pointSize);
    r.drawIndexed(DrawMode::Points, points.size(), points.data());
  }
  if (showSolid && !m_triangles.empty()) {
    // Polygon offset is turned on only for the triangles.
    r.enable(Capability::PolygonOffset);
    r.drawIndexed(DrawMode::Triangles, m_triangles.size(), m_triangles.data());
    r.disable(Capability::PolygonOffset);
  }
  if (showLines && !m_lines.empty()) {
    r.setLineWidth(lineWidth);
    if (showSolid) {
      // Over a surface the mesh takes the line colour, unlit.
      r.disable(Capability::Lighting);
      r.disableArray(ArrayKind::Color);
      r.setColor(redOf(colors[4]), greenOf(colors[4]), blueOf(colors[4]));
    }
    r.drawIndexed(DrawMode::Lines, m_lines.size(), m_lines.data());
  }
  // Lighting and the colour and normal arrays are left off for the next item; the vertex array
  // stays enabled.
  r.disable(Capability::Lighting);
  r.disableArray(ArrayKind::Color);
  r.disableArray(ArrayKind::Normal);
}

// --- kinds --------------------------------------------------------------------

void FunctionItem3D::sample(const Window3D& w, double time) {
  // The parameter ranges follow the window on every sample, so the grid spans exactly what build
  // maps to -10 .. 10.
  aMin = w.xMin, aMax = w.xMax, bMin = w.yMin, bMax = w.yMax;
  sampleParameters(time);
}

ParametricItem3D::ParametricItem3D() {
  variables = {u'u', u'v'};
  // u runs over 0 .. 2π and v over 0 .. π.
  aMin = 0, aMax = 2 * kPi, bMin = 0, bMax = kPi;
}

bool ParametricItem3D::setExpressions(WStringView x, WStringView y, WStringView z) {
  valid = false;
  const WStringView texts[3] = {x, y, z};
  bool ok = true;
  for (int k = 0; k < 3; ++k) {
    m_texts[k] = WString(texts[k]);
    // Once a component fails, the later ones are still stored but no longer compiled.
    ok = ok && !texts[k].empty() && m_evaluators[k].compile(texts[k]);
  }
  return ok;
}

bool ParametricItem3D::usesTime() const {
  return m_evaluators[0].usesVariable(kTimeChar) || m_evaluators[1].usesVariable(kTimeChar) ||
         m_evaluators[2].usesVariable(kTimeChar);
}

bool ParametricItem3D::evaluateAt(double a, double b, double time, double& x, double& y, double& z) {
  // Evaluation stops at the first component that fails.
  return bindAndEvaluate(m_evaluators[0], a, b, time, x) && bindAndEvaluate(m_evaluators[1], a, b, time, y) &&
         bindAndEvaluate(m_evaluators[2], a, b, time, z);
}

SphericalItem3D::SphericalItem3D() {
  variables = {kThetaChar, CharCode::Phi};
  aMin = 0, aMax = 2 * kPi, bMin = 0, bMax = kPi;
}

bool SphericalItem3D::evaluateAt(double theta, double phi, double time, double& x, double& y, double& z) {
  double rho = 0;
  if (!bindAndEvaluate(m_evaluators[0], theta, phi, time, rho)) return false;
  // For example, rho 1 at theta π/2 and phi 0 gives (1, 0, 0).
  x = rho * std::sin(theta) * std::cos(phi);
  y = rho * std::sin(theta) * std::sin(phi);
  z = rho * std::cos(theta);
  return true;
}

CylindricalItem3D::CylindricalItem3D() {
  variables = {u'r', kThetaChar};
  aMin = 0, aMax = kPi, bMin = 0, bMax = 2 * kPi;
}

bool CylindricalItem3D::evaluateAt(double r, double theta, double time, double& x, double& y, double& z) {
  if (!bindAndEvaluate(m_evaluators[0], r, theta, time, z)) return false;
  // For example, r 1 at theta π/2 gives (0, 1, z).
  x = r * std::cos(theta);
  y = r * std::sin(theta);
  return true;
}

ScatterItem3D::ScatterItem3D() {
  // Points have no surface to take a normal from: they are never lit.
  lighting = false;
  showPoints = true;
  showSolid = false;
  showLines = false;
  // No grid exists until setPoints.
  m_columns = 0;
  m_rows = 0;
}

bool ScatterItem3D::setPoints(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& z) {
  // The length cap keeps indices within uint16_t.
  if (x.empty() || x.size() != y.size() || x.size() != z.size() || x.size() > size_t(kMaxGridPoints)) return false;
  m_xs = x, m_ys = y, m_zs = z;
  for (size_t p = 0; p < x.size(); ++p) {
    if (!std::isfinite(x[p]) || !std::isfinite(y[p]) || !std::isfinite(z[p])) {
      // A point with any non-finite coordinate becomes missing in all three lists.
      m_xs[p] = m_ys[p] = m_zs[p] = kMissingSample;
    }
  }
  // n points form one row of n - 1 cells. For example, 5 points give columns 4 and rows 0.
  m_columns = static_cast<int>(x.size()) - 1;
  m_rows = 0;
  valid = false;
  return true;
}

void ScatterItem3D::gridSize(int& columns, int& rows) const {
  // Reports points and one row, not cells.
  columns = static_cast<int>(m_xs.size());
  rows = 1;
}

bool ScatterItem3D::evaluateAt(double a, double, double, double& x, double& y, double& z) {
  // a is a point index, truncated; negative, NaN and out-of-range values fail.
  if (!(a >= 0) || a >= double(m_xs.size())) return false;
  const size_t p = static_cast<size_t>(a);
  x = m_xs[p], y = m_ys[p], z = m_zs[p];
  return present(x);
}

std::unique_ptr<PlotItem3D> makePlotItem3D(Plot3DKind kind) {
  switch (kind) {
    case Plot3DKind::Function: return std::make_unique<FunctionItem3D>();
    case Plot3DKind::Parametric: return std::make_unique<ParametricItem3D>();
    case Plot3DKind::Spherical: return std::make_unique<SphericalItem3D>();
    case Plot3DKind::Cylindrical: return std::make_unique<CylindricalItem3D>();
    case Plot3DKind::Scatter: return std::make_unique<ScatterItem3D>();
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

}  // namespace vantrel
