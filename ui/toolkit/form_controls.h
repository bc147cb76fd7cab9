// Form controls of dialogs: check boxes, choice lists and the tab bar.
//
// Each control draws a focus frame when it has the keyboard. A check box
// flips with Space or a press; a choice list steps through its texts with
// Left and Right (or a press on its arrows); the tab bar shows page names and
// reports the page pressed. The owner reads the values back.
#pragma once

#include "ui/toolkit/control.h"

#include <vector>

namespace vantrel {

class CheckBox : public Control {
 public:
  CheckBox(WString label, bool checked) : m_label(std::move(label)), m_checked(checked) {}
  bool checked() const { return m_checked; }
  void setChecked(bool on) { m_checked = on; }
  const WString& label() const { return m_label; }
  void setFocused(bool focused) { m_focused = focused; }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  WString m_label;
  bool m_checked;
  bool m_focused = false;
};

class ChoiceBox : public Control {
 public:
  ChoiceBox(WString label, std::vector<WString> choices, int index)
      : m_label(std::move(label)), m_choices(std::move(choices)) {
    setIndex(index);
  }
  int index() const { return m_index; }
  void setIndex(int index);
  const WString& label() const { return m_label; }
  const std::vector<WString>& choices() const { return m_choices; }
  void setFocused(bool focused) { m_focused = focused; }
  // Where the label ends and the box begins, from the control's left.
  void setLabelWidth(int width) { m_labelWidth = width; }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  Rect box() const;

  WString m_label;
  std::vector<WString> m_choices;
  int m_index = 0;
  int m_labelWidth = 0;
  bool m_focused = false;
};

class TabBar : public Control {
 public:
  void setPages(std::vector<WString> pages) { m_pages = std::move(pages); }
  int current() const { return m_current; }
  void setCurrent(int page);
  int pageAt(int x, int y) const;
  // Places the bar at the top of `area` and lays the tabs out: each as wide
  // as its label in bold with some padding, the spare width shared out, in as
  // many rows of `rowHeight` as the labels need. Returns the bar's bounds.
  Rect arrange(const Theme& theme, const Rect& area, int rowHeight);
  // Where the tab of a page lies (empty before arrange()).
  Rect tab(int index) const;

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  std::vector<WString> m_pages;
  std::vector<Rect> m_tabs;
  int m_current = 0;
};

}  // namespace vantrel
