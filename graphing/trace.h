// TraceCursor: the trace tool of a 2D graph view.
//
// Key concepts
// - The cursor sits on a canvas column. On a function curve the column is
//   the x value under it; on a parametric or polar curve it is the parameter
//   tMin + column / width x (tMax - tMin), so the whole parameter range lies
//   across the canvas. The traced point comes from the item's evaluateAt at
//   the view's time and is computed again on every paint, so it follows
//   moving windows and animated curves.
// - Only function, parametric and polar items are traced; up and down pick
//   the next or previous of them, left and right move the column by a pixel,
//   the stylus puts the column under it (clamped to the canvas).
// - The label shows "x=" and "y=" with 6 significant digits, and a third
//   line with the parameter (u=, or θ= on a polar curve).
#pragma once

#include "core/wstring.h"

#include <vector>

namespace vantrel {

class Font;
class FrameBuffer;
class GraphView;
class PlotItem;
enum class ArrowKey : int;

class TraceCursor {
 public:
  // Puts the cursor on frame column x (clamped to the canvas) and traces.
  bool moveTo(GraphView& view, int x);
  // Left and right move a pixel, up and down change the traced item; false
  // for a key the cursor does not use.
  bool arrowKey(GraphView& view, ArrowKey key);
  // Computes the traced point for the present window, time and column (the
  // centre column when none was chosen yet); false when there is none.
  bool update(GraphView& view);
  // Draws the cross and the label (tool Trace with a traced point).
  void paint(const GraphView& view, FrameBuffer& frame, Font* font) const;

  bool hasPoint() const { return m_valid; }
  int column() const { return m_column; }  // canvas-relative, -1 before the first trace
  int item() const { return m_item; }      // the traced item's index, -1 for none
  double parameter() const { return m_parameter; }
  double x() const { return m_x; }
  double y() const { return m_y; }
  std::vector<WString> labelLines(const GraphView& view) const;

 private:
  int m_column = -1;
  int m_item = 0;
  bool m_valid = false;
  double m_parameter = 0;
  double m_x = 0;
  double m_y = 0;
};

// Whether an item can be traced and tabulated by parameter (function,
// parametric and polar items).
bool traceable(const PlotItem& item);

}  // namespace vantrel
