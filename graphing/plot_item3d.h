// PlotItem3D: one surface, space grid or point set of a 3D graph view.
//
// Key concepts
// - An item samples its expression(s) on a grid of (columns + 1) x (rows + 1)
//   points over two parameter ranges, stores x, y, z per point (a failed
//   sample is kMissingSample) and turns the samples into the renderer's
//   arrays: fixed-point vertices, vertex colours, normals, a triangle index
//   list and a mesh-line index list.
// - The kinds: function z = f(x, y) over the window, parametric
//   (x, y, z)(u, v), spherical rho(theta, phi), cylindrical z(r, theta), and
//   scatter (points from three lists, one row, joined in order by lines).
// - Mapping: the window becomes the cube -10 .. 10 on every axis; world
//   (x, y, z) is drawn at render (x', z', -y'), so world z is up. A point
//   whose mapped coordinate lies beyond -100 .. 100 is cut (missing): a pole
//   loses its cells, the rest of the surface stays.
// - Missing points are vertices at the integer maximum that no index list
//   refers to: a cell is drawn only when its four corners are present.
// - Colours follow the grid, not the height: one colour, two (along each
//   row; closed kinds go there and back so their seam matches) or four
//   (bilinear for functions, cyclic along each row for the others).
#pragma once

#include "graphing/plot_evaluator.h"
#include "graphing/renderer3d.h"

#include <array>
#include <climits>
#include <limits>
#include <memory>
#include <vector>

namespace vantrel {

enum class Plot3DKind : int { Function = 0, Parametric = 1, Spherical = 2, Cylindrical = 3, Scatter = 4 };

struct Window3D {
  double xMin = -10, xMax = 10;
  double yMin = -10, yMax = 10;
  double zMin = -10, zMax = 10;
};

// A vertex with all coordinates at the integer maximum is a missing point.
inline constexpr int32_t kMissingVertex = INT32_MAX;
// Mapped coordinates beyond this many units are cut.
inline constexpr double kCubeCut = 100;
// The grid holds at most this many points (16-bit indices).
inline constexpr int kMaxGridPoints = 65536;

class PlotItem3D {
 public:
  virtual ~PlotItem3D() = default;
  virtual bool usesTime() const;
  // Compiles the text of a one-expression kind; false when it does not
  // compile (or the kind takes three components).
  virtual bool setExpression(WStringView text);
  // Copies expressions, settings and colours from an item of the same kind.
  virtual bool copyFrom(const PlotItem3D& other);
  // Hands the arrays to the renderer and draws points, surface and lines.
  virtual void draw(Renderer3D& renderer, bool lighting) const;
  // Samples the grid (function items over the window's x and y ranges).
  virtual void sample(const Window3D& window, double time);
  virtual void gridSize(int& columns, int& rows) const;
  // World point at parameters (a, b); false when it cannot be evaluated.
  virtual bool evaluateAt(double a, double b, double time, double& x, double& y, double& z);
  virtual Plot3DKind kind() const = 0;

  // Sets the grid (columns and rows of cells, at least 1, and at most
  // kMaxGridPoints points); false leaves it unchanged.
  bool setGrid(int columns, int rows);
  // Turns the samples into vertices, colours, normals and index lists.
  void build(const Window3D& window, bool lighting);

  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  size_t pointCount() const { return m_xs.size(); }
  const std::vector<double>& xs() const { return m_xs; }
  const std::vector<double>& ys() const { return m_ys; }
  const std::vector<double>& zs() const { return m_zs; }
  const std::vector<int32_t>& vertices() const { return m_vertices; }
  const std::vector<uint8_t>& colours() const { return m_colours; }
  const std::vector<int32_t>& normals() const { return m_normals; }
  const std::vector<uint16_t>& triangles() const { return m_triangles; }
  const std::vector<uint16_t>& lines() const { return m_lines; }
  const WString& text(int component = 0) const { return m_texts[component]; }

  bool visible = true;
  bool lighting = true;
  float lineWidth = 1.0f;
  float pointSize = 2.0f;
  bool showPoints = false;
  bool showLines = true;
  bool showSolid = true;
  // 1 single colour, 2 or 4 gradient colours.
  int colorMode = 2;
  // colors[0] .. colors[3] the item and gradient colours, colors[4] the
  // colour of mesh lines over a solid surface.
  std::array<Colour, 5> colors{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  // The sampling variables and their ranges (function items use the window).
  std::array<WChar, 2> variables{u'x', u'y'};
  double aMin = -10, aMax = 10;
  double bMin = -10, bMax = 10;
  bool valid = false;

 protected:
  // Whether the colours of a row go there and back (closed surfaces).
  virtual bool cyclicColours() const { return true; }
  bool bindAndEvaluate(PlotEvaluator& e, double a, double b, double time, double& out);
  void sampleParameters(double time);
  void allocate();
  void buildColours();
  void buildNormals();
  void buildIndices();

  std::array<PlotEvaluator, 3> m_evaluators;
  std::array<WString, 3> m_texts;
  int m_columns = 20;
  int m_rows = 20;
  std::vector<double> m_xs, m_ys, m_zs;
  std::vector<int32_t> m_vertices;
  std::vector<uint8_t> m_colours;
  std::vector<int32_t> m_normals;
  std::vector<uint16_t> m_triangles;
  std::vector<uint16_t> m_lines;
};

class FunctionItem3D : public PlotItem3D {
 public:
  Plot3DKind kind() const override { return Plot3DKind::Function; }
  void sample(const Window3D& window, double time) override;

 protected:
  bool cyclicColours() const override { return false; }
};

// (x, y, z)(u, v); the three components are compiled separately.
class ParametricItem3D : public PlotItem3D {
 public:
  ParametricItem3D();
  Plot3DKind kind() const override { return Plot3DKind::Parametric; }
  bool setExpression(WStringView) override { return false; }
  bool setExpressions(WStringView x, WStringView y, WStringView z);
  bool usesTime() const override;
  bool evaluateAt(double a, double b, double time, double& x, double& y, double& z) override;
};

// rho(theta, phi): x = rho sin(theta) cos(phi), y = rho sin(theta) sin(phi),
// z = rho cos(theta), the angles in radians whatever the angle mode.
class SphericalItem3D : public PlotItem3D {
 public:
  SphericalItem3D();
  Plot3DKind kind() const override { return Plot3DKind::Spherical; }
  bool evaluateAt(double a, double b, double time, double& x, double& y, double& z) override;
};

// z(r, theta): x = r cos(theta), y = r sin(theta).
class CylindricalItem3D : public PlotItem3D {
 public:
  CylindricalItem3D();
  Plot3DKind kind() const override { return Plot3DKind::Cylindrical; }
  bool evaluateAt(double a, double b, double time, double& x, double& y, double& z) override;
};

// Points from three lists, joined in order when lines are on.
class ScatterItem3D : public PlotItem3D {
 public:
  ScatterItem3D();
  Plot3DKind kind() const override { return Plot3DKind::Scatter; }
  bool setExpression(WStringView) override { return false; }
  bool usesTime() const override { return false; }
  // False when the lists differ in length, are empty or too long.
  bool setPoints(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z);
  void sample(const Window3D&, double) override {}
  void gridSize(int& columns, int& rows) const override;
  bool evaluateAt(double a, double, double, double& x, double& y, double& z) override;

 protected:
  bool cyclicColours() const override { return false; }
};

std::unique_ptr<PlotItem3D> makePlotItem3D(Plot3DKind kind);

}  // namespace vantrel
