// ModalView: a full-window view shown over the notebook (a graph page, a
// table of values, a statistics view).
//
// The notebook screen keeps such views on a stack: the top one covers the
// whole window, gets every input event and is drawn instead of the entry
// list; menus, dialogs and message boxes still open over it. Escape that the
// view does not use closes it and shows the view below (or the notebook);
// a view that wants to go away by itself asks with closeRequested().
#pragma once

#include "core/wstring.h"
#include "ui/toolkit/control.h"

#include <optional>

namespace vantrel {

class ModalView : public Control {
 public:
  // True once the view asked to be closed (checked after each event).
  virtual bool closeRequested() const { return false; }
  // Shown in the window title after the notebook's title; empty for none.
  virtual WString title() const { return {}; }
  // The page a screenshot keeps when it is cropped (a graph's canvas);
  // nothing when the view has no page to crop to.
  virtual std::optional<Rect> pageRect() const { return std::nullopt; }
  // Whether the picture moves from frame to frame (an animation), so that a
  // capture may take several images.
  virtual bool animated() const { return false; }
  // Completes progressive work (rows still being computed) before a capture.
  virtual void finishPicture() {}
};

}  // namespace vantrel
