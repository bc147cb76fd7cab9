/*
 * Lays labelled keys out in equal-width cells. arrange picks the row count from the widest label,
 * and keyRect, keyAt and paint all derive each key's cell from that count and the current bounds.
 * arrange therefore has to run again after the labels, theme or width change.
 */
#include "ui/toolkit/soft_key_bar.h"

#include <algorithm>

namespace vantrel {

int SoftKeyBar::arrange(const Theme& theme, int width) {
  int n = int(m_labels.size());
  int need = 0;
  for (const WString& label : m_labels) need = std::max(need, theme.font().textWidth(label) + theme.px(4));
  m_rows = 1;
  while (m_rows < n && need * ((n + m_rows - 1) / m_rows) > width) ++m_rows;
  return preferredHeight(theme);
}

Rect SoftKeyBar::keyRect(int index) const {
  const Rect& r = bounds();
  int n = int(m_labels.size());
  if (n == 0 || index < 0 || index >= n) return {};
  int columns = (n + m_rows - 1) / m_rows;
  int row = index / columns;
  int inRow = std::min(columns, n - row * columns);  // the last row may be shorter
  int column = index - row * columns;
  int w = r.right - r.left;
  int h = r.bottom - r.top;
  // The shorter last row divides the full width among fewer keys, so its keys come out wider; with
  // 5 keys in 2 rows, index 4 takes the right half.
  return {r.left + w * column / inRow, r.top + h * row / m_rows, r.left + w * (column + 1) / inRow,
          r.top + h * (row + 1) / m_rows};
}

int SoftKeyBar::keyAt(int x, int y) const {
  if (!bounds().contains(x, y)) return -1;
  for (int i = 0; i < int(m_labels.size()); ++i) {
    if (keyRect(i).contains(x, y)) return i;
  }
  return -1;
}

void SoftKeyBar::paint(FrameBuffer& fb, const Theme& theme) {
  const Rect& r = bounds();
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.bar);
  fb.horizontalLine(r.left, r.right - 1, r.top, theme.frame);
  for (int i = 0; i < int(m_labels.size()); ++i) {
    Rect k = keyRect(i);
    if (i == m_pressed) fb.fillRect(k.left, k.top + 1, k.right - k.left, k.bottom - k.top - 1, theme.barPressed);
    // Dividers are drawn only between keys, so none is drawn at the bar's left edge or its top
    // line.
    if (k.left > r.left) fb.verticalLine(k.left, k.top + theme.px(4), k.bottom - theme.px(4), theme.frame);
    if (k.top > r.top) fb.horizontalLine(k.left, k.right - 1, k.top, theme.frame);
    drawCentredText(fb, theme.font(), k, m_labels[size_t(i)], theme.text);
  }
}

}  // namespace vantrel
