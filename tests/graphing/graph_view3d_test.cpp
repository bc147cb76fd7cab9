// The 3D items, view and page: grids and index lists, mapping into the cube
// with the cut, the item kinds' coordinates, gradient colours, normals,
// input by drag and keys, and painted surfaces.
#include "graphing/graph_page3d.h"
#include "graphing/graph_view3d.h"
#include "graphing/plot_item.h"
#include "core/node_pool.h"
#include "support/frame_hash.h"
#include "support/tree_builder.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

constexpr double kPi = 3.141592653589793;

std::unique_ptr<PlotItem3D> functionItem(const char16_t* text, const Window3D& w, bool lighting = true) {
  auto item = makePlotItem3D(Plot3DKind::Function);
  EXPECT_TRUE(item->setExpression(text));
  item->sample(w, 0);
  item->build(w, lighting);
  return item;
}

TEST(PlotItem3D, GridAndIndexLists) {
  const Window3D w{-5, 5, -5, 5, -5, 5};
  auto item = functionItem(u"x+y", w);
  EXPECT_EQ(item->pointCount(), 441u);
  EXPECT_EQ(item->triangles().size(), 800u * 3);
  EXPECT_EQ(item->lines().size(), 840u * 2);
  // Cell (0, 0): a = 0, b = 21: triangles (0, 1, 21) and (22, 1, 21).
  const std::vector<uint16_t> first(item->triangles().begin(), item->triangles().begin() + 6);
  EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 21, 22, 1, 21}));
  // World (x, y, z) is render (x', z', -y'), 10 fraction bits: the corner
  // (-5, -5) has z = -10, mapped to -20.
  const auto& v = item->vertices();
  EXPECT_EQ(v[0], -10 * 1024);
  EXPECT_EQ(v[1], -20 * 1024);
  EXPECT_EQ(v[2], 10 * 1024);
  // Point (i = 3, j = 0): x' = -10 + 3, height (-3.5 - 5) x 2.
  EXPECT_EQ(v[9], -7 * 1024);
  EXPECT_EQ(v[10], -17 * 1024);
}

TEST(PlotItem3D, PoleLosesOnlyTheCutCells) {
  // Heights beyond 100 mapped units (and failed samples) are missing; the
  // cells around them go, the rest of the surface stays.
  const Window3D w{-1, 1, -1, 1, -0.1, 0.1};  // z scale 100: the cut is |z| > 1
  auto item = functionItem(u"1/(x^2+y^2)", w);
  const int n = 21;
  auto missing = [&](int i, int j) {
    const double x = -1 + i * 0.1, y = -1 + j * 0.1, r2 = x * x + y * y;
    return r2 == 0 || std::fabs((1 / r2) * 100) > 100;
  };
  size_t cells = 0;
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < 20; ++i) {
      if (!missing(i, j) && !missing(i + 1, j) && !missing(i, j + 1) && !missing(i + 1, j + 1)) ++cells;
    }
  }
  ASSERT_GT(cells, 0u);
  ASSERT_LT(cells, 400u);
  EXPECT_EQ(item->triangles().size(), cells * 6);
  EXPECT_EQ(item->vertices()[size_t(10 * n + 10) * 3], kMissingVertex);
  for (uint16_t index : item->triangles()) EXPECT_NE(item->vertices()[size_t(index) * 3], kMissingVertex);
  for (uint16_t index : item->lines()) EXPECT_NE(item->vertices()[size_t(index) * 3], kMissingVertex);
}

TEST(PlotItem3D, KindsComputeTheirPoints) {
  struct Case {
    Plot3DKind kind;
    double a, b;
    double x, y, z;
  } cases[] = {
      {Plot3DKind::Function, 1, 2, 1, 2, 3},
      {Plot3DKind::Spherical, kPi / 2, 0, 3, 0, 0},        // rho = 3 on the equator
      {Plot3DKind::Spherical, 0, 1, 0, 0, 3},               // the pole
      {Plot3DKind::Cylindrical, 2, kPi / 2, 0, 2, 2 + kPi / 2},
  };
  const WString texts[] = {u"x+y", u"3", u"3", WString(u"r+") + kThetaChar};
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    auto item = makePlotItem3D(c.kind);
    ASSERT_TRUE(item->setExpression(texts[k])) << k;
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(item->evaluateAt(c.a, c.b, 0, x, y, z)) << k;
    EXPECT_NEAR(x, c.x, 1e-12) << k;
    EXPECT_NEAR(y, c.y, 1e-12) << k;
    EXPECT_NEAR(z, c.z, 1e-12) << k;
  }
  auto p = std::make_unique<ParametricItem3D>();
  ASSERT_TRUE(p->setExpressions(u"cos(u)", u"sin(u)", u"v"));
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(p->evaluateAt(kPi, 0.5, 0, x, y, z));
  EXPECT_NEAR(x, -1, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  EXPECT_EQ(z, 0.5);
  // Parametric grids sample their own ranges: u 0 .. 2π, v 0 .. π.
  p->setGrid(4, 2);
  p->sample(Window3D{}, 0);
  EXPECT_NEAR(p->xs()[2], -1, 1e-12);
  EXPECT_NEAR(p->zs()[14], kPi, 1e-12);
  // A component that does not compile fails the item.
  EXPECT_FALSE(p->setExpressions(u"u", u"", u"v"));
  EXPECT_FALSE(p->setExpression(u"u"));

  ScatterItem3D scatter;
  EXPECT_FALSE(scatter.setPoints({1, 2}, {1}, {1, 2}));
  ASSERT_TRUE(scatter.setPoints({1, 2, 3}, {4, 5, 6}, {7, 8, 9}));
  scatter.showLines = true;
  scatter.build(Window3D{}, true);
  EXPECT_EQ(scatter.pointCount(), 3u);
  EXPECT_TRUE(scatter.triangles().empty());
  EXPECT_EQ(scatter.lines(), (std::vector<uint16_t>{0, 1, 1, 2}));
}

Colour colourAt(const PlotItem3D& item, size_t p) {
  const auto& c = item.colours();
  return rgbColour(c[p * 3], c[p * 3 + 1], c[p * 3 + 2]);
}

TEST(PlotItem3D, GradientColoursFollowTheGrid) {
  const Window3D w{-5, 5, -5, 5, -5, 5};
  auto item = makePlotItem3D(Plot3DKind::Function);
  ASSERT_TRUE(item->setExpression(u"x*y"));
  item->setGrid(4, 2);
  item->colors = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0};
  item->colorMode = 2;
  item->sample(w, 0);
  item->build(w, false);
  // Along each row from colour 1 (top 5 bits) to colour 2, whatever the height.
  for (size_t row : {0u, 2u}) {
    EXPECT_EQ(colourAt(*item, row * 5), 0x0000F8u);
    EXPECT_EQ(colourAt(*item, row * 5 + 2), rgbColour(124, 0, 124));
    EXPECT_EQ(colourAt(*item, row * 5 + 4), 0xF80000u);
  }
  // Four colours: bilinear, rows from 1 -> 2 at the top to 3 -> 4 at the end.
  item->colorMode = 4;
  item->build(w, false);
  EXPECT_EQ(colourAt(*item, 0), 0x0000F8u);
  EXPECT_EQ(colourAt(*item, 4), 0xF80000u);
  EXPECT_EQ(colourAt(*item, 10), 0x00F800u);
  EXPECT_EQ(colourAt(*item, 14), 0xF8F8F8u);

  // Closed kinds: there and back along the row; four colours cycle.
  ParametricItem3D p;
  ASSERT_TRUE(p.setExpressions(u"u", u"v", u"1"));
  p.setGrid(8, 1);
  p.colors = item->colors;
  p.colorMode = 2;
  p.sample(w, 0);
  p.build(w, false);
  EXPECT_EQ(colourAt(p, 0), 0x0000F8u);
  EXPECT_EQ(colourAt(p, 4), 0xF80000u);
  EXPECT_EQ(colourAt(p, 8), 0x0000F8u);
  p.colorMode = 4;
  p.build(w, false);
  // n = 9: keys at 0, 2, 4, 6 and 8.
  EXPECT_EQ(colourAt(p, 2), 0xF80000u);
  EXPECT_EQ(colourAt(p, 4), 0x00F800u);
  EXPECT_EQ(colourAt(p, 6), 0xF8F8F8u);
  EXPECT_EQ(colourAt(p, 8), 0x0000F8u);
  // One colour: the item colour as it is.
  p.colorMode = 1;
  p.colors[0] = 0x123456;
  p.build(w, false);
  EXPECT_EQ(colourAt(p, 3), 0x123456u);
}

TEST(PlotItem3D, NormalsOfAPlaneAndASlope) {
  const Window3D w{-5, 5, -5, 5, -5, 5};
  auto flat = functionItem(u"1", w);
  for (size_t p = 0; p < flat->pointCount(); ++p) {
    EXPECT_EQ(flat->normals()[p * 3], 0);
    EXPECT_EQ(flat->normals()[p * 3 + 1], 1024);
    EXPECT_EQ(flat->normals()[p * 3 + 2], 0);
  }
  // z = x rises by 45 degrees to the right: the normal leans left.
  auto slope = functionItem(u"x", w);
  const size_t centre = 10 * 21 + 10;
  EXPECT_NEAR(slope->normals()[centre * 3], -724, 2);
  EXPECT_NEAR(slope->normals()[centre * 3 + 1], 724, 2);
  // Without lighting no normals are made.
  EXPECT_TRUE(functionItem(u"x", w, false)->normals().empty());
}

TEST(GraphView3D, DragAndKeysByTool) {
  GraphView3D view;
  view.setCanvas({0, 0, 200, 100});
  // Rotate: 400 pixels to the right gives 30 + 400 - 360.
  view.stylusDown(10, 10);
  view.stylusDrag(410, 10);
  EXPECT_FLOAT_EQ(view.angleY, 70);
  view.stylusUp(410, 30);
  EXPECT_FLOAT_EQ(view.angleX, 65);
  view.tool = Tool3D::Move;
  view.stylusDown(0, 0);
  view.stylusUp(20, 40);
  EXPECT_FLOAT_EQ(view.moveX, 1);
  EXPECT_FLOAT_EQ(view.moveY, -2);
  view.tool = Tool3D::Zoom;
  view.stylusDown(0, 0);
  view.stylusUp(0, 20);
  EXPECT_FLOAT_EQ(view.distance, -26);
  // Window: dragging up by the canvas height narrows each range by half its
  // span at each end... only while it stays non-empty.
  view.tool = Tool3D::Window;
  view.setWindow({-4, 4, -2, 2, -1, 1});
  view.stylusDown(0, 50);
  view.stylusUp(0, 40);  // up 10 of 100 pixels: 5 % of the span per side
  EXPECT_DOUBLE_EQ(view.window().xMin, -3.6);
  EXPECT_DOUBLE_EQ(view.window().yMax, 1.8);
  EXPECT_DOUBLE_EQ(view.window().zMax, 1);
  view.stylusDown(0, 200);
  view.stylusUp(0, 0);  // would invert the ranges: refused
  EXPECT_DOUBLE_EQ(view.window().xMin, -3.6);
  view.arrowKey(Arrow3D::Down);  // widens as a 20-pixel drag down
  EXPECT_DOUBLE_EQ(view.window().xMin, -3.6 - 0.72);

  struct Key {
    Tool3D tool;
    Arrow3D key;
    float angleX, angleY, moveX, moveY, distance;
  } keys[] = {
      {Tool3D::Rotate, Arrow3D::Up, 30, 30, 0, 0, -25},    {Tool3D::Rotate, Arrow3D::Down, 60, 30, 0, 0, -25},
      {Tool3D::Rotate, Arrow3D::Left, 45, 15, 0, 0, -25},  {Tool3D::Rotate, Arrow3D::Right, 45, 45, 0, 0, -25},
      {Tool3D::Move, Arrow3D::Up, 45, 30, 0, -1, -25},     {Tool3D::Move, Arrow3D::Left, 45, 30, 1, 0, -25},
      {Tool3D::Zoom, Arrow3D::Up, 45, 30, 0, 0, -24},      {Tool3D::Zoom, Arrow3D::Right, 45, 30, -1, 0, -25},
  };
  for (const Key& k : keys) {
    GraphView3D v;
    v.tool = k.tool;
    v.arrowKey(k.key);
    EXPECT_FLOAT_EQ(v.angleX, k.angleX);
    EXPECT_FLOAT_EQ(v.angleY, k.angleY);
    EXPECT_FLOAT_EQ(v.moveX, k.moveX);
    EXPECT_FLOAT_EQ(v.moveY, k.moveY);
    EXPECT_FLOAT_EQ(v.distance, k.distance);
  }
  GraphView3D wrap;
  for (int i = 0; i < 3; ++i) wrap.arrowKey(Arrow3D::Left);
  EXPECT_FLOAT_EQ(wrap.angleY, 345);
}

struct Painted {
  Painted(int pageKind, const char* tree, int size = 120) : page(pageKind), frame(size, size) {
    page.view().setCanvas({0, 0, size, size});
    WString error;
    ok = page.plotExpression(test::tree(tree), error);
    if (ok) page.view().paint(frame);
    nodePool().rewind();
  }
  size_t pixelsOf(Colour c) const {
    size_t n = 0;
    for (Pixel565 p : frame.pixels()) n += p == rgb565(c);
    return n;
  }
  GraphPage3D page;
  FrameBuffer frame;
  bool ok = false;
};

TEST(GraphView3D, PaintedSurfacesAndAxes) {
  Painted surface(PageKind::Function3D, "sin(x)*cos(y)");
  ASSERT_TRUE(surface.ok);
  // Background, the three axis colours and a lit surface are all there.
  EXPECT_GT(surface.pixelsOf(0xFFFFFF), 2000u);
  for (Colour axis : {0x00FF00u, 0x0000FFu, 0xFF0000u}) EXPECT_GT(surface.pixelsOf(axis), 5u) << axis;
  EXPECT_GT(surface.pixelsOf(0x000000), 100u);  // the mesh
  EXPECT_EQ(frameHash(surface.frame), 14743301219655019474ull) << "update only after checking the picture";

  // Lighting off, smooth shading and the axes off each change the picture;
  // a rotated view differs and turning back restores it.
  GraphView3D& view = surface.page.view();
  const uint64_t lit = frameHash(surface.frame);
  auto repaint = [&] {
    view.paint(surface.frame);
    return frameHash(surface.frame);
  };
  view.shadeModel = ShadeModel::Smooth;
  EXPECT_NE(repaint(), lit);
  view.shadeModel = ShadeModel::Flat;
  view.lighting = false;
  EXPECT_NE(repaint(), lit);
  view.lighting = true;
  view.arrowKey(Arrow3D::Right);
  EXPECT_NE(repaint(), lit);
  view.arrowKey(Arrow3D::Left);
  EXPECT_EQ(repaint(), lit);
  view.showAxes = false;
  EXPECT_NE(repaint(), lit);
  EXPECT_EQ(surface.pixelsOf(0x00FF00), 0u);

  // The other kinds draw too.
  for (auto [kind, tree] : {std::pair{PageKind::Parametric3D, "[cos(u)*sin(v), sin(u)*sin(v), cos(v)]"},
                            std::pair{PageKind::Spherical3D, "2"}, std::pair{PageKind::Cylindrical3D, "r"},
                            std::pair{PageKind::Scatter3D, "[[1, 2, 3], [1, 0, -1], [0, 2, 4]]"}}) {
    Painted other(kind, tree);
    ASSERT_TRUE(other.ok) << tree;
    EXPECT_GT(frameHash(other.frame), 0u);
    EXPECT_LT(other.pixelsOf(0xFFFFFF), 120u * 120u - 150u) << tree;
  }
}

TEST(GraphView3D, BothSidesOfASurfaceAreLit) {
  // A sphere in plain white, solid only: whichever way its normals point,
  // the side turned to the eye faces the light (0, 2, 2) from above, so most
  // of it is bright; lit from one side only it came out nearly all dark.
  for (auto [kind, tree] : {std::pair{PageKind::Spherical3D, "2"},
                            std::pair{PageKind::Parametric3D, "[cos(u)*sin(v), sin(u)*sin(v), cos(v)]"}}) {
    Painted sphere(kind, tree);
    ASSERT_TRUE(sphere.ok) << tree;
    GraphView3D& view = sphere.page.view();
    view.showAxes = false;
    for (auto& item : view.items) {
      item->colorMode = 1;
      item->colors[0] = 0xFFFFFF;
      item->showLines = false;
    }
    view.invalidateItems();
    view.paint(sphere.frame);
    size_t bright = 0, dark = 0;
    for (Pixel565 p : sphere.frame.pixels()) {
      if (p == rgb565(0xFFFFFF)) continue;  // the background
      const int green = (p >> 5) & 63;      // 63 x level / 32
      bright += green >= 40;
      dark += green < 30;
    }
    EXPECT_GT(bright, 200u) << tree;
    EXPECT_GT(bright, 3 * dark) << tree;
  }
}

TEST(GraphPage3D, ItemsWindowsAndRecord) {
  GraphPage3D page(PageKind::Parametric3D);
  EXPECT_EQ(page.title(), u"Parametric 3D");
  WString error;
  // One list of three components makes one item; two lists two items.
  ASSERT_TRUE(page.plotExpression(test::tree("[u, v, u*v]"), error));
  EXPECT_EQ(page.view().items.size(), 1u);
  ASSERT_TRUE(page.plotExpression(test::tree("[[u, v, 1], [v, u, 2]]"), error));
  EXPECT_EQ(page.view().items.size(), 2u);
  EXPECT_FALSE(page.plotExpression(test::tree("[u, v]"), error));
  EXPECT_EQ(error, u"Unable to plot");
  EXPECT_TRUE(page.view().items.empty());
  nodePool().rewind();

  // Window lists: letter, range and an optional point count per axis group.
  ASSERT_TRUE(page.setWindow(u's', 0, {0, 1, 10}));
  ASSERT_TRUE(page.setWindow(u't', 1, {-1, 1}));
  EXPECT_FALSE(page.setWindow(u's', 0, {0, 1, 0.5}));
  EXPECT_FALSE(page.setWindow(u's', 0, {0}));
  EXPECT_FALSE(page.setWindow(u's', 2, {0, 1}));
  ASSERT_TRUE(page.plotExpression(test::tree("[s, t, s*t]"), error));
  PlotItem3D& item = *page.view().items[0];
  int columns = 0, rows = 0;
  item.gridSize(columns, rows);
  EXPECT_EQ(columns, 10);
  EXPECT_EQ(rows, 48);
  EXPECT_EQ(page.fields()[6].label, u"s-min=");
  EXPECT_EQ(page.fields()[8].text, u"10");
  nodePool().rewind();

  // A function page's window lists are its x and y ranges, never empty.
  GraphPage3D function(PageKind::Function3D);
  EXPECT_FALSE(function.setWindow(u'x', 0, {1, 1}));
  ASSERT_TRUE(function.setWindow(u'x', 0, {-2, 2, 30}));
  EXPECT_EQ(function.view().window().xMin, -2);
  EXPECT_EQ(function.fields()[6].label, u"PlotPoints=");
  EXPECT_TRUE(function.setField(6, u"12"));
  EXPECT_FALSE(function.setField(6, u"0"));
  EXPECT_FALSE(function.setField(0, u"9"));  // x-min above x-max
  // A span beyond the doubles is refused too, so record and view agree.
  EXPECT_TRUE(function.setField(4, WString(u"-1") + CharCode::ExponentSign + u"308"));
  EXPECT_FALSE(function.setField(5, WString(u"1.7") + CharCode::ExponentSign + u"308"));
  EXPECT_EQ(function.record().window.zMax, 5);
  EXPECT_EQ(function.view().window().zMin, -1e308);
  EXPECT_FALSE(function.setWindow(u'x', 0, {-1e308, 1e308}));

  // The record round-trips through numbers; broken values are refused.
  function.view().angleY = 123;
  function.storeView();
  const std::vector<double> saved = function.recordValues();
  GraphPage3D restored(PageKind::Function3D);
  ASSERT_TRUE(restored.setRecordValues(saved));
  EXPECT_EQ(restored.recordValues(), saved);
  EXPECT_FLOAT_EQ(restored.view().angleY, 123);
  std::vector<double> broken = saved;
  broken[1] = broken[0];
  EXPECT_FALSE(restored.setRecordValues(broken));
  broken = saved;
  broken[22] = 1e9;
  EXPECT_FALSE(restored.setRecordValues(broken));

  // Scatter data: three lists of equal length, or a list of points.
  GraphPage3D scatter(PageKind::Scatter3D);
  EXPECT_TRUE(scatter.plotExpression(test::tree("[[1, 2], [3, 4], [5, 6]]"), error));
  EXPECT_EQ(scatter.view().items[0]->pointCount(), 2u);
  EXPECT_TRUE(scatter.plotExpression(test::tree("[[1, 2, 3], [3, 4, 5], [5, 6, 7], [0, 0, 0]]"), error));
  EXPECT_EQ(scatter.view().items[0]->pointCount(), 4u);
  EXPECT_FALSE(scatter.plotExpression(test::tree("[[1, 2], [3], [5, 6]]"), error));
  EXPECT_FALSE(scatter.plotExpression(test::tree("[x, 2, 3]"), error));
  nodePool().rewind();
}

TEST(GraphPage3D, WindowInputControlsAndTime) {
  GraphPage3D page(PageKind::Function3D);
  WString error;
  ASSERT_TRUE(page.plotExpression(test::tree("sin(x + T)"), error));
  nodePool().rewind();
  page.showControls = true;
  page.setCanvas({0, 0, 300, 200});
  FrameBuffer frame(300, 200);
  TestFont font(12);
  page.paint(frame, &font);
  const Rect view = page.view().canvas();
  EXPECT_GT(view.top, 0);
  EXPECT_LT(view.bottom, 200);

  // Keys act by the tool; Tab goes round the four tools.
  EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Left)));
  EXPECT_FLOAT_EQ(page.view().angleY, 15);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Tab)));
  EXPECT_EQ(page.view().tool, Tool3D::Rotate);
  EXPECT_FALSE(page.handleEvent(InputEvent::keyDown(Key::Escape)));
  // A drag in the canvas rotates, and the camera goes into the record.
  auto pointer = [&](InputType type, int x, int y) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return page.handleEvent(e);
  };
  const int x = (view.left + view.right) / 2, y = (view.top + view.bottom) / 2;
  EXPECT_TRUE(pointer(InputType::PointerDown, x, y));
  pointer(InputType::PointerMove, x + 10, y + 20);
  EXPECT_TRUE(pointer(InputType::PointerUp, x + 10, y + 20));
  page.paint(frame, &font);
  EXPECT_DOUBLE_EQ(page.record().angleY, 25);
  EXPECT_DOUBLE_EQ(page.record().angleX, 65);
  // The tool bar: the third button is "Zoom", the fifth the style.
  EXPECT_TRUE(pointer(InputType::PointerDown, view.left + 2, 3));
  pointer(InputType::PointerUp, view.left + 2, 3);
  EXPECT_EQ(page.view().tool, Tool3D::Rotate);
  int zoomX = 0;
  for (int px = 0; px < 300; ++px) {
    if (!pointer(InputType::PointerDown, px, 3)) continue;
    if (page.view().tool == Tool3D::Zoom) {
      zoomX = px;
      break;
    }
  }
  EXPECT_GT(zoomX, 0);

  // Enter edits the fields: typed text replaces the value, Enter applies it
  // and moves on; a value that is no constant is kept back.
  auto type = [&](const WString& text) {
    InputEvent e;
    e.type = InputType::TextInput;
    e.text = text;
    return page.handleEvent(e);
  };
  EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Enter)));
  EXPECT_TRUE(type(u"-2"));
  EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Enter)));
  EXPECT_EQ(page.view().window().xMin, -2);
  EXPECT_TRUE(type(u"q"));
  EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Enter)));
  EXPECT_EQ(page.view().window().xMax, 5);
  EXPECT_TRUE(type(WString(u"2") + CharCode::Pi));
  EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Tab)));
  EXPECT_DOUBLE_EQ(page.view().window().xMax, 2 * kPi);
  EXPECT_TRUE(page.handleEvent(InputEvent::keyDown(Key::Escape)));  // stops editing only
  EXPECT_FALSE(page.handleEvent(InputEvent::keyDown(Key::Escape)));

  // Time advances in steps while the window shows the page, and wraps.
  EXPECT_TRUE(page.usesTime());
  GraphPage3DRecord r = page.record();
  r.tStart = 0, r.tEnd = 0.25, r.tStep = 0.1;
  page.setRecord(r);
  EXPECT_TRUE(page.advance());
  EXPECT_TRUE(page.advance());
  EXPECT_NEAR(page.view().time, 0.2, 1e-12);
  EXPECT_TRUE(page.advance());
  EXPECT_EQ(page.view().time, 0);
  page.showControls = false;
  EXPECT_FALSE(page.advance());

  // A combined page takes the items of others with their own colours.
  GraphPage3D combined(PageKind::Combined3D);
  GraphPage3D empty(PageKind::Function3D);
  EXPECT_FALSE(combined.takeItemsFrom(empty));
  page.view().items[0]->colors[0] = 0x123456;
  ASSERT_TRUE(combined.takeItemsFrom(page));
  EXPECT_EQ(combined.itemCount(), 1);
  EXPECT_EQ(page.itemCount(), 0);
  combined.afterItem(0);
  EXPECT_EQ(combined.view().items[0]->colors[0], 0x123456u);
}

}  // namespace
}  // namespace vantrel
