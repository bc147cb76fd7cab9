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

namespace vantrel {

class ModalView : public Control {
 public:
  // True once the view asked to be closed (checked after each event).
  virtual bool closeRequested() const { return false; }
  // Shown in the window title after the notebook's title; empty for none.
  virtual WString title() const { return {}; }
};

}  // namespace vantrel
