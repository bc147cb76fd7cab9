// ScrollBar: a vertical bar showing which part of a long content is visible.
//
// The content is `total` pixels high, of which `page` are shown starting at
// `offset`. The thumb can be dragged, and a press above or below it moves by
// a page; the owner reads offset() afterwards.
#pragma once

#include "ui/toolkit/control.h"

namespace vantrel {

class ScrollBar : public Control {
 public:
  void setRange(int total, int page, int offset);
  int offset() const { return m_offset; }
  bool needed() const { return m_total > m_page; }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  Rect thumb() const;
  void clampOffset();

  int m_total = 0;
  int m_page = 0;
  int m_offset = 0;
  int m_dragFrom = -1;  // pointer y where a thumb drag began
  int m_dragOffset = 0;
};

}  // namespace vantrel
