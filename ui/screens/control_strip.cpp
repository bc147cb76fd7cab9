/*
 * Shows a graph with a strip of parameter controls below it. The controls are held in the shared
 * EntryDrawing. Each value change normalises the value for its control type and then runs the
 * reevaluate callback. The callback returns a new graph, which replaces the old one, or a message,
 * shown above the rows while the old graph stays. The strip handles pointer input on its rows,
 * Ctrl keys and the wheel, and passes every other event to the graph. Row height and column widths
 * are measured in paint, so the layout follows the last paint.
 */
#include "ui/screens/control_strip.h"

#include "ui/toolkit/form_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantrel {
namespace {

WString valueText(double v) {
  char buffer[32];
  // Steps like 0.1 add up to 0.30000000000000004; six digits show 0.3.
  std::snprintf(buffer, sizeof buffer, "%.6g", v == 0 ? 0.0 : v);
  return fromUtf8(buffer);
}

// The direction from a control's min towards its max (+1 or -1).
double direction(const ParameterControl& c) { return c.max >= c.min ? 1 : -1; }

// Works for either order of min and max.
double clampToRange(const ParameterControl& c, double v) {
  return std::clamp(v, std::min(c.min, c.max), std::max(c.min, c.max));
}

// The value of a scroll bar nearest to `v`: min + k * step, or the max
// itself (a range need not be a whole number of steps).
double snapped(const ParameterControl& c, double v) {
  // With min 0, max 1 and step 0.3, the value 0.98 rounds to k = 3, giving 0.9. The max 1 is
  // nearer (0.02 against 0.08), so 1 is taken.
  v = clampToRange(c, v);
  if (!(c.step > 0)) return v;
  const double unit = c.step * direction(c);
  const double k = std::round((v - c.min) / unit);
  // Steps finer than a double can count leave the value as it is.
  if (!(std::fabs(k) < 9007199254740992.0)) return v;
  double s = c.min + k * unit;
  if (std::fabs(c.max - v) < std::fabs(s - v)) s = c.max;
  return clampToRange(c, s);
}

// Where the value stands between min and max, in [0, 1].
double fraction(const ParameterControl& c) {
  // A range of zero width gives 0 instead of dividing by zero.
  if (c.max == c.min) return 0;
  return std::clamp((c.value - c.min) / (c.max - c.min), 0.0, 1.0);
}

}  // namespace

ControlStripView::ControlStripView(std::unique_ptr<ModalView> graph, std::shared_ptr<EntryDrawing> drawing,
                                   Reevaluate reevaluate)
    : m_graph(std::move(graph)), m_drawing(std::move(drawing)), m_reevaluate(std::move(reevaluate)) {}

int ControlStripView::rowCount() const {
  const int rows = int(m_drawing->controls.size());
  // The graph keeps at least half of the screen.
  const int fit = (bounds().bottom - bounds().top) / 2 / std::max(m_rowHeight, 1);
  return std::clamp(rows, 0, std::max(fit, 1));
}

int ControlStripView::stripHeight() const { return messageHeight() + rowCount() * m_rowHeight; }

Rect ControlStripView::rowRect(int index) const {
  const Rect& b = bounds();
  // Rows stack downwards from the strip's top, below the message.
  const int top = b.bottom - stripHeight() + messageHeight() + index * m_rowHeight;
  return {b.left, top, b.right, top + m_rowHeight};
}

Rect ControlStripView::barRect(int index) const {
  if (index < 0 || index >= int(m_drawing->controls.size()) ||
      m_drawing->controls[index].type == ControlType::CheckBox)
    return {};
  const Rect row = rowRect(index);
  // The bar lies between the name column and the value column, inset a quarter of a row from top
  // and bottom. Check boxes have no bar.
  const int inset = m_rowHeight / 4;
  return {row.left + m_nameWidth, row.top + inset, row.right - m_valueWidth, row.bottom - inset};
}

void ControlStripView::setBounds(const Rect& bounds) {
  Control::setBounds(bounds);
  // The graph gets the area above the strip. The strip height uses the row height measured by the
  // last paint.
  m_graph->setBounds({bounds.left, bounds.top, bounds.right, bounds.bottom - stripHeight()});
}

// A null graph keeps the previous graph on screen and shows the message. A new graph clears any
// message. The layout is then redone, since the message changes the strip height.
void ControlStripView::showResult(std::unique_ptr<ModalView> graph, WString message) {
  if (!graph) {
    m_message = std::move(message);
  } else {
    m_graph = std::move(graph);
    m_message.clear();
  }
  setBounds(bounds());
}

// Without a callback, a changed value is stored but nothing is redrawn from it.
void ControlStripView::reevaluate() {
  if (!m_reevaluate) return;
  WString message;
  std::unique_ptr<ModalView> graph = m_reevaluate(message);
  showResult(std::move(graph), std::move(message));
}

void ControlStripView::paint(FrameBuffer& fb, const Theme& theme) {
  const int rowHeight = theme.font().height() + theme.px(10);
  int nameWidth = 0;
  for (const ParameterControl& c : m_drawing->controls) nameWidth = std::max(nameWidth, theme.bold().textWidth(c.variable));
  nameWidth += theme.px(14);
  const int valueWidth = theme.font().textWidth(u"-0.000000") + theme.px(8);
  if (rowHeight != m_rowHeight || nameWidth != m_nameWidth || valueWidth != m_valueWidth) {
    m_rowHeight = rowHeight;
    m_nameWidth = nameWidth;
    m_valueWidth = valueWidth;
  }
  // The rows may have changed with the last evaluation.
  setBounds(bounds());
  // Keeps the focused row among the drawn rows.
  m_focus = std::clamp(m_focus, 0, std::max(rowCount() - 1, 0));
  m_graph->paint(fb, theme);

  const Rect& b = bounds();
  const int top = b.bottom - stripHeight();
  fb.fillRect(b.left, top, b.right - b.left, stripHeight(), theme.bar);
  fb.horizontalLine(b.left, b.right - 1, top, theme.frame);
  if (!m_message.empty()) {
    fb.setClip({b.left, top, b.right, top + m_rowHeight});
    fb.drawText(theme.font(), b.left + theme.px(8), top + (m_rowHeight - theme.font().height()) / 2, m_message,
                theme.error);
    fb.resetClip();
  }
  for (int i = 0; i < rowCount(); ++i) {
    const ParameterControl& c = m_drawing->controls[i];
    const Rect row = rowRect(i);
    const int textY = row.top + (m_rowHeight - theme.font().height()) / 2;
    // The focus marker is drawn only when there is more than one row to choose among.
    if (i == m_focus && rowCount() > 1) fb.fillRect(row.left, row.top + 1, theme.px(3), m_rowHeight - 2, theme.menuHighlight);
    if (c.type == ControlType::CheckBox) {
      // A new CheckBox is drawn for each paint from the control's current value.
      CheckBox box(c.variable, c.value != 0);
      box.setBounds({row.left + theme.px(4), row.top, row.right, row.bottom});
      box.paint(fb, theme);
      continue;
    }
    fb.drawText(theme.bold(), row.left + theme.px(8), textY, c.variable, theme.text);
    const Rect bar = barRect(i);
    const int mid = (bar.top + bar.bottom) / 2;
    // A bar 101 pixels wide with the value halfway puts the thumb at bar.left + 50.
    const int x = bar.left + int(std::lround(fraction(c) * (bar.right - bar.left - 1)));
    if (c.type == ControlType::Scroll) {
      // A groove with a thumb at the value.
      fb.fillRect(bar.left, mid - 1, bar.right - bar.left, 3, theme.frame);
      const int half = std::max(theme.px(4), 2);
      fb.fillRect(x - half, bar.top, 2 * half + 1, bar.bottom - bar.top, theme.menuHighlight);
      fb.frameRect(x - half, bar.top, 2 * half + 1, bar.bottom - bar.top, theme.text);
    } else {
      // An animation: how far it has come, not draggable.
      fb.frameRect(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, theme.frame);
      // The fill ends at the same x the thumb would have.
      fb.fillRect(bar.left + 1, bar.top + 1, x - bar.left, bar.bottom - bar.top - 2, theme.barPressed);
    }
    fb.drawText(theme.font(), row.right - m_valueWidth + theme.px(6), textY, valueText(c.value), theme.text);
  }
}

bool ControlStripView::setValue(int index, double value) {
  // Values that are not finite are refused.
  if (index < 0 || index >= int(m_drawing->controls.size()) || !std::isfinite(value)) return false;
  ParameterControl& c = m_drawing->controls[index];
  // A check box becomes 0 or 1, a scroll bar is snapped to a step, and an animation is only
  // clamped.
  switch (c.type) {
    case ControlType::CheckBox: value = value != 0 ? 1 : 0; break;
    case ControlType::Scroll: value = snapped(c, value); break;
    case ControlType::Animate: value = clampToRange(c, value); break;
  }
  // An unchanged value is not re-evaluated, so repeated drags to the same spot cost nothing.
  if (value == c.value) return false;
  c.value = value;
  reevaluate();
  return true;
}

bool ControlStripView::step(int index, int steps) {
  if (index < 0 || index >= int(m_drawing->controls.size()) || steps == 0) return false;
  const ParameterControl& c = m_drawing->controls[index];
  // Positive steps set the check box and negative steps clear it.
  if (c.type == ControlType::CheckBox) return setValue(index, steps > 0 ? 1 : 0);
  // Animations and step-less scroll bars cannot be stepped.
  if (c.type != ControlType::Scroll || !(c.step > 0)) return false;
  // From a value between two steps (the max) the first step lands on one.
  const double unit = c.step * direction(c);
  const double k = (c.value - c.min) / unit;
  // The 1e-9 slack treats a value that is a step apart from rounding as being on the step. With
  // min 0, step 0.25 and value 0.6 (k = 2.4), +1 gives 0.75 and -1 gives 0.5.
  const double target = steps > 0 ? std::floor(k + 1e-9) + steps : std::ceil(k - 1e-9) + steps;
  double v = c.min + target * unit;
  // Past the last whole step the max itself comes next.
  if ((v - c.max) * direction(c) > 0) v = c.max;
  return setValue(index, clampToRange(c, v));
}

int ControlStripView::rowAt(int x, int y) const {
  for (int i = 0; i < rowCount(); ++i) {
    if (rowRect(i).contains(x, y)) return i;
  }
  return -1;
}

// Maps x linearly onto min to max, and setValue then snaps the result. It returns true even when
// the value did not change.
bool ControlStripView::dragTo(int x) {
  const Rect bar = barRect(m_dragging);
  if (bar.empty()) return false;
  const ParameterControl& c = m_drawing->controls[m_dragging];
  const double t = std::clamp(double(x - bar.left) / std::max(bar.right - bar.left - 1, 1), 0.0, 1.0);
  setValue(m_dragging, c.min + t * (c.max - c.min));
  return true;
}

bool ControlStripView::handleKey(const InputEvent& e) {
  // Only Ctrl without Alt acts here, so plain keys reach the graph. Shift makes one press worth 10
  // steps.
  if (!e.ctrl() || e.alt() || rowCount() == 0) return false;
  const int many = e.shift() ? 10 : 1;
  switch (e.key) {
    case Key::Up: m_focus = std::max(m_focus - 1, 0); return true;
    case Key::Down: m_focus = std::min(m_focus + 1, rowCount() - 1); return true;
    case Key::Right: step(m_focus, many); return true;
    case Key::Left: step(m_focus, -many); return true;
    case Key::Home:
    case Key::End: {
      const ParameterControl& c = m_drawing->controls[m_focus];
      // Home and End set the range ends. On an animation they change nothing but are still
      // consumed.
      if (c.type == ControlType::CheckBox) setValue(m_focus, e.key == Key::End ? 1 : 0);
      if (c.type == ControlType::Scroll) setValue(m_focus, e.key == Key::End ? c.max : c.min);
      return true;
    }
    default: return false;
  }
}

bool ControlStripView::handleEvent(const InputEvent& e) {
  if (e.type == InputType::PointerDown || e.type == InputType::PointerMove || e.type == InputType::PointerUp) {
    // Remembered for wheel events, which are matched to a row by the last pointer position.
    m_pointerX = e.x;
    m_pointerY = e.y;
  }
  switch (e.type) {
    case InputType::KeyDown:
      if (handleKey(e)) return true;
      break;
    case InputType::PointerDown: {
      const int row = rowAt(e.x, e.y);
      if (row < 0) break;
      m_focus = row;
      const ParameterControl& c = m_drawing->controls[row];
      if (c.type == ControlType::CheckBox) {
        // A press anywhere on a check box row toggles it.
        setValue(row, c.value != 0 ? 0 : 1);
      } else if (c.type == ControlType::Scroll && barRect(row).contains(e.x, e.y)) {
        m_dragging = row;
        dragTo(e.x);
      }
      return true;
    }
    case InputType::PointerMove:
      // While dragging, every move is consumed, even outside the strip.
      if (m_dragging >= 0) return dragTo(e.x) || true;
      if (rowAt(e.x, e.y) >= 0) return true;
      break;
    case InputType::PointerUp:
      if (m_dragging >= 0) {
        m_dragging = -1;
        return true;
      }
      if (rowAt(e.x, e.y) >= 0) return true;
      break;
    case InputType::Wheel: {
      // The wheel's event carries its steps; the pointer is where it last moved.
      const int row = rowAt(m_pointerX, m_pointerY);
      if (row < 0) break;
      // Each wheel step moves the value one step.
      step(row, e.y);
      return true;
    }
    default:
      break;
  }
  // Events the strip did not consume go to the graph.
  return m_graph->handleEvent(e);
}

}  // namespace vantrel
