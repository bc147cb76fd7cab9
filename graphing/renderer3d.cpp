/*
 * Rasterises indexed points, lines and triangles into a FrameBuffer with a per-pixel depth buffer,
 * using integer 10-bit fixed point throughout. clear() binds the frame, zeroes the depth and
 * resets the angles. setViewport, translate, rotate, setLight and the array setters only store
 * state that drawIndexed reads. drawIndexed transforms each referenced vertex once per call into
 * m_transformed, then passes primitives to drawPoint, drawLine or fillPolygon; fillPolygon walks
 * two edge chains down the scan lines and fills each row through span. All of them share m_clip
 * and m_depth, where a larger value is nearer and zero means nothing drawn there.
 */
#include "graphing/renderer3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantrel {

namespace {

constexpr double kPi = 3.141592653589793;

// Built once, on first use, by tables(). Entry i holds the sine or cosine of i degrees times 1024,
// truncated toward zero. So sine[90] is 1024 and cosine[90] is 0, the tiny double error being
// truncated away.
struct Tables {
  std::array<int32_t, 361> sine{};
  std::array<int32_t, 361> cosine{};
  Tables() {
    for (int i = 0; i <= 360; ++i) {
      sine[i] = static_cast<int32_t>(std::sin(i * kPi / 180) * Fixed::kOne);
      cosine[i] = static_cast<int32_t>(std::cos(i * kPi / 180) * Fixed::kOne);
    }
  }
};

// A function-local static, so the tables are computed on the first call and shared by every later
// one.
const Tables& tables() {
  static const Tables t;
  return t;
}

// Table index of an angle: truncated to whole degrees, reduced into 0 .. 359.
int degreeIndex(double angle) {
  // NaN and infinities index 0. For example, -30.7 gives -30.7 from fmod and -30 from trunc, and
  // adding 360 gives 330; 725 gives 5. Index 360 is never returned.
  if (!std::isfinite(angle)) return 0;
  const double whole = std::trunc(std::fmod(angle, 360.0));
  int i = static_cast<int>(whole);
  if (i < 0) i += 360;
  return i;
}

// Division that rounds toward negative infinity, where C++ truncates toward zero. For floorDiv(-7,
// 2) the division gives -3, the remainder -1 is non-zero and the signs differ, so the result is
// -4. b must not be zero.
int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// RGB565 channels and back.
inline int red565(Pixel565 p) { return p >> 11; }
inline int green565(Pixel565 p) { return (p >> 5) & 0x3F; }
inline int blue565(Pixel565 p) { return p & 0x1F; }
// pack565 does no masking: red and blue must arrive in 0..31 and green in 0..63, or their bits
// spill into the neighbouring channel.
inline Pixel565 pack565(int r, int g, int b) { return Pixel565((r << 11) | (g << 5) | b); }

}  // namespace

// Starts from the double square root, which can be off by one for large v, then steps r down and
// up until r*r <= v < (r+1)*(r+1). Zero and negative inputs give 0.
int64_t Fixed::isqrt(int64_t v) {
  if (v <= 0) return 0;
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  // Correct the double's rounding to the exact floor.
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// Both accessors return references into the one static Tables instance.
const std::array<int32_t, 361>& sineTable() { return tables().sine; }
const std::array<int32_t, 361>& cosineTable() { return tables().cosine; }

// Each channel ends as channel times level / 32, truncated; with level 16, a red of 31 becomes 15.
// The mask after the shift drops the fraction bits each product leaves below its own field. The
// final fold adds green from the high half back onto red and blue in the low half.
Pixel565 lightPixel(Pixel565 colour, int level) {
  // Red and blue stay in the low half, green moves to the high half, so one
  // multiply scales all three without one channel running into the next.
  const uint32_t spread = (uint32_t(colour) | (uint32_t(colour) << 16)) & 0x07E0F81Fu;
  const uint32_t scaled = ((spread * uint32_t(level)) >> 5) & 0x07E0F81Fu;
  return Pixel565((scaled & 0xFFFF) | (scaled >> 16));
}

// Negative sizes become zero, giving an empty clip rectangle, and then drawIndexed draws nothing.
void Renderer3D::setViewport(int left, int top, int width, int height) {
  m_viewLeft = left;
  m_viewTop = top;
  m_viewWidth = std::max(0, width);
  m_viewHeight = std::max(0, height);
  updateClip();
}

// The clip is the viewport in frame coordinates, cut to the frame's bounds once clear() has bound
// a frame. Right and bottom are exclusive.
void Renderer3D::updateClip() {
  Rect r{m_viewLeft, m_viewTop, m_viewLeft + m_viewWidth, m_viewTop + m_viewHeight};
  if (m_frame) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, m_frame->width());
    r.bottom = std::min(r.bottom, m_frame->height());
  }
  m_clip = r;
}

void Renderer3D::translate(int32_t x, int32_t y, int32_t z) {
  m_translate[0] = x;
  m_translate[1] = y;
  m_translate[2] = z;
}

// Angles accumulate in degrees until clear() resets them; calling rotate(30, 0, 1, 0) twice leaves
// 60 degrees about y. Only the whole-degree part is used when drawing.
void Renderer3D::rotate(double angle, int ax, int ay, int az) {
  m_angle[0] += angle * ax;
  m_angle[1] += angle * ay;
  m_angle[2] += angle * az;
}

// Stores the unit direction in 10-bit fixed point. For example, (3072, 4096, 0) has length
// isqrt(26214400) = 5120 and becomes (614, 819, 0). The 64-bit products keep large components from
// overflowing.
void Renderer3D::setLight(int32_t x, int32_t y, int32_t z) {
  const int64_t length = Fixed::isqrt(int64_t(x) * x + int64_t(y) * y + int64_t(z) * z);
  m_lightOn = length != 0;
  if (!m_lightOn) {
    m_light[0] = m_light[1] = m_light[2] = 0;
    return;
  }
  m_light[0] = static_cast<int32_t>(int64_t(x) * Fixed::kOne / length);
  m_light[1] = static_cast<int32_t>(int64_t(y) * Fixed::kOne / length);
  m_light[2] = static_cast<int32_t>(int64_t(z) * Fixed::kOne / length);
}

// Any capability other than Lighting sets the polygon-offset flag.
void Renderer3D::enable(Capability c) {
  if (c == Capability::Lighting) m_lighting = true;
  else m_polygonOffset = true;
}

void Renderer3D::disable(Capability c) {
  if (c == Capability::Lighting) m_lighting = false;
  else m_polygonOffset = false;
}

void Renderer3D::setColor(uint8_t r, uint8_t g, uint8_t b) { m_colour = rgbColour(r, g, b); }

// A null array also forces the count to zero, so every index counts as out of range.
void Renderer3D::setVertexArray(const int32_t* vertices, size_t count) {
  m_vertices = vertices;
  m_vertexCount = vertices ? count : 0;
}

void Renderer3D::setColorArray(const uint8_t* colors) { m_colours = colors; }
void Renderer3D::setNormalArray(const int32_t* normals) { m_normals = normals; }

void Renderer3D::enableArray(ArrayKind kind) {
  switch (kind) {
    case ArrayKind::Vertex: m_vertexOn = true; break;
    case ArrayKind::Color: m_colourOn = true; break;
    case ArrayKind::Normal: m_normalOn = true; break;
  }
}

void Renderer3D::disableArray(ArrayKind kind) {
  switch (kind) {
    case ArrayKind::Vertex: m_vertexOn = false; break;
    case ArrayKind::Color: m_colourOn = false; break;
    case ArrayKind::Normal: m_normalOn = false; break;
  }
}

// Reallocates only when the frame's size has changed. assign fills with zero, the value of an
// empty pixel, since every projected depth is positive.
void Renderer3D::ensureDepthBuffer() {
  if (!m_frame) return;
  if (m_depthWidth == m_frame->width() && m_depthHeight == m_frame->height()) return;
  m_depthWidth = m_frame->width();
  m_depthHeight = m_frame->height();
  m_depth.assign(size_t(m_depthWidth) * size_t(m_depthHeight), 0);
}

// When the size matches, the existing buffer is zeroed in place; otherwise ensureDepthBuffer
// allocates a zeroed one. Translation, light, colour and arrays are kept.
void Renderer3D::clear(FrameBuffer& frame) {
  m_frame = &frame;
  if (m_depthWidth == frame.width() && m_depthHeight == frame.height()) {
    std::fill(m_depth.begin(), m_depth.end(), 0);
  } else {
    ensureDepthBuffer();
  }
  m_angle[0] = m_angle[1] = m_angle[2] = 0;
  updateClip();
}

// Coordinates outside the buffer read as 0, the same as an untouched pixel.
int32_t Renderer3D::depthAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_depthWidth || y >= m_depthHeight) return 0;
  return m_depth[size_t(y) * size_t(m_depthWidth) + size_t(x)];
}

// Fills m_transformed only for the indices this draw references. m_stamp records which draw last
// transformed each vertex, so an index shared by several triangles is rotated and projected once.
// When the 32-bit stamp wraps to zero, all stamps are reset so an old mark cannot match.
void Renderer3D::transformVertices(size_t count, const uint16_t* indices) {
  if (m_transformed.size() < m_vertexCount) {
    m_transformed.resize(m_vertexCount);
    m_stamp.resize(m_vertexCount, 0);
  }
  if (++m_drawStamp == 0) {
    std::fill(m_stamp.begin(), m_stamp.end(), 0);
    m_drawStamp = 1;
  }
  const auto& sine = sineTable();
  const auto& cosine = cosineTable();
  // Angles are looked up as whole degrees: 45.9 uses the entry for 45.
  const int ix = degreeIndex(m_angle[0]), iy = degreeIndex(m_angle[1]), iz = degreeIndex(m_angle[2]);
  const int64_t sx = sine[ix], cx = cosine[ix], sy = sine[iy], cy = cosine[iy], sz = sine[iz], cz = cosine[iz];
  // About x, then y, then z; every product shifted right by 10.
  auto rotated = [&](const int32_t* v, int64_t out[3]) {
    const int64_t x = v[0], y = v[1], z = v[2];
    // Each product of a coordinate with a 1024-scaled sine or cosine is shifted back by 10,
    // keeping the vertex's fixed-point scale. For example, a 90-degree turn about x maps y = 1024,
    // z = 0 to z1 = 1024.
    const int64_t y1 = ((y * cx) >> 10) - ((z * sx) >> 10);
    const int64_t z1 = ((z * cx) >> 10) + ((y * sx) >> 10);
    const int64_t x2 = ((x * cy) >> 10) + ((z1 * sy) >> 10);
    out[2] = ((z1 * cy) >> 10) - ((x * sy) >> 10);
    out[0] = ((x2 * cz) >> 10) - ((y1 * sz) >> 10);
    out[1] = ((x2 * sz) >> 10) + ((y1 * cz) >> 10);
  };
  // Centre of the viewport in pixels; projected coordinates are offsets from it.
  const int64_t height = m_viewHeight;
  const int64_t centreX = m_viewLeft + m_viewWidth / 2;
  const int64_t centreY = m_viewTop + m_viewHeight / 2;
  for (size_t k = 0; k < count; ++k) {
    const uint16_t i = indices[k];
    // Out-of-range indices are left alone here; usable() in drawIndexed rejects them again,
    // dropping their primitive.
    if (i >= m_vertexCount || m_stamp[i] == m_drawStamp) continue;
    m_stamp[i] = m_drawStamp;
    Transformed& t = m_transformed[i];
    int64_t p[3];
    rotated(m_vertices + size_t(i) * 3, p);
    t.x = p[0] + m_translate[0];
    t.y = p[1] + m_translate[1];
    t.z = p[2] + m_translate[2];
    // A surface is seen from its back when its normal, turned with the
    // scene, points away from the eye (at the origin, looking down -z).
    t.back = false;
    if (m_normalOn && m_normals) {
      int64_t n[3];
      rotated(m_normals + size_t(i) * 3, n);
      t.back = n[0] * t.x + n[1] * t.y + n[2] * t.z > 0;
    }
    // Less than one unit in front of the eye: not drawn.
    t.visible = t.z < -Fixed::kOne && height > 0;
    if (!t.visible) continue;
    // w is viewport height over distance, scaled by 2^19. With height 240 and z = -2048, w =
    // 61440, and a point at x = 1024 lands (61440 × 1024) >> 19 = 120 pixels right of centre: one
    // unit at distance two spans half the height.
    const int64_t w = -((height << 19) / t.z);
    t.depth = w;
    t.sx = centreX + ((w * t.x) >> 19);
    t.sy = centreY - ((w * t.y) >> 19);
    // Culling far-off coordinates keeps later raster products within int64. The cap on w keeps
    // both the depth and the depth minus kSurfaceBias within int32.
    t.visible = t.sx > -kMaxScreen && t.sx < kMaxScreen && t.sy > -kMaxScreen && t.sy < kMaxScreen &&
                w < (int64_t(1) << 31) - kSurfaceBias;
  }
}

// Uses the per-vertex bytes when the colour array is on and set, otherwise the colour of the last
// setColor; either is packed to RGB565.
Pixel565 Renderer3D::vertexColour(size_t index) const {
  if (m_colourOn && m_colours) {
    const uint8_t* c = m_colours + index * 3;
    return rgb565(rgbColour(c[0], c[1], c[2]));
  }
  return rgb565(m_colour);
}

// The dot product of two 1024-scaled vectors carries 1024² scale. Dividing by 1024 brings d back
// to 10-bit fixed point, so a unit normal facing the light gives about 1024.
Pixel565 Renderer3D::litColour(Pixel565 colour, const int32_t* n, bool back) const {
  int64_t d = (int64_t(m_light[0]) * n[0] + int64_t(m_light[1]) * n[1] + int64_t(m_light[2]) * n[2]) / 1024;
  // Both sides of a surface are lit: seen from the back, its normal is the
  // one turned towards the viewer.
  if (back) d = -d;
  // d = 1024 gives 31 + 12, clamped to 31; d = 512 gives floor(15.5) + 12 = 27; d = 0 or any
  // negative d gives 12. So sides facing away keep 12/32 of their colour, and floorDiv rounds
  // negative products down.
  const int64_t level = std::clamp<int64_t>(floorDiv(d * 31, 1024) + 12, 12, 31);
  return lightPixel(colour, static_cast<int>(level));
}

// Draws nothing without a bound frame, an index array, an enabled vertex array or a non-empty
// clip. The depth buffer and clip are refreshed before the transform, so depth writes and raster
// limits match the frame current at this call.
void Renderer3D::drawIndexed(DrawMode mode, size_t count, const uint16_t* indices) {
  if (!m_frame || !indices || !m_vertexOn || !m_vertices || m_clip.empty()) return;
  ensureDepthBuffer();
  updateClip();
  if (m_clip.empty()) return;
  transformVertices(count, indices);
  // Lighting needs the capability, a non-zero light direction and an enabled normal array;
  // otherwise colours pass through unlit.
  const bool lit = m_lighting && m_lightOn && m_normalOn && m_normals;
  auto colourOf = [&](uint16_t i) {
    const Pixel565 c = vertexColour(i);
    return lit ? litColour(c, m_normals + size_t(i) * 3, m_transformed[i].back) : c;
  };
  // A primitive is drawn only if all its vertices are in range and passed the projection and
  // culling tests.
  auto usable = [&](uint16_t i) { return i < m_vertexCount && m_transformed[i].visible; };
  switch (mode) {
    case DrawMode::Points:
      for (size_t k = 0; k < count; ++k) {
        if (usable(indices[k])) drawPoint(m_transformed[indices[k]], colourOf(indices[k]));
      }
      break;
    case DrawMode::Lines:
      // Indices are consumed in pairs, and an odd trailing index is ignored. Each line takes the
      // colour of its first vertex.
      for (size_t k = 0; k + 1 < count; k += 2) {
        const uint16_t a = indices[k], b = indices[k + 1];
        if (usable(a) && usable(b)) drawLine(m_transformed[a], m_transformed[b], colourOf(a));
      }
      break;
    case DrawMode::Triangles: {
      const bool smooth = m_shade == ShadeModel::Smooth;
      // Indices are consumed in triples; one or two trailing indices are ignored.
      for (size_t k = 0; k + 2 < count; k += 3) {
        const uint16_t i[3] = {indices[k], indices[k + 1], indices[k + 2]};
        if (!usable(i[0]) || !usable(i[1]) || !usable(i[2])) continue;
        ScreenVertex v[3];
        const Pixel565 flat = smooth ? 0 : colourOf(i[1]);
        for (int j = 0; j < 3; ++j) {
          const Transformed& t = m_transformed[i[j]];
          v[j] = {t.sx, t.sy, t.depth, smooth ? colourOf(i[j]) : flat};
        }
        // fillPolygon interpolates the three vertex colours only when smooth is set.
        fillPolygon(v, 3, smooth);
      }
      break;
    }
  }
}

void Renderer3D::drawPoint(const Transformed& t, Pixel565 colour) {
  // A 3 x 3 square, skipped within one pixel of the clip rectangle's edge.
  if (t.sx < m_clip.left + 1 || t.sx > m_clip.right - 2 || t.sy < m_clip.top + 1 || t.sy > m_clip.bottom - 2) return;
  const int x = static_cast<int>(t.sx) - 1, y = static_cast<int>(t.sy) - 1;
  const int32_t depth = static_cast<int32_t>(t.depth);
  int32_t* z = m_depth.data() + size_t(y) * size_t(m_depthWidth) + size_t(x);
  // Only the depth at the square's top-left pixel is tested; when it passes, all nine pixels take
  // the colour and depth. Points are written without the surface bias, so they stay over a surface
  // at the same depth.
  if (!(*z < depth)) return;
  for (int r = 0; r < 3; ++r) {
    Pixel565* p = m_frame->row(y + r) + x;
    int32_t* zr = z + size_t(r) * size_t(m_depthWidth);
    for (int c = 0; c < 3; ++c) {
      p[c] = colour;
      zr[c] = depth;
    }
  }
}

// Both ends are clipped to the clip rectangle, with depth interpolated linearly in screen space.
// The line is then stepped with Bresenham's error term, one pixel per step along the longer axis.
// Depth carries 10 extra fraction bits so sub-unit steps accumulate; like points, lines are tested
// without the surface bias.
void Renderer3D::drawLine(const Transformed& a, const Transformed& b, Pixel565 colour) {
  int64_t x0 = a.sx, y0 = a.sy, d0 = a.depth, x1 = b.sx, y1 = b.sy, d1 = b.depth;
  const int64_t minX = m_clip.left, maxX = m_clip.right - 1, minY = m_clip.top, maxY = m_clip.bottom - 1;
  // Cohen-Sutherland clipping; depth follows the clipped end.
  auto code = [&](int64_t x, int64_t y) {
    return (x < minX ? 1 : 0) | (x > maxX ? 2 : 0) | (y < minY ? 4 : 0) | (y > maxY ? 8 : 0);
  };
  int c0 = code(x0, y0), c1 = code(x1, y1);
  // At most eight clipping passes; an end still outside afterwards drops the line at the check
  // below.
  for (int guard = 0; guard < 8; ++guard) {
    if ((c0 | c1) == 0) break;
    if (c0 & c1) return;
    // Moves whichever end is outside, starting with the first. Because the other end is not beyond
    // the same edge, the divisor y1 - y0 or x1 - x0 is never zero.
    const int out = c0 ? c0 : c1;
    int64_t x = 0, y = 0, d = 0;
    if (out & 4 || out & 8) {
      y = (out & 4) ? minY : maxY;
      x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
      d = d0 + (d1 - d0) * (y - y0) / (y1 - y0);
    } else {
      x = (out & 1) ? minX : maxX;
      y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
      d = d0 + (d1 - d0) * (x - x0) / (x1 - x0);
    }
    if (out == c0) {
      x0 = x, y0 = y, d0 = d, c0 = code(x0, y0);
    } else {
      x1 = x, y1 = y, d1 = d, c1 = code(x1, y1);
    }
  }
  if (c0 | c1) return;
  const int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int64_t steps = std::max(dx, dy);
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Example: depths 1000 and 2000 over 10 steps give depthStep (1000 << 10) / 10 = 102400, which
  // is 100 whole units per pixel.
  const int64_t depthStep = steps ? ((d1 - d0) << 10) / steps : 0;
  int64_t depth = d0 << 10;
  int64_t x = x0, y = y0, err = dx - dy;
  for (int64_t i = 0; i <= steps; ++i) {
    const size_t at = size_t(y) * size_t(m_depthWidth) + size_t(x);
    const int32_t d = static_cast<int32_t>(depth >> 10);
    if (m_depth[at] < d) {
      m_depth[at] = d;
      m_frame->row(static_cast<int>(y))[x] = colour;
    }
    depth += depthStep;
    // Doubling err avoids halves. x moves when the error allows a horizontal step and y when it
    // allows a vertical one; on a diagonal both move in one step.
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

namespace {

// One edge of a polygon chain walked down the scan lines: x, depth and the
// three colour channels as 10-bit fixed-point values with their per-line
// steps.
struct EdgeWalk {
  int64_t value[5] = {};
  int64_t step[5] = {};

  // Steps are per scan line: x from 0 to 100 over dy = 50 gives step 2048, two pixels per line.
  // value is set for scan line y rather than p.y, so an edge starting above the clip begins at its
  // first drawn line. A horizontal edge (dy 0) gets zero steps.
  void start(const Renderer3D::ScreenVertex& p, const Renderer3D::ScreenVertex& q, int64_t y) {
    const int64_t dy = q.y - p.y;
    const int64_t from[5] = {p.x, p.depth, red565(p.colour), green565(p.colour), blue565(p.colour)};
    const int64_t to[5] = {q.x, q.depth, red565(q.colour), green565(q.colour), blue565(q.colour)};
    for (int k = 0; k < 5; ++k) {
      step[k] = dy > 0 ? ((to[k] - from[k]) << 10) / dy : 0;
      // The colours then get 1 << 9 added, half of one channel unit, so the later >> 10 rounds to
      // nearest instead of down.
      value[k] = (from[k] << 10) + step[k] * (y - p.y);
    }
    // Colours start half a step up, so truncated steps still reach the
    // far vertex's value.
    for (int k = 2; k < 5; ++k) value[k] += 1 << 9;
  }
  // Moves every tracked value one scan line down.
  void advance() {
    for (int k = 0; k < 5; ++k) value[k] += step[k];
  }
};

}  // namespace

// Fills row y from xl to xr inclusive, cut to m_clip. The ends may come in either order and are
// swapped together with their depths and colours. Depth and colour step per pixel by their
// difference over the width: a span 4 pixels wide from depth 0 to 4096 adds 1024 per pixel.
void Renderer3D::span(int64_t y, int64_t xl, int64_t xr, int64_t dl, int64_t dr, const int64_t* cl,
                      const int64_t* cr, bool smooth) {
  // dl, dr and the colours are 10-bit fixed point; xl, xr whole pixels.
  if (xl > xr) {
    std::swap(xl, xr);
    std::swap(dl, dr);
    std::swap(cl, cr);
  }
  if (xr < m_clip.left || xl >= m_clip.right) return;
  const int64_t width = xr - xl;
  const int64_t depthStep = width ? (dr - dl) / width : 0;
  int64_t colour[3] = {cl[0], cl[1], cl[2]};
  int64_t colourStep[3] = {0, 0, 0};
  if (smooth && width) {
    for (int k = 0; k < 3; ++k) colourStep[k] = (cr[k] - cl[k]) / width;
  }
  int64_t from = xl;
  int64_t depth = dl;
  // Pixels left of the clip are skipped by advancing depth and colour as if they had been drawn,
  // keeping the interpolation aligned with the unclipped span.
  if (from < m_clip.left) {
    const int64_t skip = m_clip.left - from;
    depth += depthStep * skip;
    for (int k = 0; k < 3; ++k) colour[k] += colourStep[k] * skip;
    from = m_clip.left;
  }
  const int64_t to = std::min<int64_t>(xr, m_clip.right - 1);
  Pixel565* row = m_frame->row(static_cast<int>(y));
  int32_t* zrow = m_depth.data() + size_t(y) * size_t(m_depthWidth);
  // Flat mode paints the left end's colour; drawIndexed gives flat triangles one colour on every
  // vertex.
  const Pixel565 flat = pack565(static_cast<int>(cl[0] >> 10), static_cast<int>(cl[1] >> 10), static_cast<int>(cl[2] >> 10));
  for (int64_t x = from; x <= to; ++x) {
    // Surface depth is lowered by kSurfaceBias before the test and the store, so a point or line
    // at the same depth compares greater and is drawn over it.
    const int32_t biased = static_cast<int32_t>((depth >> 10) - kSurfaceBias);
    if (zrow[x] < biased) {
      zrow[x] = biased;
      // The clamps keep each channel within its 5- or 6-bit field, so pack565 cannot spill into a
      // neighbour.
      row[x] = smooth ? pack565(static_cast<int>(std::clamp<int64_t>(colour[0] >> 10, 0, 31)),
                                static_cast<int>(std::clamp<int64_t>(colour[1] >> 10, 0, 63)),
                                static_cast<int>(std::clamp<int64_t>(colour[2] >> 10, 0, 31)))
                      : flat;
    }
    depth += depthStep;
    if (smooth) {
      for (int k = 0; k < 3; ++k) colour[k] += colourStep[k];
    }
  }
}

// Accepts only triangles and quads, with the vertices taken in order around the outline. From the
// topmost vertex, one chain walks forward through the indices and the other backward (dir n - 1 is
// -1 modulo n), and each scan line is filled between their current x. With top = 0 and n = 3,
// chain 0 follows edge 0→1 and chain 1 edge 0→2.
void Renderer3D::fillPolygon(const ScreenVertex* v, int n, bool smooth) {
  if (!m_frame || n < 3 || n > 4) return;
  ensureDepthBuffer();
  int top = 0, bottom = 0;
  for (int i = 1; i < n; ++i) {
    if (v[i].y < v[top].y) top = i;
    if (v[i].y > v[bottom].y) bottom = i;
  }
  const int64_t yTop = v[top].y, yBottom = v[bottom].y;
  // A polygon entirely above or below the clip has nothing to fill.
  if (yBottom < m_clip.top || yTop >= m_clip.bottom) return;
  if (yTop == yBottom) {
    // All on one scan line: the span between the outermost vertices.
    int l = 0, r = 0;
    for (int i = 1; i < n; ++i) {
      if (v[i].x < v[l].x) l = i;
      if (v[i].x > v[r].x) r = i;
    }
    const int64_t cl[3] = {int64_t(red565(v[l].colour)) << 10, int64_t(green565(v[l].colour)) << 10,
                           int64_t(blue565(v[l].colour)) << 10};
    const int64_t cr[3] = {int64_t(red565(v[r].colour)) << 10, int64_t(green565(v[r].colour)) << 10,
                           int64_t(blue565(v[r].colour)) << 10};
    span(yTop, v[l].x, v[r].x, v[l].depth << 10, v[r].depth << 10, cl, cr, smooth);
    return;
  }
  // Two chains from the top vertex down to the bottom one, one walking the
  // vertices forwards and the other backwards.
  struct Chain {
    int from = 0, to = 0, dir = 1;
    EdgeWalk walk;
  } chains[2];
  // The rows drawn are the polygon's rows cut to the clip, inclusive at both ends.
  const int64_t yStart = std::max<int64_t>(yTop, m_clip.top);
  const int64_t yEnd = std::min<int64_t>(yBottom, m_clip.bottom - 1);
  for (int c = 0; c < 2; ++c) {
    Chain& chain = chains[c];
    chain.dir = c == 0 ? 1 : n - 1;
    chain.from = top;
    chain.to = (top + chain.dir) % n;
    // Skip edges that end above the first drawn line (and flat ones).
    for (int guard = 0; guard < n && v[chain.to].y < yStart; ++guard) {
      chain.from = chain.to;
      chain.to = (chain.to + chain.dir) % n;
    }
    for (int guard = 0; guard < n && v[chain.to].y == v[chain.from].y && chain.to != bottom; ++guard) {
      chain.from = chain.to;
      chain.to = (chain.to + chain.dir) % n;
    }
    chain.walk.start(v[chain.from], v[chain.to], yStart);
  }
  for (int64_t y = yStart; y <= yEnd; ++y) {
    for (Chain& chain : chains) {
      // An edge stays in use through its lower vertex's line; the walk moves on only once y passes
      // that vertex. The guards stop each search after n edges.
      if (y <= v[chain.to].y) continue;
      // Past the end of this edge: the next edge that reaches below y.
      for (int guard = 0; guard < n && y > v[chain.to].y && chain.to != bottom; ++guard) {
        chain.from = chain.to;
        chain.to = (chain.to + chain.dir) % n;
      }
      chain.walk.start(v[chain.from], v[chain.to], y);
    }
    const EdgeWalk& a = chains[0].walk;
    const EdgeWalk& b = chains[1].walk;
    // x is passed to span as whole pixels, truncated, while depth and colours stay in fixed point.
    span(y, a.value[0] >> 10, b.value[0] >> 10, a.value[1], b.value[1], a.value + 2, b.value + 2, smooth);
    for (Chain& chain : chains) chain.walk.advance();
  }
}

}  // namespace vantrel
