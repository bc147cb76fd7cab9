// Renderer3D: the fixed-point software renderer of the 3D graph view.
//
// Key concepts
// - A tiny fixed-function state machine over a FrameBuffer: the caller sets a
//   viewport, a translation, rotations, a light direction and a shade model,
//   points the renderer at vertex, colour and normal arrays and draws indexed
//   points, lines or triangles. Everything per vertex and per pixel is
//   integer arithmetic: coordinates, normals and the light are fixed point
//   with 10 fraction bits (1.0 = 1024), trigonometry is a table lookup at
//   whole degrees.
// - Vertex pipeline: rotate about x, then y, then z (products shifted right
//   by 10), add the translation; a vertex with z >= -1024 (less than one unit
//   in front of the eye) makes its whole primitive invisible; projection
//   w = -((height << 19) / z), screen = centre + ((w * coordinate) >> 19).
//   w is also the depth value: larger is nearer.
// - The depth buffer (one int per frame-buffer pixel) is allocated once and
//   reused; clear() zeroes it and resets the rotation angles, so each frame
//   applies its rotations afresh. Surfaces are written biased back by 64, so
//   that lines and points at the same depth pass the test over them.
// - Lighting: level = floor(dot(light, normal) * 31 / 1024) + 12, limited to
//   12 .. 31, multiplies each RGB565 channel by level / 32. The light is fixed
//   to the scene: normals are used as given, not rotated.
// - Flat shading lights one colour per triangle (colour and normal of its
//   second vertex); smooth shading lights every vertex and interpolates red,
//   green and blue across the triangle.
#pragma once

#include "ui/platform/frame_buffer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantrel {

namespace Fixed {
inline constexpr int kShift = 10;
inline constexpr int32_t kOne = 1 << kShift;
// Float to fixed point: multiplied by 1024 and truncated.
constexpr int32_t fromDouble(double v) { return static_cast<int32_t>(v * kOne); }
// Integer square root (floor) of a non-negative value.
int64_t isqrt(int64_t v);
}  // namespace Fixed

// Sine and cosine of 0 .. 360 whole degrees, x 1024 and truncated.
const std::array<int32_t, 361>& sineTable();
const std::array<int32_t, 361>& cosineTable();

enum class DrawMode : int { Points, Lines, Triangles };
enum class ShadeModel : int { Flat, Smooth };
enum class Capability : int { Lighting, PolygonOffset };
enum class ArrayKind : int { Vertex, Color, Normal };

// Lights an RGB565 colour: each channel times level / 32 (level 12 .. 31),
// the three channels scaled by one 32-bit product.
Pixel565 lightPixel(Pixel565 colour, int level);

class Renderer3D {
 public:
  // Depth bias of filled surfaces.
  static constexpr int kSurfaceBias = 64;
  // A projected coordinate beyond this many pixels drops its primitive, so
  // no raster arithmetic can overflow.
  static constexpr int64_t kMaxScreen = int64_t(1) << 26;

  void setViewport(int left, int top, int width, int height);
  // Sets the translation (fixed point).
  void translate(int32_t x, int32_t y, int32_t z);
  // Adds angle x ax, angle x ay, angle x az degrees to the three angles.
  void rotate(double angle, int ax, int ay, int az);
  // Normalises the direction; a zero vector disables the light.
  void setLight(int32_t x, int32_t y, int32_t z);
  void enable(Capability c);
  void disable(Capability c);
  void setShadeModel(ShadeModel model) { m_shade = model; }
  void setColor(uint8_t r, uint8_t g, uint8_t b);
  void setPointSize(float size) { m_pointSize = size; }
  void setLineWidth(float width) { m_lineWidth = width; }
  // Arrays stay owned by the caller: three ints per vertex (fixed point),
  // three bytes (red, green, blue) per vertex, three ints per normal.
  void setVertexArray(const int32_t* vertices, size_t count);
  void setColorArray(const uint8_t* colors);
  void setNormalArray(const int32_t* normals);
  void enableArray(ArrayKind kind);
  void disableArray(ArrayKind kind);

  // Targets `frame`, zeroes the depth buffer (allocating it at the frame's
  // size when needed) and resets the rotation angles.
  void clear(FrameBuffer& frame);
  // Draws `count` indices (one per point, two per line, three per triangle)
  // into the frame of the last clear(); indices beyond the vertex array are
  // skipped with their primitive.
  void drawIndexed(DrawMode mode, size_t count, const uint16_t* indices);

  // 4-vertex (quad) and 3-vertex polygons in screen space, for the filler
  // itself; x, y in pixels, depth as the projection gives it, colours RGB565.
  struct ScreenVertex {
    int64_t x = 0;
    int64_t y = 0;
    int64_t depth = 0;
    Pixel565 colour = 0;
  };
  void fillPolygon(const ScreenVertex* v, int n, bool smooth);

  // Read access for tests and the view.
  double angleX() const { return m_angle[0]; }
  double angleY() const { return m_angle[1]; }
  double angleZ() const { return m_angle[2]; }
  int32_t depthAt(int x, int y) const;
  const Rect& clipRect() const { return m_clip; }
  float pointSize() const { return m_pointSize; }
  float lineWidth() const { return m_lineWidth; }

 private:
  struct Transformed {
    int64_t x = 0, y = 0, z = 0;  // eye space, fixed point
    int64_t sx = 0, sy = 0, depth = 0;
    bool visible = false;
    bool back = false;  // its normal points away from the eye
  };

  void updateClip();
  void ensureDepthBuffer();
  void transformVertices(size_t count, const uint16_t* indices);
  Pixel565 vertexColour(size_t index) const;
  Pixel565 litColour(Pixel565 colour, const int32_t* normal, bool back) const;
  void drawPoint(const Transformed& t, Pixel565 colour);
  void drawLine(const Transformed& a, const Transformed& b, Pixel565 colour);
  void span(int64_t y, int64_t xl, int64_t xr, int64_t dl, int64_t dr, const int64_t* cl, const int64_t* cr,
            bool smooth);

  FrameBuffer* m_frame = nullptr;
  int m_viewLeft = 0, m_viewTop = 0, m_viewWidth = 0, m_viewHeight = 0;
  Rect m_clip;
  int32_t m_translate[3] = {0, 0, 0};
  double m_angle[3] = {0, 0, 0};
  int32_t m_light[3] = {0, 0, 0};
  bool m_lightOn = false;
  bool m_lighting = false;
  bool m_polygonOffset = false;
  ShadeModel m_shade = ShadeModel::Flat;
  Colour m_colour = 0xFFFFFF;
  float m_pointSize = 1;
  float m_lineWidth = 1;
  const int32_t* m_vertices = nullptr;
  size_t m_vertexCount = 0;
  const uint8_t* m_colours = nullptr;
  const int32_t* m_normals = nullptr;
  bool m_vertexOn = false, m_colourOn = false, m_normalOn = false;
  std::vector<int32_t> m_depth;
  int m_depthWidth = 0, m_depthHeight = 0;
  // Per-draw cache of transformed vertices, reused between calls.
  std::vector<Transformed> m_transformed;
  std::vector<uint32_t> m_stamp;
  uint32_t m_drawStamp = 0;
};

}  // namespace vantrel
