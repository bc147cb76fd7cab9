// TutorialPanel: the strip under the entries that shows the running
// tutorial's instruction, with its button ("Next", or "OK" at the end) and
// the "X" that ends the tutorial.
//
// The instruction is drawn with its colour mark-up and wrapped to the width;
// when the text to type holds signs a plain keyboard lacks, a line under it
// says how to get them (π by typing "pi", the others on the keypad's "Sym"
// page). The panel does not act itself: the notebook screen asks which
// button a pointer event pressed (F1 and Escape are their keys there).
#pragma once

#include "app/tutorial.h"
#include "ui/toolkit/control.h"

namespace vantrel {

class TutorialPanel : public Control {
 public:
  enum class Action { None, Button, Close };

  // What to show: the tutorial's name, its current instruction and button.
  void setContent(const Tutorial& tutorial);
  // The height the content needs at this width.
  int preferredHeight(int width, const Theme& theme) const;
  const WString& text() const { return m_instruction.text; }
  const WString& hint() const { return m_hint; }
  const WString& buttonLabel() const { return m_button; }
  bool buttonActive() const { return m_buttonActive; }

  Rect buttonRect(const Theme& theme) const;
  Rect closeRect(const Theme& theme) const;

  void paint(FrameBuffer& fb, const Theme& theme) override;
  // The button a press at x, y hits.
  Action actionAt(int x, int y, const Theme& theme) const;

 private:
  int textHeight(WStringView text, int width, const Theme& theme) const;

  WString m_title;
  TutorialInstruction m_instruction;
  WString m_hint;
  WString m_button;
  bool m_buttonActive = false;
};

// How to type the signs of a text to enter ("Type [blue]pi[/] for π. ...");
// empty when it needs none.
WString signHint(const std::vector<WChar>& signs);

}  // namespace vantrel
