/*
 * Draws and drives three dialog controls that each keep their own value: a check box toggled by
 * Space or a release inside it, a choice box that cycles an index through its texts, and a tab bar
 * that lays page labels out in rows and selects the tab released on. Each paint method takes its
 * layout from bounds() and its colours and fonts from the Theme, and the check box and choice box
 * add a focus frame when m_focused is set. TabBar needs arrange() after setPages() before painting
 * or hit testing, because both read the tab rectangles that arrange() fills; until then tab()
 * returns empty rectangles.
 */
#include "ui/toolkit/form_controls.h"

#include <algorithm>

namespace vantrel {
namespace {

// Outlines the whole control, label included, in the highlight colour; both focusable controls use
// it.
void focusFrame(FrameBuffer& fb, const Rect& r, const Theme& theme) {
  fb.frameRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.menuHighlight);
}

}  // namespace

void CheckBox::paint(FrameBuffer& fb, const Theme& theme) {
  const Rect& r = bounds();
  // The box is square, 4 scaled pixels shorter than a line of text, and centred vertically in the
  // bounds.
  int size = theme.font().height() - theme.px(4);
  int x = r.left + theme.px(4);
  int y = r.top + (r.bottom - r.top - size) / 2;
  fb.fillRect(x, y, size, size, theme.background);
  fb.frameRect(x, y, size, size, theme.text);
  if (m_checked) {
    // The tick is two strokes, one down to the bottom middle and one up to the top right, each
    // drawn again one pixel lower so it reads two pixels thick.
    fb.line(x + 2, y + size / 2, x + size / 2 - 1, y + size - 3, theme.text);
    fb.line(x + size / 2 - 1, y + size - 3, x + size - 3, y + 2, theme.text);
    fb.line(x + 2, y + size / 2 + 1, x + size / 2 - 1, y + size - 2, theme.text);
    fb.line(x + size / 2 - 1, y + size - 2, x + size - 3, y + 3, theme.text);
  }
  // The label starts 6 scaled pixels right of the box and is centred vertically on its own, apart
  // from the box.
  fb.drawText(theme.font(), x + size + theme.px(6), r.top + (r.bottom - r.top - theme.font().height()) / 2,
              m_label, theme.text);
  if (m_focused) focusFrame(fb, r, theme);
}

bool CheckBox::handleEvent(const InputEvent& e) {
  // Space arrives as text input, not as a key-down; a release anywhere inside the bounds, the
  // label included, also toggles.
  if ((e.type == InputType::TextInput && e.text == u" ") ||
      (e.type == InputType::PointerUp && bounds().contains(e.x, e.y))) {
    m_checked = !m_checked;
    return true;
  }
  return false;
}

void ChoiceBox::setIndex(int index) {
  // With no choices the index is held at 0; otherwise out-of-range values go to the nearest end,
  // e.g. 7 with three choices gives 2.
  m_index = m_choices.empty() ? 0 : std::clamp(index, 0, int(m_choices.size()) - 1);
}

Rect ChoiceBox::box() const {
  const Rect& r = bounds();
  // The box runs from m_labelWidth past the left edge to the right edge; m_labelWidth is 0 until
  // setLabelWidth is called, and the box then covers the label.
  return {r.left + m_labelWidth, r.top, r.right, r.bottom};
}

void ChoiceBox::paint(FrameBuffer& fb, const Theme& theme) {
  const Rect& r = bounds();
  int textY = r.top + (r.bottom - r.top - theme.font().height()) / 2;
  fb.drawText(theme.font(), r.left + theme.px(4), textY, m_label, theme.text);
  Rect b = box();
  fb.fillRect(b.left, b.top + 1, b.right - b.left, b.bottom - b.top - 2, theme.bar);
  fb.frameRect(b.left, b.top + 1, b.right - b.left, b.bottom - b.top - 2, theme.frame);
  // Each arrow cell is as wide as '<' plus 8 scaled pixels, and the current text is centred in the
  // space between the two cells.
  int arrow = theme.font().charWidth(u'<') + theme.px(8);
  drawCentredText(fb, theme.font(), {b.left, b.top, b.left + arrow, b.bottom}, u"<", theme.text);
  drawCentredText(fb, theme.font(), {b.right - arrow, b.top, b.right, b.bottom}, u">", theme.text);
  if (!m_choices.empty())
    drawCentredText(fb, theme.font(), {b.left + arrow, b.top, b.right - arrow, b.bottom},
                    m_choices[size_t(m_index)], theme.text);
  if (m_focused) focusFrame(fb, r, theme);
}

bool ChoiceBox::handleEvent(const InputEvent& e) {
  int n = int(m_choices.size());
  if (n == 0) return false;
  if (e.type == InputType::KeyDown && (e.key == Key::Left || e.key == Key::Right)) {
    // Steps wrap around because adding n - 1 modulo n moves back by one: with n = 3, Left from 0
    // gives 2 and Right from 2 gives 0.
    m_index = (m_index + (e.key == Key::Left ? n - 1 : 1)) % n;
    return true;
  }
  if (e.type == InputType::PointerUp && box().contains(e.x, e.y)) {
    Rect b = box();
    // A release in the left third of the box steps back; a release anywhere else in the box, the
    // centre text included, steps forward.
    bool left = e.x < b.left + (b.right - b.left) / 3;
    m_index = (m_index + (left ? n - 1 : 1)) % n;
    return true;
  }
  return false;
}

void TabBar::setCurrent(int page) {
  // With no pages the call is ignored and m_current keeps its value; otherwise the page is clamped
  // into range.
  if (!m_pages.empty()) m_current = std::clamp(page, 0, int(m_pages.size()) - 1);
}

Rect TabBar::arrange(const Theme& theme, const Rect& area, int rowHeight) {
  int width = std::max(1, area.right - area.left);
  std::vector<int> need;
  // Each tab needs its label width in bold plus 12 scaled pixels, since the current tab is drawn
  // bold.
  for (const WString& page : m_pages) need.push_back(theme.bold().textWidth(page) + theme.px(12));
  // Rows filled from the left while the labels fit.
  std::vector<std::pair<size_t, size_t>> rows;  // [first, last) of each row
  for (size_t i = 0; i < need.size();) {
    size_t end = i;
    int used = 0;
    while (end < need.size() && (end == i || used + need[end] <= width)) used += need[end++];
    rows.push_back({i, end});
    i = end;
  }
  m_tabs.assign(m_pages.size(), Rect{});
  int top = area.top;
  for (auto [first, last] : rows) {
    int used = 0;
    for (size_t i = first; i < last; ++i) used += need[i];
    int spare = std::max(0, width - used);
    int n = int(last - first);
    int x = area.left;
    for (size_t i = first; i < last; ++i) {
      int k = int(i - first);
      // The spare width is shared by cumulative rounding so the parts add up to exactly the spare:
      // width 300 with needs 80 and 100 gives spare 120, and then widths 80 + 60 = 140 and 100 +
      // 60 = 160.
      int w = need[i] + spare * (k + 1) / n - spare * k / n;
      if (i + 1 == last) w = area.left + width - x;  // the row ends at the edge
      m_tabs[i] = {x, top, x + w, top + rowHeight};
      x += w;
    }
    top += rowHeight;
  }
  // With no pages no rows are made, but the bar is still one row tall.
  Rect bar{area.left, area.top, area.left + width, std::max(top, area.top + rowHeight)};
  setBounds(bar);
  return bar;
}

Rect TabBar::tab(int index) const {
  if (index < 0 || index >= int(m_tabs.size())) return {};
  return m_tabs[size_t(index)];
}

int TabBar::pageAt(int x, int y) const {
  for (int i = 0; i < int(m_pages.size()); ++i) {
    if (tab(i).contains(x, y)) return i;
  }
  return -1;
}

void TabBar::paint(FrameBuffer& fb, const Theme& theme) {
  const Rect& r = bounds();
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.bar);
  for (int i = 0; i < int(m_pages.size()); ++i) {
    Rect t = tab(i);
    // The current tab is filled with the page background and gets no bottom line; every other tab
    // keeps the bar colour and is underlined.
    if (i == m_current) fb.fillRect(t.left, t.top, t.right - t.left, t.bottom - t.top, theme.background);
    else fb.horizontalLine(t.left, t.right - 1, t.bottom - 1, theme.frame);
    // Each tab gets a divider on its left, except a tab that starts at the bar's left edge.
    if (t.left > r.left) fb.verticalLine(t.left, t.top, t.bottom - 1, theme.frame);
    drawCentredText(fb, i == m_current ? theme.bold() : theme.font(), t, m_pages[size_t(i)], theme.text);
  }
}

bool TabBar::handleEvent(const InputEvent& e) {
  if (e.type == InputType::PointerUp) {
    // A release outside every tab is left unhandled (false).
    int i = pageAt(e.x, e.y);
    if (i < 0) return false;
    m_current = i;
    return true;
  }
  return false;
}

}  // namespace vantrel
