// The fixed-point 3D renderer on tiny frame buffers: covered pixels and
// depths of a triangle, lines, points, near-plane rejection, lighting levels,
// flat and smooth shading, whole-degree rotation and the depth bias.
//
// The scenes use a 16 x 16 buffer with the camera 16 units away: there one
// world unit is exactly one pixel (w = 512), the centre is pixel (8, 8) and
// world y grows upwards.
#include "graphing/renderer3d.h"
#include "support/frame_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace vantrel {
namespace {

constexpr int32_t U = Fixed::kOne;  // one unit
constexpr int32_t kDepth = 512;     // w at 16 units with a 16-pixel viewport

struct Scene {
  explicit Scene(int size = 16) : frame(size, size) {
    r.clear(frame);
    r.setViewport(0, 0, size, size);
    r.translate(0, 0, -16 * U);
  }
  void draw(DrawMode mode, std::vector<int32_t> v, std::vector<uint16_t> indices) {
    vertices = std::move(v);
    r.setVertexArray(vertices.data(), vertices.size() / 3);
    r.enableArray(ArrayKind::Vertex);
    r.drawIndexed(mode, indices.size(), indices.data());
  }
  std::set<std::pair<int, int>> covered() const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        if (frame.pixel(x, y) != 0) out.insert({x, y});
      }
    }
    return out;
  }
  FrameBuffer frame;
  Renderer3D r;
  std::vector<int32_t> vertices;
};

TEST(Renderer3D, TrianglePixelsAndBiasedDepth) {
  Scene s;
  s.r.setColor(255, 0, 0);
  // (0,0), (4,0), (0,4) project to (8,8), (12,8), (8,4).
  s.draw(DrawMode::Triangles, {0, 0, 0, 4 * U, 0, 0, 0, 4 * U, 0}, {0, 1, 2});
  std::set<std::pair<int, int>> expected;
  for (int y = 4; y <= 8; ++y) {
    for (int x = 8; x <= 8 + (y - 4); ++x) expected.insert({x, y});
  }
  EXPECT_EQ(s.covered(), expected);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool in = expected.count({x, y}) != 0;
      EXPECT_EQ(s.r.depthAt(x, y), in ? kDepth - Renderer3D::kSurfaceBias : 0) << x << "," << y;
      if (in) {
        EXPECT_EQ(s.frame.pixel(x, y), rgb565(0x0000FF));
      }
    }
  }
}

TEST(Renderer3D, ViewportClipsEveryPrimitive) {
  // A triangle far larger than the buffer, a long line and points outside:
  // nothing is written beyond the viewport (4,4)-(12,12).
  Scene s;
  s.r.setViewport(4, 4, 8, 8);
  s.r.translate(0, 0, -8 * U);  // one unit = one pixel again (height 8)
  s.r.setColor(255, 255, 255);
  s.draw(DrawMode::Triangles, {-100 * U, -100 * U, 0, 100 * U, -100 * U, 0, 0, 100 * U, 0}, {0, 1, 2});
  s.draw(DrawMode::Lines, {-50 * U, 3 * U, 0, 50 * U, -2 * U, 0}, {0, 1});
  for (const auto& [x, y] : s.covered()) {
    EXPECT_TRUE(x >= 4 && x < 12 && y >= 4 && y < 12) << x << "," << y;
  }
  EXPECT_EQ(s.covered().size(), 64u);
}

TEST(Renderer3D, NearPlaneRejection) {
  // A vertex exactly one unit in front of the eye is rejected; 1/1024 more
  // is drawn (a point, a line and a triangle sharing it).
  for (int32_t z : {-U, -U - 1}) {
    Scene s;
    s.r.translate(0, 0, z);
    s.r.setColor(255, 255, 255);
    s.draw(DrawMode::Points, {0, 0, 0}, {0});
    EXPECT_EQ(s.covered().size(), z == -U ? 0u : 9u) << z;
    Scene t;
    t.r.setColor(255, 255, 255);
    // The last vertex lies at eye depth z.
    t.draw(DrawMode::Triangles, {0, 0, 0, 4 * U, 0, 0, 0, 4 * U, 16 * U + z}, {0, 1, 2});
    t.draw(DrawMode::Lines, {0, 0, 0, 0, 0, 16 * U + z}, {0, 1});
    EXPECT_EQ(t.covered().empty(), z == -U) << z;
  }
}

TEST(Renderer3D, PointsAreThreeByThreeAndKeepOffTheEdge) {
  struct Case {
    int32_t x, y;  // world units
    size_t pixels;
  } cases[] = {{0, 0, 9}, {-7, 0, 9}, {-8, 0, 0}, {6, 0, 9}, {7, 0, 0}, {0, 7, 9}, {0, 8, 0}};
  for (const Case& c : cases) {
    Scene s;
    s.r.setColor(0, 255, 0);
    s.draw(DrawMode::Points, {c.x * U, c.y * U, 0}, {0});
    EXPECT_EQ(s.covered().size(), c.pixels) << c.x << "," << c.y;
    if (c.pixels) {
      EXPECT_EQ(s.r.depthAt(8 + c.x + 1, 8 - c.y + 1), kDepth);
    }
  }
  // The depth test is made once, at the top-left pixel: a nearer point over
  // a farther one replaces all nine pixels, a farther one none.
  Scene s;
  s.r.setColor(255, 0, 0);
  s.draw(DrawMode::Points, {0, 0, 0}, {0});
  s.r.setColor(0, 0, 255);
  s.draw(DrawMode::Points, {0, 0, -U}, {0});  // farther
  EXPECT_EQ(s.frame.pixel(8, 8), rgb565(0x0000FF));
  s.draw(DrawMode::Points, {0, 0, U}, {0});  // nearer
  for (int y = 7; y <= 9; ++y) {
    for (int x = 7; x <= 9; ++x) EXPECT_EQ(s.frame.pixel(x, y), rgb565(0xFF0000));
  }
}

TEST(Renderer3D, LinesAndTheSurfaceBias) {
  Scene s;
  s.r.setColor(255, 0, 0);
  s.draw(DrawMode::Lines, {-3 * U, 0, 0, 3 * U, 0, 0}, {0, 1});
  std::set<std::pair<int, int>> expected;
  for (int x = 5; x <= 11; ++x) expected.insert({x, 8});
  EXPECT_EQ(s.covered(), expected);
  EXPECT_EQ(s.r.depthAt(5, 8), kDepth);

  // Two coplanar triangles: the second does not overwrite the first, but a
  // line on the same plane is drawn over them.
  Scene t;
  const std::vector<int32_t> square = {-4 * U, -4 * U, 0, 4 * U, -4 * U, 0, -4 * U, 4 * U, 0};
  t.r.setColor(255, 0, 0);
  t.draw(DrawMode::Triangles, square, {0, 1, 2});
  t.r.setColor(0, 0, 255);
  t.draw(DrawMode::Triangles, square, {0, 1, 2});
  EXPECT_EQ(t.frame.pixel(6, 8), rgb565(0x0000FF));
  t.r.setColor(0, 255, 0);
  t.draw(DrawMode::Lines, {-4 * U, 0, 0, 0, 0, 0}, {0, 1});
  EXPECT_EQ(t.frame.pixel(6, 8), rgb565(0x00FF00));
}

TEST(Renderer3D, LightingLevels) {
  // The packed multiply equals each channel times level / 32, truncated.
  for (int level = 12; level <= 31; ++level) {
    for (Pixel565 c : {Pixel565(0xFFFF), Pixel565(0xF800), Pixel565(0x07E0), Pixel565(0x001F), Pixel565(0x8A51)}) {
      const int red = ((c >> 11) * level) / 32, green = (((c >> 5) & 63) * level) / 32, blue = ((c & 31) * level) / 32;
      EXPECT_EQ(lightPixel(c, level), Pixel565((red << 11) | (green << 5) | blue)) << c << " " << level;
    }
  }
  // level = floor(dot / 1024 * 31 / 1024) + 12, limited to 12 .. 31; the
  // light is normalised first. Both sides are lit: a normal pointing away
  // from the eye is turned towards it, after the scene's rotation (180
  // degrees about y turns the back side to the eye, and the light, which
  // turns with the scene, to the far side).
  struct Case {
    int32_t nx, ny, nz;
    int32_t lightZ;
    double turn;
    int level;
  } cases[] = {{0, 0, 1024, 5, 0, 31},   {0, 0, 300, 5, 0, 21},   {1024, 0, 0, 5, 0, 12},
               {0, 0, 33, 5, 0, 12},     {0, 0, 34, 5, 0, 13},    {0, 0, 1024, -5, 0, 12},
               {0, 0, -1024, 5, 0, 31},  {0, 0, -300, 5, 0, 21},  {0, 0, -1024, -5, 0, 12},
               {0, 0, -1024, 5, 180, 12}, {0, 0, 1024, 5, 180, 12}, {0, 0, 1024, -5, 180, 31}};
  for (const Case& c : cases) {
    Scene s;
    const std::vector<int32_t> normal = {c.nx, c.ny, c.nz};
    s.r.rotate(c.turn, 0, 1, 0);
    s.r.setLight(0, 0, c.lightZ * U);
    s.r.enable(Capability::Lighting);
    s.r.setNormalArray(normal.data());
    s.r.enableArray(ArrayKind::Normal);
    s.r.setColor(255, 255, 255);
    s.draw(DrawMode::Points, {0, 0, 0}, {0});
    EXPECT_EQ(s.frame.pixel(8, 8), lightPixel(0xFFFF, c.level)) << c.nz << " " << c.lightZ << " " << c.turn;
  }
  // A zero light direction turns the light off: colours stay unlit.
  Scene s;
  const std::vector<int32_t> normal = {0, 0, 1024};
  s.r.setLight(0, 0, 0);
  s.r.enable(Capability::Lighting);
  s.r.setNormalArray(normal.data());
  s.r.enableArray(ArrayKind::Normal);
  s.r.setColor(255, 255, 255);
  s.draw(DrawMode::Points, {0, 0, 0}, {0});
  EXPECT_EQ(s.frame.pixel(8, 8), 0xFFFF);
}

TEST(Renderer3D, FlatAndSmoothShading) {
  const std::vector<uint8_t> colours = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  const std::vector<int32_t> triangle = {-6 * U, -6 * U, 0, 6 * U, -6 * U, 0, -6 * U, 6 * U, 0};
  auto render = [&](ShadeModel model) {
    auto s = std::make_unique<Scene>();
    s->r.setShadeModel(model);
    s->r.setColorArray(colours.data());
    s->r.enableArray(ArrayKind::Color);
    s->draw(DrawMode::Triangles, triangle, {0, 1, 2});
    return s;
  };
  auto flat = render(ShadeModel::Flat);
  std::set<Pixel565> flatColours;
  for (const auto& [x, y] : flat->covered()) flatColours.insert(flat->frame.pixel(x, y));
  // Flat: the second vertex's colour everywhere.
  EXPECT_EQ(flatColours, std::set<Pixel565>{rgb565(0x00FF00)});

  auto smooth = render(ShadeModel::Smooth);
  EXPECT_EQ(smooth->covered(), flat->covered());
  EXPECT_EQ(smooth->frame.pixel(2, 14), rgb565(0x0000FF));  // at vertex 0 (red)
  EXPECT_EQ(smooth->frame.pixel(14, 14) & 0x07E0, 0x07E0 & rgb565(0x00FF00));
  std::set<Pixel565> smoothColours;
  for (const auto& [x, y] : smooth->covered()) smoothColours.insert(smooth->frame.pixel(x, y));
  EXPECT_GT(smoothColours.size(), 20u);
  EXPECT_EQ(frameHash(smooth->frame), 50774473089970961ull) << "update only after checking the picture";
}

TEST(Renderer3D, RotationUsesWholeDegreesAndClearResetsIt) {
  auto render = [](double angle) {
    Scene s(64);
    s.r.translate(0, 0, -64 * U);
    s.r.rotate(angle, 0, 0, 1);
    s.r.rotate(20, 1, 0, 0);
    s.r.setColor(255, 255, 0);
    s.draw(DrawMode::Triangles, {-20 * U, -20 * U, 0, 25 * U, -15 * U, 5 * U, -10 * U, 28 * U, -5 * U}, {0, 1, 2});
    return frameHash(s.frame);
  };
  EXPECT_EQ(render(30.7), render(30));
  EXPECT_NE(render(31), render(30));
  EXPECT_EQ(render(-330), render(30));
  EXPECT_EQ(render(390), render(30));
  // Rotation about z by 90 degrees turns (4, 0) into (0, 4).
  Scene s;
  s.r.rotate(90, 0, 0, 1);
  s.r.setColor(255, 255, 255);
  s.draw(DrawMode::Points, {4 * U, 0, 0}, {0});
  EXPECT_EQ(s.covered().count({8, 4}), 1u);
  EXPECT_EQ(s.r.angleZ(), 90);
  s.r.clear(s.frame);
  EXPECT_EQ(s.r.angleZ(), 0);
  EXPECT_EQ(s.r.depthAt(8, 4), 0);
}

TEST(Renderer3D, DepthBufferFollowsTheFrameSize) {
  // A first frame of 16 pixels, then a larger one: the depth buffer grows
  // with it and the whole new frame is drawable.
  Scene s;
  s.r.setColor(255, 255, 255);
  s.draw(DrawMode::Points, {0, 0, 0}, {0});
  FrameBuffer large(40, 40);
  s.r.clear(large);
  s.r.setViewport(0, 0, 40, 40);
  s.r.translate(0, 0, -40 * U);
  s.vertices = {18 * U, -18 * U, 0};
  s.r.setVertexArray(s.vertices.data(), 1);
  const uint16_t index = 0;
  s.r.drawIndexed(DrawMode::Points, 1, &index);
  EXPECT_EQ(large.pixel(38, 38), 0xFFFF);
  EXPECT_EQ(s.r.depthAt(38, 38), 512);
  // Indices beyond the vertex array are skipped.
  const uint16_t beyond[3] = {0, 7, 0};
  s.r.drawIndexed(DrawMode::Triangles, 3, beyond);
}

}  // namespace
}  // namespace vantrel
