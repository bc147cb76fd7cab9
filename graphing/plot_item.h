// PlotItem: one plotted object of a 2D graph view.
//
// Key concepts
// - An item owns its compiled expression(s) (PlotEvaluator), its sampling
//   parameters, the sampled values and their pixel images, and draws itself
//   into the frame buffer. The kinds (function, parametric, polar, implicit,
//   contour, vector field) share this one class and differ in how they
//   sample, map and draw.
// - The view drives an item in this order: allocate(width, height) sizes the
//   arrays, sample(window, time) evaluates, map(mapping) turns samples into
//   pixels, draw(frame, mapping) paints. Sampling is the only costly step;
//   a window-independent item (parametric, polar) is only remapped when the
//   window changes.
// - A sample whose evaluation fails is kMissingSample, and its pixel has
//   y = kNoPixel: lines are not drawn to or from it.
// - Function curves are broken where the function is not continuous between
//   two neighbouring samples (a pole or a jump: tan, 1/x, floor), found by
//   bisecting steep segments while sampling; genuinely steep continuous
//   stretches stay joined.
#pragma once

#include "graphing/plot_evaluator.h"
#include "ui/platform/frame_buffer.h"

#include <climits>
#include <limits>
#include <memory>
#include <vector>

namespace vantrel {

// Stored for a sample whose evaluation failed: the largest finite double.
inline constexpr double kMissingSample = std::numeric_limits<double>::max();
// The row of a point that has no pixel.
inline constexpr int kNoPixel = INT_MAX;

enum class PlotKind : int {
  Function = 0,
  Parametric = 1,
  Polar = 2,
  Implicit = 3,
  StatList = 4,     // statistics kinds: graphing/stat_plot.h
  Histogram = 5,
  Box = 6,
  Probability = 7,
  Contour = 9,
  VectorField = 10,
};

// Style codes of 2D curves.
namespace PlotStyle {
inline constexpr int Points = 0;
inline constexpr int Lines = 1;
inline constexpr int ThickLines = 2;
inline constexpr int FillDown = 3;
inline constexpr int FillUp = 4;
inline constexpr int FillToAxis = 5;
}  // namespace PlotStyle

// Flags of implicit items: which pixels the style draws.
namespace ImplicitFlags {
inline constexpr int Boundary = 1;       // boundary pixels in the boundary colour
inline constexpr int FillPositive = 2;   // non-negative region in the region colour
inline constexpr int FillNegative = 4;   // negative region in the region colour
}  // namespace ImplicitFlags

inline constexpr WChar kThetaChar = 229;
inline constexpr WChar kTimeChar = u'T';

struct PlotWindow {
  double xMin = -10;
  double xMax = 10;
  double yMin = -10;
  double yMax = 10;
};

// Where the window lands on the canvas: the canvas rectangle and the affine
// map from window coordinates to pixels (origin columns and rows relative to
// the canvas's left and top).
struct PlotMapping {
  Rect canvas;
  double scaleX = 1;  // pixels per unit
  double scaleY = 1;
  int originX = 0;    // column of x = 0
  int originY = 0;    // row of y = 0

  int width() const { return canvas.right - canvas.left; }
  int height() const { return canvas.bottom - canvas.top; }
  // Canvas-relative pixel of a coordinate, truncated and clamped far outside
  // the canvas so that huge values never overflow an int.
  int column(double x) const;
  int row(double y) const;
};

struct PixelPoint {
  int x = 0;
  int y = kNoPixel;
};

class PlotItem {
 public:
  virtual ~PlotItem() = default;

  // Compiles the text (an empty text fails) and marks the item invalid.
  virtual bool setExpression(WStringView text);
  virtual bool usesTime() const;
  virtual bool windowIndependent() const { return false; }
  virtual PlotKind kind() const = 0;
  // Copies expression(s), settings, colour, style and samples from an item
  // of the same kind; false for another kind.
  virtual bool copyFrom(const PlotItem& other) = 0;
  virtual int errorCode() const { return m_evaluator.error(); }
  // Function kinds: y at x = t. Parametric and polar: x in place of t and y
  // in out.
  virtual bool evaluateAt(double& t, double time, double& out);
  virtual bool evaluateSecond(double t, double time, double& out);
  // Extent of the present samples widened by margin x span on each side; a
  // kind without its own x leaves x untouched. False when nothing is present.
  virtual bool bounds(double& xMin, double& xMax, double& yMin, double& yMax, double margin) const;
  virtual bool allocate(int width, int height);
  virtual void sample(const PlotWindow& window, double time) = 0;
  virtual void map(const PlotMapping& mapping);
  virtual void draw(FrameBuffer& frame, const PlotMapping& mapping) const;
  // Samples for a canvas: -1 means one per pixel column plus one.
  virtual int pointCount(int width, int height) const;

  // Whether the item keeps its own x per sample (parametric, polar, vector).
  virtual bool hasOwnX() const { return false; }

  int count() const { return m_count; }
  const std::vector<double>& xs() const { return m_xs; }
  const std::vector<double>& ys() const { return m_ys; }
  const std::vector<PixelPoint>& pixels() const { return m_pixels; }
  const WString& text() const { return m_text; }
  PlotEvaluator& evaluator() { return m_evaluator; }

  Colour color = 0xFFFFFF;
  int style = PlotStyle::Lines;
  WChar variable = u'x';
  bool valid = false;

 protected:
  // Draws the curve of the pixel points by style (kinds 0, 1, 2); `joined(i)`
  // tells whether points i and i + 1 are connected.
  void drawCurve(FrameBuffer& frame, const PlotMapping& mapping, const std::vector<uint8_t>* breaks) const;

  PlotEvaluator m_evaluator;
  WString m_text;
  std::vector<double> m_xs;
  std::vector<double> m_ys;
  std::vector<PixelPoint> m_pixels;
  int m_count = 0;
  int m_width = 0;
  int m_height = 0;
};

// y = f(x), one sample per pixel column plus one.
class FunctionItem : public PlotItem {
 public:
  PlotKind kind() const override { return PlotKind::Function; }
  bool copyFrom(const PlotItem& other) override;
  void sample(const PlotWindow& window, double time) override;
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
  // Segment i (between samples i and i + 1) crosses a discontinuity.
  bool brokenAfter(int i) const { return i >= 0 && size_t(i) < m_breaks.size() && m_breaks[i] != 0; }

 private:
  bool continuousBetween(double x0, double y0, double x1, double y1, double pixelsPerUnit);
  std::vector<uint8_t> m_breaks;
};

// (x(u), y(u)) over [uMin, uMax] in `points` steps.
class ParametricItem : public PlotItem {
 public:
  ParametricItem() { variable = u'u'; }
  PlotKind kind() const override { return PlotKind::Parametric; }
  bool copyFrom(const PlotItem& other) override;
  bool setExpressions(WStringView xText, WStringView yText);
  bool usesTime() const override;
  bool windowIndependent() const override { return true; }
  bool hasOwnX() const override { return true; }
  bool evaluateAt(double& t, double time, double& out) override;
  bool evaluateSecond(double t, double time, double& out) override;
  void sample(const PlotWindow& window, double time) override;
  int pointCount(int width, int height) const override;

  double uMin = 0;
  double uMax = 6.283185307179586;
  int points = 48;

 protected:
  PlotEvaluator m_second;
  WString m_secondText;
};

// r(θ): x = r cos θ, y = r sin θ.
class PolarItem : public ParametricItem {
 public:
  PolarItem() { variable = kThetaChar; }
  PlotKind kind() const override { return PlotKind::Polar; }
  bool copyFrom(const PlotItem& other) override;
  bool usesTime() const override { return PlotItem::usesTime(); }
  bool evaluateAt(double& t, double time, double& out) override;
  bool evaluateSecond(double, double, double&) override { return false; }
  void sample(const PlotWindow& window, double time) override;
};

// f(x, y) = 0 on a grid, interpolated per pixel. Also the base of contours.
class ImplicitItem : public PlotItem {
 public:
  PlotKind kind() const override { return PlotKind::Implicit; }
  bool copyFrom(const PlotItem& other) override;
  // "a=b" becomes (a)-(b); a text without "=" is taken as it is; two or more
  // "=" (or one at either end) fail.
  bool setExpression(WStringView text) override;
  bool setGrid(int columns, int rows);
  bool bounds(double&, double&, double&, double&, double) const override { return false; }
  bool allocate(int width, int height) override;
  void sample(const PlotWindow& window, double time) override;
  void map(const PlotMapping&) override {}
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
  int pointCount(int, int) const override { return 0; }

  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  // Classification of canvas pixel (x, y): 1 non-negative, 2 boundary, 255
  // negative.
  uint8_t pixelClass(int x, int y) const { return m_classes[size_t(y) * size_t(m_width) + size_t(x)]; }

  int flags = ImplicitFlags::Boundary | ImplicitFlags::FillPositive;
  Colour boundaryColor = 0x000000;

 protected:
  void sampleGrid(const PlotWindow& window, double time);
  // The grid value at pixel (px, py), bilinearly interpolated; false when a
  // corner of its cell is missing.
  bool interpolate(int px, int py, double& value) const;

  int m_columns = 20;
  int m_rows = 20;
  std::vector<int> m_grid;
  std::vector<uint8_t> m_classes;
};

// Filled level regions and level lines of f(x, y).
class ContourItem : public ImplicitItem {
 public:
  ContourItem();
  PlotKind kind() const override { return PlotKind::Contour; }
  bool copyFrom(const PlotItem& other) override;
  bool setExpression(WStringView text) override { return PlotItem::setExpression(text); }
  void sample(const PlotWindow& window, double time) override;
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
  // Sets the region colours (two to four) and rebuilds the palette.
  void setRegionColors(const std::vector<Colour>& colors);
  const std::vector<Colour>& palette() const { return m_palette; }

  static constexpr int kLevelCount = 8;
  static constexpr uint8_t kLinePixel = 255;
  static constexpr uint8_t kNoLevel = 254;
  Colour lineColor = 0x000000;

 private:
  std::vector<Colour> m_regionColors{0xFF0000, 0x0000FF, 0x00FF00, 0xFF00FF};
  std::vector<Colour> m_palette;
};

// Arrows of (f(x, y), g(x, y)) at the cell centres of a grid.
class VectorFieldItem : public PlotItem {
 public:
  PlotKind kind() const override { return PlotKind::VectorField; }
  bool copyFrom(const PlotItem& other) override;
  bool setExpressions(WStringView fText, WStringView gText);
  bool usesTime() const override;
  bool hasOwnX() const override { return true; }
  bool bounds(double&, double&, double&, double&, double) const override { return false; }
  void sample(const PlotWindow& window, double time) override;
  void draw(FrameBuffer& frame, const PlotMapping& mapping) const override;
  int pointCount(int, int) const override { return 2 * columns * rows; }

  int columns = 10;
  int rows = 10;
  int screenWidth = 800;  // the arrow head grows on screens wider than 320

 private:
  PlotEvaluator m_second;
  WString m_secondText;
};

std::unique_ptr<PlotItem> makePlotItem(PlotKind kind);

// 0x00BBGGRR colour at fraction t (0..1) between a and b.
Colour interpolateColour(Colour a, Colour b, double t);

}  // namespace vantrel
