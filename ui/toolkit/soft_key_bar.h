// SoftKeyBar: the row of labelled keys along the bottom of a screen.
//
// Keys share the width equally, in one row when every label fits its share
// and otherwise in as many rows as the labels need (a large scale in a small
// window); a key is chosen by a pointer press on it. The bar reports the
// chosen key's index and leaves the effect to the screen.
#pragma once

#include "ui/toolkit/control.h"

#include <vector>

namespace vantrel {

class SoftKeyBar : public Control {
 public:
  void setLabels(std::vector<WString> labels) { m_labels = std::move(labels); }
  const std::vector<WString>& labels() const { return m_labels; }
  // Chooses the rows for this width and theme; returns the bar's height.
  int arrange(const Theme& theme, int width);
  // The height of the rows chosen by the last arrange().
  int preferredHeight(const Theme& theme) const { return m_rows * rowHeight(theme); }
  int rowHeight(const Theme& theme) const { return theme.font().height() + theme.px(10); }

  // The key under x, y, or -1.
  int keyAt(int x, int y) const;
  Rect keyRect(int index) const;
  // The key drawn pressed (-1 for none).
  void setPressed(int index) { m_pressed = index; }

  void paint(FrameBuffer& fb, const Theme& theme) override;

 private:
  std::vector<WString> m_labels;
  int m_pressed = -1;
  int m_rows = 1;
};

}  // namespace vantrel
