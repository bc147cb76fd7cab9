/*
 * Runs the drawing and control commands against the EntryDrawing that DrawingScope has made
 * active, reached through one module-level pointer. Each command checks its arguments, changes the
 * drawing (picture, control strip or timer period) and answers the number 1; any failed check
 * answers null, which leaves the call as typed. begin must run before an evaluation so that add
 * can carry control values over, and advance moves the animations on each timer tick.
 */
#include "graphing/plot_command_draw.h"

#include "core/expr_builders.h"
#include "core/function_id.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Null outside any scope; DrawingScope saves and restores the previous value, so scopes nest.
EntryDrawing* g_active = nullptr;

// Only finite real numbers pass; a complex value, infinity or NaN fails the command.
bool realValue(const Expr* e, double& out) {
  if (!e->is(ExprKind::Number) || e->value.im != 0 || !std::isfinite(e->value.re)) return false;
  out = e->value.re;
  return true;
}

Expr* one() { return number(Complex(1)); }

// Zero, negatives and NaN give 0, values from 1 give 255, others truncate: 0.5 gives 127.
uint8_t channel(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(v * 255);
}

// One argument gives a square, so DrawWindow(20) is 20 x 20. The range check runs on the doubles
// before the cast: 2.7 becomes 2, while 0.5 or 5000 fail.
Expr* drawWindow(EntryDrawing& d, const Expr* call) {
  if (call->count < 1 || call->count > 2) return nullptr;
  double w = 0, h = 0;
  if (!realValue(call->child(0), w)) return nullptr;
  h = w;
  if (call->count == 2 && !realValue(call->child(1), h)) return nullptr;
  if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide)) return nullptr;
  auto image = std::make_shared<ImagePage>();
  if (!image->startDrawing(static_cast<int>(w), static_cast<int>(h))) return nullptr;
  d.image = std::move(image);
  return one();
}

// Needs a DrawWindow earlier in the same evaluation, since begin drops the picture. A single List
// argument is unpacked, and one value gives grey.
Expr* drawColor(EntryDrawing& d, const Expr* call) {
  if (!d.image) return nullptr;
  const Expr* args = call;
  if (call->count == 1 && call->child(0)->is(ExprKind::List)) args = call->child(0);
  double c[3] = {0, 0, 0};
  if (args->count == 1) {
    if (!realValue(args->child(0), c[0])) return nullptr;
    c[1] = c[2] = c[0];
  } else if (args->count == 3) {
    for (uint32_t i = 0; i < 3; ++i) {
      if (!realValue(args->child(i), c[i])) return nullptr;
    }
  } else {
    return nullptr;
  }
  if (!d.image->drawPixel(rgbColour(channel(c[0]), channel(c[1]), channel(c[2])))) return nullptr;
  return one();
}

// The variables a control command names: a Symbol or a List of them. The
// stack machine hands them over as names even when they have values.
bool controlVariables(const Expr* arg, std::vector<WString>& out) {
  if (arg->is(ExprKind::Symbol)) {
    out.emplace_back(arg->nameView());
    return true;
  }
  if (!arg->is(ExprKind::List) || arg->count == 0) return false;
  for (uint32_t i = 0; i < arg->count; ++i) {
    if (!arg->child(i)->is(ExprKind::Symbol)) return false;
    out.emplace_back(arg->child(i)->nameView());
  }
  return true;
}

Expr* checkBox(EntryDrawing& d, const Expr* call) {
  if (call->count < 1 || call->count > 2) return nullptr;
  double checked = 0;
  // Any non-zero second argument counts as checked.
  if (call->count == 2 && !realValue(call->child(1), checked)) return nullptr;
  std::vector<WString> names;
  if (!controlVariables(call->child(0), names)) return nullptr;
  for (WString& name : names) {
    ParameterControl c;
    c.type = ControlType::CheckBox;
    c.variable = std::move(name);
    d.add(std::move(c), checked != 0 ? 1 : 0);
  }
  return one();
}

// Scroll(var, min, max [, step]) and Animate(var, start, end [, step]).
Expr* rangeControl(EntryDrawing& d, const Expr* call, ControlType type) {
  if (call->count < 3 || call->count > 4) return nullptr;
  double lo = 0, hi = 0, step = 1;
  if (!realValue(call->child(1), lo) || !realValue(call->child(2), hi)) return nullptr;
  if (call->count == 4 && !realValue(call->child(3), step)) return nullptr;
  // A step of 0 would never move; one against the direction never ends.
  if (step == 0 || (type == ControlType::Animate && (hi - lo) * step < 0)) return nullptr;
  std::vector<WString> names;
  if (!controlVariables(call->child(0), names)) return nullptr;
  for (WString& name : names) {
    ParameterControl c;
    c.type = type;
    c.variable = std::move(name);
    c.min = lo;
    c.max = hi;
    // Scroll keeps only the size of the step; Animate keeps its sign so it can run downward, as in
    // Animate(t, 10, 0, -2).
    c.step = std::fabs(step);
    if (type == ControlType::Animate) c.step = step;
    d.add(std::move(c), lo);
  }
  return one();
}

Expr* animate(EntryDrawing& d, const Expr* call) {
  if (call->count == 1) {
    double period = 0;
    // Milliseconds from 1 to 3600000, fractions truncated; two arguments go to rangeControl, which
    // rejects them.
    if (!realValue(call->child(0), period) || !(period >= 1 && period <= 3600000)) return nullptr;
    d.period = static_cast<int>(period);
    return one();
  }
  return rangeControl(d, call, ControlType::Animate);
}

}  // namespace

bool EntryDrawing::animated() const {
  return std::any_of(controls.begin(), controls.end(),
                     [](const ParameterControl& c) { return c.type == ControlType::Animate; });
}

bool EntryDrawing::advance() {
  bool any = false;
  for (ParameterControl& c : controls) {
    if (c.type != ControlType::Animate) continue;
    any = true;
    // The end test follows the step's sign; a control already at its end goes back to its start on
    // this tick.
    const bool atEnd = c.step > 0 ? c.value >= c.max : c.value <= c.max;
    if (atEnd) {
      c.value = c.min;
      continue;
    }
    // With start 0, end 1 and step 0.3 the values run 0, 0.3, 0.6, 0.9, 1, then 0 again.
    c.value += c.step;
    // The last step stops at the end itself.
    if (c.step > 0 ? c.value > c.max : c.value < c.max) c.value = c.max;
  }
  return any;
}

void EntryDrawing::begin() {
  // The old strip moves to m_previous for add to search; clear gives controls a defined empty
  // state after the move.
  m_previous = std::move(controls);
  controls.clear();
  image.reset();
  period = 0;
}

void EntryDrawing::add(ParameterControl control, double initial) {
  control.value = initial;
  for (const ParameterControl& p : m_previous) {
    // Both variable and type must match, so a Scroll never takes over the value of an Animate.
    if (p.variable == control.variable && p.type == control.type) {
      control.value = p.value;
      break;
    }
  }
  if (control.type == ControlType::Scroll) {
    // A kept Scroll value is pulled into the new range whichever bound is larger; Animate values
    // are not clamped.
    control.value = std::clamp(control.value, std::min(control.min, control.max), std::max(control.min, control.max));
  }
  controls.push_back(std::move(control));
}

DrawingScope::DrawingScope(EntryDrawing* drawing) : m_saved(g_active) { g_active = drawing; }

DrawingScope::~DrawingScope() { g_active = m_saved; }

EntryDrawing* activeDrawing() { return g_active; }

// Draw needs no active drawing and answers 1 for exactly one argument; the other commands fail
// without one, and plot commands stay unevaluated.
Expr* plotFamily(Expr* call) {
  EntryDrawing* d = g_active;
  switch (call->tag) {
    case FunctionId::Draw: return call->count == 1 ? one() : nullptr;
    case FunctionId::DrawWindow: return d ? drawWindow(*d, call) : nullptr;
    case FunctionId::DrawColor: return d ? drawColor(*d, call) : nullptr;
    case FunctionId::CheckBox: return d ? checkBox(*d, call) : nullptr;
    case FunctionId::Scroll: return d ? rangeControl(*d, call, ControlType::Scroll) : nullptr;
    case FunctionId::Animate: return d ? animate(*d, call) : nullptr;
    default: return nullptr;
  }
}

}  // namespace vantrel
