// The per-call rule pass: which rule family applies to a built-in call, the
// mapping of functions over lists, and the choice between a symbolic call and
// its numeric value.
#include "algebra/rules_internal.h"
#include "algebra/simplification_rules.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/number_arithmetic.h"

#include <array>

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

// Distributions at real finite arguments are evaluated.
bool evaluateDistribution(Expr* call) {
  if (functionFamily(call->tag) != FunctionFamily::Distributions || call->count > 4) return false;
  std::array<double, 4> args{};
  for (uint32_t i = 0; i < call->count; ++i) {
    const Expr* a = call->child(i);
    if (!isFiniteNumber(a) || !a->value.isReal()) return false;
    args[i] = a->value.re;
  }
  double value = 0;
  if (!distributionValue(call->tag, std::span<const double>(args.data(), call->count), value)) return false;
  return replaceWith(call, numberOf(Complex(value)));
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
  if (call->count == 1 && (rules::applyTrigSpecialValue(call) || rules::applyInverseTrigValue(call))) {
    return true;
  }
  if (rules::evaluateDistribution(call)) return true;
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
