// Values of one-argument functions at the infinities and at Indeterminate.
#include "algebra/rules_internal.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

namespace vantrel::rules {

namespace {

Expr* infinity(NumberTag tag) { return number(Complex(), tag); }

// The imaginary part of atanh far out on the real axis (x = ±1e300), so the
// value at ±∞ lies on the same side of the cut as the numeric function.
Expr* atanhAtInfinity(double x) {
  Complex z;
  if (!numericValue(FunctionId::Atanh, Complex(x), 0, z) || z.im == 0) return nullptr;
  return piTimes(Complex(0, z.im < 0 ? -0.5 : 0.5));
}

}  // namespace

// atan(±∞) = ±π/2 (±90°), atan(complex ∞) = π/2;
// sinh(±∞) = asinh(±∞) = ±∞; cosh(±∞) = acosh(±∞) = +∞; tanh(±∞) = ±1;
// abs of any infinity = +∞; atanh(±∞) = ∓πi/2 on the side the numeric
// function takes; ln, log of an infinity = +∞, log(0) = −∞;
// every function of Indeterminate is Indeterminate.
bool applyInfinityValue(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::Number) return false;
  const Expr* a = call->child(0);
  const NumberTag tag = a->numberTag();
  const uint8_t id = call->tag;
  if (tag == NumberTag::Finite) {
    if (id == FunctionId::Log && a->value.isZero()) {
      return replaceWith(call, infinity(NumberTag::NegativeInfinity));
    }
    return false;
  }
  if (tag == NumberTag::Indeterminate) {
    const FunctionFamily family = functionFamily(id);
    if (family != FunctionFamily::Elementary && family != FunctionFamily::Numbers) return false;
    return replaceWith(call, infinity(NumberTag::Indeterminate));
  }
  const bool positive = tag == NumberTag::PositiveInfinity;
  const bool negative = tag == NumberTag::NegativeInfinity;
  const bool realInfinity = positive || negative;
  switch (id) {
    case FunctionId::Atan:
      if (degreeMode()) return replaceWith(call, number(negative ? -90.0 : 90.0));
      return replaceWith(call, piTimes(Complex(negative ? -0.5 : 0.5)));
    case FunctionId::Sinh:
    case FunctionId::Asinh:
      if (!realInfinity) return false;
      return replaceWith(call, infinity(tag));
    case FunctionId::Cosh:
    case FunctionId::Acosh:
      if (!realInfinity) return false;
      return replaceWith(call, infinity(NumberTag::PositiveInfinity));
    case FunctionId::Tanh:
      if (!realInfinity) return false;
      return replaceWith(call, number(positive ? 1.0 : -1.0));
    case FunctionId::Abs:
    case FunctionId::Ln:
    case FunctionId::Log:
      return replaceWith(call, infinity(NumberTag::PositiveInfinity));
    case FunctionId::Atanh: {
      if (!realInfinity) return false;
      Expr* value = atanhAtInfinity(positive ? 1e300 : -1e300);
      return value && replaceWith(call, value);
    }
    default:
      return false;
  }
}

}  // namespace vantrel::rules
