// ControlStripView: an entry's graph screen with its parameter-control strip
// (the controls made by CheckBox, Scroll and Animate) in rows under it.
//
// Each row shows the control's variable and value: a scroll bar for Scroll,
// a check box for CheckBox, and for Animate the moving value over a bar of
// its progress. Dragging or pressing a scroll bar sets its value (in steps
// of the control's step from its minimum, the maximum always reachable,
// clamped to the range), the wheel over it moves it step by step, and a
// press on a check box's row flips it. Keys (the graph keeps the plain ones):
// Ctrl+Up and Ctrl+Down choose the control, Ctrl+Right and Ctrl+Left move it
// one step up or down (with Shift ten steps; a check box is checked or
// cleared), Ctrl+Home and Ctrl+End set its minimum or maximum.
//
// Every change of a value asks the owner to evaluate the entry again with
// the controls' values bound and to make the graph screen of the new
// result, which replaces the one shown; the strip itself stays, so a drag
// goes on across the changes. A value for which the entry fails keeps the
// graph before and shows the entry's error above the rows until a value
// works again. Everything else goes to the graph screen.
#pragma once

#include "graphing/plot_command_draw.h"
#include "ui/screens/modal_view.h"

#include <functional>
#include <memory>

namespace vantrel {

class ControlStripView final : public ModalView {
 public:
  // Evaluates the entry again with the controls' current values; the graph
  // screen of its result, or null with the entry's error in `message` when
  // it has none (the old graph stays, the strip shows the message).
  using Reevaluate = std::function<std::unique_ptr<ModalView>(WString& message)>;

  ControlStripView(std::unique_ptr<ModalView> graph, std::shared_ptr<EntryDrawing> drawing, Reevaluate reevaluate);

  void setBounds(const Rect& bounds) override;
  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;
  bool closeRequested() const override { return m_graph->closeRequested(); }
  WString title() const override { return m_graph->title(); }
  std::optional<Rect> pageRect() const override { return m_graph->pageRect(); }
  bool animated() const override { return m_graph->animated() || m_drawing->animated(); }
  void finishPicture() override { m_graph->finishPicture(); }

  ModalView& graph() const { return *m_graph; }
  // Shows a new graph screen in place of the old one; without one the old
  // graph stays and `message` (why there is none) is shown over the strip.
  void showResult(std::unique_ptr<ModalView> graph, WString message);
  const WString& message() const { return m_message; }
  const EntryDrawing& drawing() const { return *m_drawing; }

  // The strip's geometry, in frame-buffer pixels (valid after a paint).
  int stripHeight() const;
  Rect rowRect(int index) const;
  // The bar of a Scroll or Animate row; empty for a check box.
  Rect barRect(int index) const;
  int focus() const { return m_focus; }

  // Sets a control's value (snapped to its steps and range for a scroll
  // bar, 0 or 1 for a check box); re-evaluates when the value changed.
  bool setValue(int index, double value);
  // Moves a control by `steps` steps (negative: down).
  bool step(int index, int steps);

 private:
  int rowCount() const;
  int messageHeight() const { return m_message.empty() ? 0 : m_rowHeight; }
  void reevaluate();
  int rowAt(int x, int y) const;
  bool dragTo(int x);
  bool handleKey(const InputEvent& e);

  std::unique_ptr<ModalView> m_graph;
  std::shared_ptr<EntryDrawing> m_drawing;
  Reevaluate m_reevaluate;
  WString m_message;  // why the last evaluation gave no graph
  int m_rowHeight = 20;
  int m_nameWidth = 24;
  int m_valueWidth = 48;
  int m_focus = 0;
  int m_dragging = -1;  // the scroll bar being dragged, -1 for none
  int m_pointerX = -1;
  int m_pointerY = -1;
};

}  // namespace vantrel
