/*
 * Maps a content range onto a vertical bar. setRange stores and clamps the numbers, and thumb()
 * turns them into the thumb's pixel rectangle, which paint and handleEvent both use. A press on
 * the thumb starts a drag that lasts until PointerUp; m_dragFrom is -1 whenever no drag is active.
 */
#include "ui/toolkit/scroll_bar.h"

#include <algorithm>

namespace vantrel {

void ScrollBar::setRange(int total, int page, int offset) {
  m_total = std::max(total, 0);
  m_page = std::max(page, 1);
  m_offset = offset;
  clampOffset();
}

// Keeps the offset within 0..total-page; when the content fits, the upper bound is 0.
void ScrollBar::clampOffset() { m_offset = std::clamp(m_offset, 0, std::max(0, m_total - m_page)); }

Rect ScrollBar::thumb() const {
  const Rect& r = bounds();
  int h = r.bottom - r.top;
  if (m_total <= 0 || h <= 0) return r;
  // The thumb's height is the visible share of the bar, at least 8 pixels, and 64-bit products
  // avoid overflow. Example: h 100, page 100 and total 1000 give a height of 10, and offset 450 of
  // range 900 puts the top 45 pixels down.
  int64_t th = std::max<int64_t>(int64_t(h) * m_page / std::max(m_total, 1), 8);
  th = std::min<int64_t>(th, h);
  int64_t room = h - th;
  int64_t range = std::max(m_total - m_page, 1);
  int top = r.top + int(room * m_offset / range);
  return {r.left, top, r.right, top + int(th)};
}

void ScrollBar::paint(FrameBuffer& fb, const Theme& theme) {
  if (!needed()) return;
  const Rect& r = bounds();
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.bar);
  Rect t = thumb();
  fb.fillRect(t.left + 1, t.top, t.right - t.left - 2, t.bottom - t.top, theme.frame);
}

bool ScrollBar::handleEvent(const InputEvent& e) {
  if (!needed()) return false;
  switch (e.type) {
    case InputType::PointerDown: {
      if (!bounds().contains(e.x, e.y)) return false;
      Rect t = thumb();
      if (e.y < t.top) m_offset -= m_page;
      else if (e.y >= t.bottom) m_offset += m_page;
      else {
        m_dragFrom = e.y;
        m_dragOffset = m_offset;
      }
      clampOffset();
      return true;
    }
    case InputType::PointerMove: {
      if (m_dragFrom < 0) return false;
      int h = bounds().bottom - bounds().top;
      Rect t = thumb();
      int room = std::max(h - (t.bottom - t.top), 1);
      // A pointer move of `room` pixels spans the whole scroll range.
      m_offset = m_dragOffset + int(int64_t(e.y - m_dragFrom) * (m_total - m_page) / room);
      clampOffset();
      return true;
    }
    case InputType::PointerUp:
      if (m_dragFrom < 0) return false;
      m_dragFrom = -1;
      return true;
    default:
      return false;
  }
}

}  // namespace vantrel
