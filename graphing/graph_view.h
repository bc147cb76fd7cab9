// GraphView: the 2D canvas of a graph page.
//
// Key concepts
// - The view keeps the window (xMin .. xMax, yMin .. yMax), samples its
//   PlotItems lazily when the window, the canvas size, the item count or the
//   time changed, maps the samples to pixels and paints, in this order: grid,
//   axes, items, tick marks and labels, the focus circle.
// - It is plain drawing code over a FrameBuffer and a canvas rectangle, so a
//   test or a headless tool can paint it without a window; the window's graph
//   page forwards its pointer, wheel and arrow-key input here.
// - Analysis markers (graph_analysis.h) and the trace cursor (trace.h) are
//   painted over the items; a tap on a marker and the arrow keys go to them
//   first.
// - Windows are repaired, never trusted: an empty or inverted window becomes
//   -10 .. 10 (y kept to the aspect), a degenerate y span is widened, and a
//   move or zoom that would leave a window the doubles cannot resolve (spans
//   below about 1e-12 of the values, or beyond 1e300) is not taken.
#pragma once

#include "graphing/graph_analysis.h"
#include "graphing/plot_item.h"
#include "graphing/trace.h"
#include "ui/platform/font.h"
#include "ui/platform/frame_buffer.h"

#include <memory>
#include <vector>

namespace vantrel {

struct TickGrid {
  double first = 0;
  double spacing = 1;
};

// Ticks of an axis: spacing 1 for a span of 20, otherwise the smallest power
// of two not below span / 20; the first tick is min - fmod(min, spacing).
TickGrid tickGrid(double min, double max);

// Whether a window can be sampled and mapped meaningfully.
bool usableWindow(double xMin, double xMax, double yMin, double yMax);

enum class GraphTool : int { Move = 0, Zoom = 1, Trace = 2, Focus = 3, Table = 4 };
enum class ArrowKey : int { Left, Right, Up, Down };

class GraphView {
 public:
  // The canvas inside the frame buffer.
  void setCanvas(const Rect& canvas) { m_canvas = canvas; }
  const Rect& canvas() const { return m_canvas; }

  // Sets the window; false (window unchanged) for non-finite bounds. An
  // empty or inverted window is accepted here and repaired on update.
  bool setWindow(double xMin, double xMax, double yMin, double yMax);
  // x as given, y centred on 0 with the span that keeps the canvas's aspect.
  void setWindowKeepingAspect(double xMin, double xMax);
  PlotWindow window() const { return {xMin, xMax, yMin, yMax}; }

  // Samples and maps every item that needs it (all of them with
  // `resampleAll`).
  void update(bool resampleAll = false);
  // Updates when needed, then paints everything into the canvas.
  void paint(FrameBuffer& frame, Font* font);
  // Marks every item for recomputation.
  void invalidateItems();

  double screenToX(int column) const;
  double screenToY(int row) const;
  const PlotMapping& mapping() const { return m_mapping; }

  // Pointer input in frame-buffer coordinates; the return value tells
  // whether the view changed and wants a repaint.
  bool stylusDown(int x, int y);
  bool stylusDrag(int x, int y);
  bool stylusUp(int x, int y);
  // Wheel steps (positive away from the user) zoom in about the pointer.
  bool wheel(int x, int y, int steps);
  bool arrowKey(ArrowKey key);

  bool usesTime() const;

  std::vector<std::unique_ptr<PlotItem>> items;
  double xMin = -10;
  double xMax = 10;
  double yMin = -10;
  double yMax = 10;
  bool autoWindow = false;
  bool showGrid = true;
  bool showTicks = true;
  bool showMarkers = true;
  Colour axisColor = 0x000000;
  Colour gridColor = 0xDCDCDC;
  Colour tickColor = 0x646464;
  Colour textColor = 0x000000;
  Colour backColor = 0xFFFFFF;
  int labelEvery = 5;
  GraphTool tool = GraphTool::Move;
  double time = 0;
  double timeStep = 0.1;
  bool paused = false;
  // The option "Always graph in radians": sampling runs in radians.
  bool alwaysRadians = false;
  TickGrid tickX;
  TickGrid tickY;
  // Zeros, extrema and intersections with their markers and selection.
  GraphAnalysis analysis;
  // The cursor of tool Trace.
  TraceCursor trace;

 private:
  struct Cache {
    size_t itemCount = SIZE_MAX;
    int width = -1;
    int height = -1;
    PlotWindow window;
    double time = 0;
  };

  void repairWindow();
  void computeMapping();
  void fitWindow();
  // Takes the window only when it is usable; false otherwise.
  bool tryWindow(double x0, double x1, double y0, double y1);
  void paintGrid(FrameBuffer& frame);
  void paintTicks(FrameBuffer& frame, Font& font);
  WString tickLabel(double value, double spacing) const;

  Rect m_canvas{0, 0, 240, 240};
  PlotMapping m_mapping;
  Cache m_cache;
  // Pointer state: the press point and the window when it was pressed.
  bool m_held = false;
  int m_pressX = 0;
  int m_pressY = 0;
  int m_currentX = 0;
  int m_currentY = 0;
  PlotWindow m_pressWindow;
};

}  // namespace vantrel
