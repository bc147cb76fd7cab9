// The per-call rule pass: which rule family applies to a built-in call, the
// mapping of functions over lists, and the choice between a symbolic call and
// its numeric value.
#include "algebra/approximate.h"
#include "algebra/rules_internal.h"
#include "algebra/simplification_rules.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/number_arithmetic.h"
#include "numeric/function_evaluation.h"

#include <array>
#include <cmath>

namespace vantrel {

namespace rules {

bool replaceWith(Expr* call, const Expr* result) {
  copyNode(call, result);
  return true;
}

Expr* numberOf(Complex z) {
  const ClassedNumber n = normalizeNumber(ClassedNumber{z, NumberTag::Finite});
  return number(n.value, n.tag);
}

Expr* piTimes(Complex c) {
  if (c.isZero()) return number(0.0);
  Expr* pi = symbolChar(CharCode::Pi);
  return c == Complex(1.0) ? pi : product(c, pi);
}

bool degreeMode() { return angleMode() == AngleMode::Degrees; }
bool exactMode() { return evalMode() == EvalMode::Exact; }

namespace {

// f({a, b, …}) = {f(a), f(b), …}; the elements are simplified by the
// canonical pass that follows the rewrite.
bool mapOverList(Expr* call) {
  const Expr* items = call->child(0);
  Expr* mapped = list(items->count);
  for (uint32_t i = 0; i < items->count; ++i) mapped->children[i] = vantrel::call(call->tag, items->child(i));
  return replaceWith(call, mapped);
}

// In exact mode a circular, hyperbolic or logarithmic function of a non-zero
// integer stays symbolic (sin(2) is kept, not 0.909…), as does exp of one;
// only the sign is normalised: cos(−n) = cos(n), sin(−n) = −sin(n).
bool staysSymbolic(Expr* call, bool& changed) {
  changed = false;
  const Expr* a = call->child(0);
  const uint8_t id = call->tag;
  if (!exactMode() || !a->value.isRealInteger() || a->value.isZero()) return false;
  if (!hasFunctionAttribute(id, kSymbolicAtIntegers)) return false;
  const double n = a->value.re;
  if (n < 0 && id == FunctionId::Cos) {
    changed = replaceWith(call, vantrel::call(FunctionId::Cos, number(-n)));
  } else if (n < 0 && id == FunctionId::Sin) {
    changed = replaceWith(call, product(Complex(-1.0), vantrel::call(FunctionId::Sin, number(-n))));
  }
  return true;
}

// Whether argument `index` of distribution `id` is a bound of the interval or
// count it sums over: such a bound may be −∞ or ∞ (NormalCdf(−∞, 1.96, 0, 1)).
bool isDistributionBound(uint8_t id, uint32_t index) {
  switch (id) {
    case FunctionId::NormalCdf:
    case FunctionId::StudentTCdf:
    case FunctionId::ChiSquareCdf:
    case FunctionId::FCdf:
      return index <= 1;
    case FunctionId::BinomialCdf:
      return index == 2;
    case FunctionId::PoissonCdf:
    case FunctionId::GeoCdf:
      return index == 1;
    default:
      return false;
  }
}

// Distributions at real finite arguments, and at infinite bounds, are evaluated.
bool evaluateDistribution(Expr* call) {
  if (functionFamily(call->tag) != FunctionFamily::Distributions || call->count > 4) return false;
  std::array<double, 4> args{};
  for (uint32_t i = 0; i < call->count; ++i) {
    const Expr* a = call->child(i);
    if (isDistributionBound(call->tag, i) && (isPositiveInfinity(a) || isNegativeInfinity(a))) {
      args[i] = isPositiveInfinity(a) ? INFINITY : -INFINITY;
      continue;
    }
    if (!isFiniteNumber(a) || !a->value.isReal()) return false;
    args[i] = a->value.re;
  }
  double value = 0;
  if (!distributionValue(call->tag, std::span<const double>(args.data(), call->count), value)) return false;
  return replaceWith(call, numberOf(Complex(value)));
}

// Rounding, sign and parts of numbers: functions whose value at a constant
// is a plain number, so round(π, 2) is 157/50 just as round(3.14159, 2) is.
bool isNumberFunction(uint8_t id, uint32_t count) {
  switch (id) {
    case FunctionId::Ceil:
    case FunctionId::Floor:
    case FunctionId::Sign:
    case FunctionId::IPart:
    case FunctionId::FPart:
      return count == 1;
    case FunctionId::Round:
      return count == 1 || count == 2;
    case FunctionId::Mod:
      return count == 2;
    default:
      return false;
  }
}

// f(c) = f(value of c)   (f a number function, c a constant with a real value)
bool numberFunctionOfConstant(Expr* call) {
  if (!isNumberFunction(call->tag, call->count)) return false;
  Complex values[2];
  bool anyConstant = false;
  for (uint32_t i = 0; i < call->count; ++i) {
    const Expr* a = call->child(i);
    if (isFiniteNumber(a)) {
      values[i] = a->value;
      continue;
    }
    if (!isConstant(a)) return false;
    const Expr* value = approximate(deepCopy(a));
    if (!value || !isFiniteNumber(value) || !value->value.isReal()) return false;
    values[i] = value->value;
    anyConstant = true;
  }
  if (!anyConstant) return false;
  Complex z;
  const bool ok = call->count == 1 ? evaluateCallNumerically(call->tag, values[0], z)
                                   : evaluateCall2Numerically(call->tag, values[0], values[1], z);
  return ok && replaceWith(call, numberOf(z));
}

// cos(−x) = cos(x) for an argument with a negative real coefficient.
bool evenCosine(Expr* call) {
  const Expr* a = call->child(0);
  if (call->tag != FunctionId::Cos || a->kind != ExprKind::Product || a->numberTag() != NumberTag::Finite ||
      !a->value.isReal() || a->value.re >= 0) {
    return false;
  }
  Expr* negated = product(Complex(), a->child(0));
  copyNode(negated, a);
  negated->value = Complex(-a->value.re);
  return replaceWith(call, vantrel::call(FunctionId::Cos, negated));
}

bool simplifyOneArgument(Expr* call) {
  Expr* a = call->child(0);
  if (applyInfinityValue(call) || applyLogarithmRules(call) || applyExponentialRules(call) ||
      evenCosine(call)) {
    return true;
  }
  if (a->kind == ExprKind::List) return mapsOverLists(call->tag) && mapOverList(call);
  if (!isFiniteNumber(a)) return false;
  bool changed = false;
  if (staysSymbolic(call, changed)) return changed;
  Complex z;
  if (!evaluateCallNumerically(call->tag, a->value, z)) return false;
  return replaceWith(call, numberOf(z));
}

}  // namespace

}  // namespace rules

bool evaluateCallNumerically(uint8_t id, const Complex& z, Complex& result) {
  return rules::numericValue(id, z, rules::degreeMode() ? 1 : 0, result);
}

bool evaluateCall2Numerically(uint8_t id, const Complex& a, const Complex& b, Complex& result) {
  return rules::numericValue2(id, a, b, result);
}

bool simplifyCall(Expr* call) {
  if (!call || call->kind != ExprKind::Call || isUserCall(call) || call->count == 0) return false;
  const bool circular = call->tag <= FunctionId::Acot;
  if (call->count == 1 && (rules::applyTrigSpecialValue(call) || rules::applyInverseTrigValue(call))) {
    // An exact circular value depends on the angle unit just as a decimal one does.
    if (circular) noteAngleUse();
    return true;
  }
  if (rules::evaluateDistribution(call) || rules::numberFunctionOfConstant(call)) return true;
  if (call->count == 1) return rules::simplifyOneArgument(call);
  if (call->count == 2 && isFiniteNumber(call->child(0)) && isFiniteNumber(call->child(1))) {
    // Random is drawn once, by the library dispatcher, not on every simplification.
    if (call->tag == FunctionId::Random) return false;
    Complex z;
    if (!evaluateCall2Numerically(call->tag, call->child(0)->value, call->child(1)->value, z)) return false;
    return rules::replaceWith(call, rules::numberOf(z));
  }
  return false;
}

}  // namespace vantrel
