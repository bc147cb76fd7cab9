// TutorialList: the "Select Tutorials..." dialog: a check box per tutorial,
// a welcome line, and the buttons "Go" and "Close".
//
// The dialog works on a copy of the check boxes; the owner reads selected()
// after "Go" and starts the tutorials. Keys: Up and Down (or Tab) move
// between the boxes, Space ticks the box with the keyboard, Enter is "Go"
// and Escape "Close".
#pragma once

#include "app/tutorial.h"
#include "ui/toolkit/form_controls.h"

#include <memory>
#include <vector>

namespace vantrel {

inline constexpr const char16_t* kTutorialWelcome = u"Welcome!  Select your tutorials and press [blue]Go[/].";

class TutorialList : public Control {
 public:
  enum class State { Closed, Open, Go, Cancelled };

  void open(const std::vector<Tutorial>& tutorials, const Rect& area, const Theme& theme);
  bool isOpen() const { return m_state == State::Open; }
  State state() const { return m_state; }
  void reset() { m_state = State::Closed; }

  // The check boxes in list order.
  std::vector<bool> selected() const;
  int count() const { return int(m_boxes.size()); }
  Rect boxRect(int index) const { return m_boxes[size_t(index)]->bounds(); }
  Rect goRect() const { return m_go; }
  Rect closeRect() const { return m_close; }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  void setFocus(int index);

  State m_state = State::Closed;
  std::vector<std::unique_ptr<CheckBox>> m_boxes;
  int m_focus = 0;
  int m_titleHeight = 0;
  int m_padding = 0;
  int m_textTop = 0;
  Rect m_go;
  Rect m_close;
};

}  // namespace vantrel
