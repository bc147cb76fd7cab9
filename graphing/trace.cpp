/*
 * Moves a trace cursor along function, parametric and polar items of a graph view and draws it
 * with a label. The cursor keeps a screen column and an item index; update turns the column into a
 * parameter (the x at that column for a function, a share of uMin .. uMax otherwise), evaluates
 * the item and stores the point. moveTo and arrowKey change the column or item and then call
 * update, which must run before labelLines or paint show anything. A column of -1 means the cursor
 * has not been placed yet.
 */
#include "graphing/trace.h"

#include "graphing/graph_analysis.h"
#include "graphing/graph_view.h"
#include "graphing/scoped_angle_mode.h"
#include "ui/platform/font.h"
#include "ui/platform/frame_buffer.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

bool traceable(const PlotItem& item) {
  const PlotKind kind = item.kind();
  return kind == PlotKind::Function || kind == PlotKind::Parametric || kind == PlotKind::Polar;
}

namespace {

// The traceable item at or after `from` in the direction `step`, wrapping
// around; -1 when there is none.
int nextTraceable(const GraphView& view, int from, int step) {
  const int n = static_cast<int>(view.items.size());
  for (int k = 0; k < n; ++k) {
    // The double modulo keeps the index in range for a negative step: with n = 3, from = 0 and
    // step = -1, k = 1 gives index 2.
    const int i = ((from + step * k) % n + n) % n;
    if (traceable(*view.items[size_t(i)])) return i;
  }
  return -1;
}

}  // namespace

bool TraceCursor::update(GraphView& view) {
  // Cleared first so any early return hides the cursor and its label.
  m_valid = false;
  const int width = view.mapping().width();
  if (width < 1 || view.items.empty()) return false;
  if (m_column < 0) m_column = width / 2;
  m_column = std::clamp(m_column, 0, width);
  // The stored index is clamped first and the search runs forward from it, so the item stays the
  // same when it is still traceable.
  m_item = nextTraceable(view, std::clamp(m_item, 0, static_cast<int>(view.items.size()) - 1), 1);
  if (m_item < 0) {
    m_item = 0;
    return false;
  }
  PlotItem& item = *view.items[size_t(m_item)];
  if (item.kind() == PlotKind::Function) {
    m_parameter = view.screenToX(view.mapping().canvas.left + m_column);
  } else {
    const auto& p = static_cast<const ParametricItem&>(item);
    // Example: width 200, column 50 and u from 0 to 2π give a parameter of π/2.
    m_parameter = p.uMin + static_cast<double>(m_column) / width * (p.uMax - p.uMin);
  }
  // Evaluation runs in radians when the view asks for it, whatever the calculator's angle mode.
  ScopedAngleMode radians(view.alwaysRadians);
  double t = m_parameter;
  double out = 0;
  if (!item.evaluateAt(t, view.time, out) || !std::isfinite(t) || !std::isfinite(out)) return false;
  // For parametric and polar items evaluateAt turns t into the x coordinate; for a function the
  // parameter itself is x.
  m_x = item.kind() == PlotKind::Function ? m_parameter : t;
  m_y = out;
  m_valid = true;
  return true;
}

bool TraceCursor::moveTo(GraphView& view, int x) {
  // Returns true even when no point could be evaluated, so the move is consumed anyway.
  m_column = std::clamp(x - view.mapping().canvas.left, 0, std::max(0, view.mapping().width()));
  update(view);
  return true;
}

bool TraceCursor::arrowKey(GraphView& view, ArrowKey key) {
  // A cursor not yet placed is first centred, so the first Left or Right moves from the middle.
  if (m_column < 0) update(view);
  switch (key) {
    case ArrowKey::Left: m_column = std::max(0, m_column - 1); break;
    case ArrowKey::Right: m_column = std::min(view.mapping().width(), m_column + 1); break;
    case ArrowKey::Up:
    case ArrowKey::Down: {
      if (view.items.empty()) return true;
      const int step = key == ArrowKey::Down ? 1 : -1;
      const int n = static_cast<int>(view.items.size());
      // The search starts at the neighbour in the chosen direction, so the current item is found
      // again only after all others.
      const int next = nextTraceable(view, ((m_item + step) % n + n) % n, step);
      if (next >= 0) m_item = next;
      break;
    }
  }
  update(view);
  return true;
}

std::vector<WString> TraceCursor::labelLines(const GraphView& view) const {
  if (!m_valid) return {};
  std::vector<WString> lines = {u"x=" + significantText(m_x, 6), u"y=" + significantText(m_y, 6)};
  if (m_item >= 0 && size_t(m_item) < view.items.size()) {
    const PlotItem& item = *view.items[size_t(m_item)];
    if (item.kind() != PlotKind::Function) {
      // The third line names the parameter: θ for polar items, the item's own variable otherwise.
      WString line(1, item.kind() == PlotKind::Polar ? kThetaChar : item.variable);
      lines.push_back(line + u"=" + significantText(m_parameter, 6));
    }
  }
  return lines;
}

void TraceCursor::paint(const GraphView& view, FrameBuffer& frame, Font* font) const {
  if (!m_valid) return;
  const PlotMapping& mapping = view.mapping();
  const Rect& canvas = mapping.canvas;
  const int width = mapping.width();
  // The cross arm is 10 pixels on wide canvases and width / 32 otherwise, for example 5 on a 160
  // pixel canvas.
  const int half = width > 351 ? 10 : width / 32;
  const int cx = canvas.left + mapping.column(m_x);
  const int cy = canvas.top + mapping.row(m_y);
  frame.horizontalLine(cx - half, cx + half, cy, view.axisColor);
  frame.verticalLine(cx, cy - half, cy + half, view.axisColor);
  if (!font) return;
  const std::vector<WString> lines = labelLines(view);
  const int lineHeight = font->height();
  int textWidth = 0;
  for (const WString& line : lines) textWidth = std::max(textWidth, font->textWidth(line));
  const int pad = 3;
  const int boxWidth = textWidth + 2 * pad;
  const int boxHeight = static_cast<int>(lines.size()) * lineHeight + 2 * pad;
  // Beside the cross, on the side with room, kept inside the canvas.
  int left = cx + half + 2;
  if (left + boxWidth > canvas.right) left = cx - half - 2 - boxWidth;
  left = std::clamp(left, canvas.left, std::max(canvas.left, canvas.right - boxWidth));
  // Above the cross is preferred; when that leaves the canvas top the box goes below.
  int top = cy - half - 2 - boxHeight;
  if (top < canvas.top) top = cy + half + 2;
  top = std::clamp(top, canvas.top, std::max(canvas.top, canvas.bottom - boxHeight));
  frame.fillRect(left, top, boxWidth, boxHeight, view.backColor);
  frame.frameRect(left, top, boxWidth, boxHeight, view.axisColor);
  for (size_t i = 0; i < lines.size(); ++i) {
    frame.drawText(*font, left + pad, top + pad + static_cast<int>(i) * lineHeight, lines[i], view.textColor);
  }
}

}  // namespace vantrel
