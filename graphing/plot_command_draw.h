// Drawing and parameter-control commands, run while an entry is evaluated.
//
// Key concepts
// - The evaluation of an entry makes its EntryDrawing the active one
//   (DrawingScope); the commands act on it and answer the number 1, or
//   nothing (the call stays as typed) when they fail.
// - DrawWindow(w [, h]) gives the entry an ImagePage of w x h white pixels
//   with the cursor at the first; DrawColor(g), DrawColor(r, g, b) and
//   DrawColor([r, g, b]) write one pixel (channels in [0, 1]) and advance;
//   Draw(e) accepts one argument and draws nothing itself.
// - CheckBox(var [, checked]), Scroll(var, min, max [, step]) and
//   Animate(var, start, end [, step]) add one control per variable (var is a
//   Symbol or a List of them) to the entry's control strip; Animate(n) sets
//   the timer period. The strip is rebuilt by every evaluation; a control
//   that was there before for the same variable keeps its value.
// - Before an evaluation the controls' variables are bound to their values
//   (a check box gives 1 or 0), so a graph of them follows the controls.
//   The stack machine hands the commands their variables as names, also
//   when the variables have values (bound ones included).
#pragma once

#include "core/expr.h"
#include "core/wstring.h"
#include "graphing/plot_command_image.h"

#include <memory>
#include <vector>

namespace vantrel {

enum class ControlType { CheckBox, Scroll, Animate };

struct ParameterControl {
  ControlType type = ControlType::CheckBox;
  WString variable;
  double value = 0;
  double min = 0;   // Scroll: the range; Animate: start and end
  double max = 1;
  double step = 1;
};

// The default period of the animation timer, in milliseconds.
inline constexpr int kDefaultTimerPeriod = 33;

class EntryDrawing {
 public:
  // The picture of DrawWindow; null when this evaluation drew none.
  std::shared_ptr<ImagePage> image;
  std::vector<ParameterControl> controls;
  int period = 0;  // Animate(n); 0 for the default

  int timerPeriod() const { return period > 0 ? period : kDefaultTimerPeriod; }
  bool animated() const;
  // One timer tick: every animation advances by its step and starts again
  // from its start once it has reached its end. False when none runs.
  bool advance();
  // Forgets the picture and the strip (keeping the values for the controls
  // the evaluation makes again) and the drawing cursor.
  void begin();
  // A control the running evaluation makes: its value is the one the same
  // variable had before, or `initial`.
  void add(ParameterControl control, double initial);

 private:
  std::vector<ParameterControl> m_previous;
};

// Makes a drawing the active one for its lifetime (one evaluation).
class DrawingScope {
 public:
  explicit DrawingScope(EntryDrawing* drawing);
  ~DrawingScope();
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

 private:
  EntryDrawing* m_saved;
};

EntryDrawing* activeDrawing();

// The handler of the plot family: the drawing and control commands give 1
// or null; every plot command stays an unevaluated call (null).
Expr* plotFamily(Expr* call);

}  // namespace vantrel
