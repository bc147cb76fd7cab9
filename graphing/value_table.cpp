/*
 * Draws and fills the table of values for a 2D page. available and tabulatedItem decide whether
 * there is a table and which curve a polar or parametric page shows. header and row build the
 * texts column by column, and paint lays them out in a grid. Start and Step are kept both as
 * numbers and as field texts: setField and scroll update both together, and open fills an empty
 * Start from the trace cursor.
 */
#include "graphing/value_table.h"

#include "graphing/graph_analysis.h"
#include "graphing/scoped_angle_mode.h"
#include "ui/platform/font.h"
#include "ui/platform/frame_buffer.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr Colour kHeaderBack = 0xF0F0F0;
constexpr Colour kSeparator = 0xB4B4B4;
constexpr int kDigits = 6;

// A cell shows "undefined" both when the item reports failure and when it returns infinity or NaN.
WString cellText(bool ok, double value) { return ok && std::isfinite(value) ? significantText(value, kDigits) : u"undefined"; }

// The item a polar or parametric table shows: the traced one.
int tabulatedItem(const GraphPage2D& page) {
  // Uses the traced item when its index is still in range and traceable; otherwise the first
  // traceable item in list order; otherwise -1.
  const GraphView& view = page.view();
  const int traced = view.trace.item();
  if (traced >= 0 && size_t(traced) < view.items.size() && traceable(*view.items[size_t(traced)])) return traced;
  for (size_t i = 0; i < view.items.size(); ++i) {
    if (traceable(*view.items[i])) return static_cast<int>(i);
  }
  return -1;
}

bool constantOf(WStringView text, double& out) {
  // Each text gets a fresh evaluator and must compile and evaluate to a finite number, so a text
  // giving infinity or NaN is refused.
  PlotEvaluator evaluator;
  return evaluator.compile(text) && evaluator.evaluate(out) && std::isfinite(out);
}

}  // namespace

bool ValueTable::available(const GraphPage2D& page) {
  if (page.tableColumns() == 0) return false;
  return tabulatedItem(page) >= 0;
}

void ValueTable::open(const GraphPage2D& page) {
  // Only an empty Start takes the trace, so a Start the user typed survives reopening; 15 digits
  // keep far more than the 6 shown in cells.
  if (!m_startText.empty()) return;
  const TraceCursor& trace = page.view().trace;
  m_start = trace.hasPoint() ? trace.parameter() : 0;
  m_startText = significantText(m_start, 15);
}

std::vector<WString> ValueTable::header(const GraphPage2D& page) const {
  WChar first = u'x', second = u'y', third = 0;
  page.letters(first, second, third);
  const GraphView& view = page.view();
  switch (page.pageKind()) {
    case PageKind::Parametric2D: return {WString(1, first), u"x", u"y"};
    case PageKind::Polar2D: return {WString(1, kThetaChar), u"r"};
    default: break;
  }
  // Function items are counted first, so a single curve is headed y and three curves are headed
  // y1, y2, y3 in list order.
  std::vector<WString> out = {WString(1, first)};
  int functions = 0;
  for (const auto& item : view.items) functions += item->kind() == PlotKind::Function;
  int index = 0;
  for (const auto& item : view.items) {
    if (item->kind() != PlotKind::Function) continue;
    ++index;
    out.push_back(functions == 1 ? WString(u"y") : u"y" + toWString(std::to_string(index)));
  }
  return out;
}

std::vector<WString> ValueTable::row(GraphPage2D& page, int k) const {
  GraphView& view = page.view();
  // Example: Start 0.5, Step 0.25 and k 3 give t = 1.25.
  const double t = m_start + k * m_step;
  std::vector<WString> out = {significantText(t, kDigits)};
  ScopedAngleMode radians(view.alwaysRadians);
  if (page.pageKind() == PageKind::Function2D) {
    for (auto& item : view.items) {
      if (item->kind() != PlotKind::Function) continue;
      double x = t, y = 0;
      const bool ok = item->evaluateAt(x, view.time, y);
      out.push_back(cellText(ok, y));
    }
    return out;
  }
  const int index = tabulatedItem(page);
  if (index < 0) return out;
  PlotItem& item = *view.items[size_t(index)];
  if (item.kind() == PlotKind::Polar) {
    // r itself, not the point it gives.
    double theta = t, r = 0;
    // The qualified call skips any override of evaluateAt in the item's class, so the base
    // evaluation runs at theta.
    const bool ok = item.PlotItem::evaluateAt(theta, view.time, r);
    out.push_back(cellText(ok, r));
  } else if (item.kind() == PlotKind::Parametric) {
    auto& p = static_cast<ParametricItem&>(item);
    double u = t, x = 0, y = 0;
    // x comes from the base evaluateAt and y from evaluateSecond; each can fail on its own and
    // then shows "undefined" alone.
    const bool xOk = p.PlotItem::evaluateAt(u, view.time, x);
    const bool yOk = p.evaluateSecond(t, view.time, y);
    out.push_back(cellText(xOk, x));
    out.push_back(cellText(yOk, y));
  }
  return out;
}

std::vector<PageField> ValueTable::fields() const { return {{u"Start=", m_startText}, {u"Step=", m_stepText}}; }

bool ValueTable::setField(size_t index, WStringView text) {
  double value = 0;
  // Clearing Start resets it to 0 with an empty text, so the next open takes the traced parameter
  // again; a refused text keeps the old value and text.
  if (index == 0) {
    if (text.empty()) {
      m_startText.clear();
      m_start = 0;
      return true;
    }
    if (!constantOf(text, value)) return false;
    m_start = value;
    m_startText = WString(text);
    return true;
  }
  if (index == 1) {
    if (!constantOf(text, value) || value == 0) return false;
    m_step = value;
    m_stepText = WString(text);
    return true;
  }
  return false;
}

// A move that overflows to infinity leaves Start unchanged.
void ValueTable::scroll(int rows) {
  const double next = m_start + rows * m_step;
  if (!std::isfinite(next)) return;
  m_start = next;
  m_startText = significantText(m_start, 15);
}

bool ValueTable::arrowKey(ArrowKey key) {
  if (key == ArrowKey::Up) scroll(-1);
  else if (key == ArrowKey::Down) scroll(1);
  else return false;
  return true;
}

int ValueTable::rowsFitting(int height, const Font& font) {
  const int line = font.height() + 2;
  // A line is the font height plus 2 pixels, and one line goes to the header: height 100 with a
  // 14-pixel font gives 100 / 16 - 1 = 5 rows, never negative.
  return std::max(0, height / line - 1);
}

void ValueTable::paint(GraphPage2D& page, FrameBuffer& frame, Font& font, const Rect& area) {
  const GraphView& view = page.view();
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  frame.fillRect(area.left, area.top, width, height, view.backColor);
  if (!available(page)) {
    // lastRowCount then reports 0; max(0, ...) keeps a message wider than the area starting at its
    // left edge.
    m_rows = 0;
    const int w = font.textWidth(kTableNotAvailable);
    frame.drawText(font, area.left + std::max(0, (width - w) / 2), area.top + (height - font.height()) / 2,
                   kTableNotAvailable, view.textColor);
    return;
  }
  const int line = font.height() + 2;
  const std::vector<WString> head = header(page);
  const int columns = static_cast<int>(head.size());
  const int columnWidth = std::max(1, width / columns);
  m_rows = rowsFitting(height, font);
  frame.fillRect(area.left, area.top, width, line, kHeaderBack);
  const Rect savedClip = frame.clip();
  auto drawRow = [&](const std::vector<WString>& texts, int top) {
    for (int c = 0; c < columns && size_t(c) < texts.size(); ++c) {
      // Each cell is clipped to its column less a pixel on each side, so a long number is cut off
      // at its separator; the saved clip comes back after each row.
      const Rect cell{area.left + c * columnWidth + 1, top, area.left + (c + 1) * columnWidth - 1, top + line};
      frame.setClip(cell);
      frame.drawText(font, cell.left + 3, top + 1, texts[size_t(c)], view.textColor);
    }
    frame.setClip(savedClip);
  };
  drawRow(head, area.top);
  for (int k = 0; k < m_rows; ++k) drawRow(row(page, k), area.top + (k + 1) * line);
  const int bottom = area.top + (m_rows + 1) * line;
  for (int k = 1; k <= m_rows + 1; ++k) frame.horizontalLine(area.left, area.right - 1, area.top + k * line, kSeparator);
  for (int c = 1; c < columns; ++c) frame.verticalLine(area.left + c * columnWidth, area.top, bottom, kSeparator);
}

}  // namespace vantrel
