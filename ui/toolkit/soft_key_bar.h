// SoftKeyBar: the row of labelled keys along the bottom of a screen.
//
// Keys share the width equally; a key is chosen by a pointer press on it.
// The bar reports the chosen key's index and leaves the effect to the screen.
#pragma once

#include "ui/toolkit/control.h"

#include <vector>

namespace vantrel {

class SoftKeyBar : public Control {
 public:
  void setLabels(std::vector<WString> labels) { m_labels = std::move(labels); }
  const std::vector<WString>& labels() const { return m_labels; }
  int preferredHeight(const Theme& theme) const { return theme.font().height() + theme.px(10); }

  // The key under x, y, or -1.
  int keyAt(int x, int y) const;
  Rect keyRect(int index) const;
  // The key drawn pressed (-1 for none).
  void setPressed(int index) { m_pressed = index; }

  void paint(FrameBuffer& fb, const Theme& theme) override;

 private:
  std::vector<WString> m_labels;
  int m_pressed = -1;
};

}  // namespace vantrel
