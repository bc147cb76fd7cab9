#include "ui/toolkit/soft_key_bar.h"

namespace vantrel {

Rect SoftKeyBar::keyRect(int index) const {
  const Rect& r = bounds();
  int n = int(m_labels.size());
  if (n == 0) return {};
  int w = r.right - r.left;
  return {r.left + w * index / n, r.top, r.left + w * (index + 1) / n, r.bottom};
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
    if (i > 0) fb.verticalLine(k.left, k.top + theme.px(4), k.bottom - theme.px(4), theme.frame);
    drawCentredText(fb, theme.font(), k, m_labels[size_t(i)], theme.text);
  }
}

}  // namespace vantrel
