// MessageBox: a modal box with a title, a wrapped text and an OK button.
//
// While open it takes every event; Enter, Escape, or the button close it.
#pragma once

#include "ui/toolkit/control.h"

namespace vantrel {

class MessageBox : public Control {
 public:
  // Opens the box centred in `area`.
  void open(WStringView title, WStringView text, const Rect& area, const Theme& theme);
  bool isOpen() const { return m_open; }
  void close() { m_open = false; }
  const WString& title() const { return m_title; }
  const WString& text() const { return m_text; }

  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  Rect buttonRect() const;

  WString m_title;
  WString m_text;
  int m_textHeight = 0;
  int m_titleHeight = 0;
  int m_buttonHeight = 0;
  int m_padding = 0;
  bool m_open = false;
};

}  // namespace vantrel
