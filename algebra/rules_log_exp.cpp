// Logarithm and exponential identities.
#include "algebra/rules_internal.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

#include <cmath>

namespace vantrel::rules {

namespace {

Expr* imaginaryPi(double c) { return piTimes(Complex(0, c)); }

// The coefficient c of an argument c·π·i (a one-factor Product of π with a
// purely imaginary coefficient).
bool imaginaryMultipleOfPi(const Expr* a, double& c) {
  if (a->kind != ExprKind::Product || a->count != 1 || a->numberTag() != NumberTag::Finite) return false;
  if (!isSymbolNamed(a->child(0), CharCode::Pi) || a->value.re != 0 || a->value.im == 0) return false;
  c = a->value.im;
  return true;
}

}  // namespace

// ln(e^a) = a; ln(e) = 1; ln(0) = −∞; ln(1) = 0;
// ln(b·i) = ln|b| ± πi/2 for real b ≠ 0 (the sign of b);
// ln(x) = ln(−x) + πi for real x < 0 (so ln(−1) = πi).
// The infinities are applyInfinityValue's.
bool applyLogarithmRules(Expr* call) {
  if (call->tag != FunctionId::Ln || call->count != 1) return false;
  Expr* a = call->child(0);
  if (isCallWithId(a, FunctionId::Exp) && a->count == 1) return replaceWith(call, a->child(0));
  if (isSymbolNamed(a, CharCode::E)) return replaceWith(call, number(1.0));
  if (!isFiniteNumber(a)) return false;
  const Complex z = a->value;
  if (z.isZero()) return replaceWith(call, number(Complex(), NumberTag::NegativeInfinity));
  if (z == Complex(1.0)) return replaceWith(call, number(0.0));
  if (z.re == 0) {
    const double b = z.im;
    return replaceWith(call, sum(Complex(), vantrel::call(FunctionId::Ln, number(std::fabs(b))),
                                 imaginaryPi(b > 0 ? 0.5 : -0.5)));
  }
  if (z.isReal() && z.re < 0) {
    return replaceWith(call, sum(Complex(), vantrel::call(FunctionId::Ln, number(-z.re)), imaginaryPi(1.0)));
  }
  return false;
}

// exp(0) = 1; exp(1) = e; exp(+∞) = +∞; exp(−∞) = 0; exp(ln a) = a;
// exp(cπi) = cos(cπ) + i·sin(cπ) when the circular functions have exact values
// at cπ (c = p/q, q ∈ {1, 2, 3, 4, 6}) (e^(πi) = −1, e^(πi/2) = i).
bool applyExponentialRules(Expr* call) {
  if (call->tag != FunctionId::Exp || call->count != 1) return false;
  Expr* a = call->child(0);
  if (isCallWithId(a, FunctionId::Ln) && a->count == 1) return replaceWith(call, a->child(0));
  if (a->kind == ExprKind::Number) {
    switch (a->numberTag()) {
      case NumberTag::Finite:
        if (a->value.isZero()) return replaceWith(call, number(1.0));
        if (a->value == Complex(1.0)) return replaceWith(call, symbolChar(CharCode::E));
        return false;
      case NumberTag::PositiveInfinity:
        return replaceWith(call, number(Complex(), NumberTag::PositiveInfinity));
      case NumberTag::NegativeInfinity:
        return replaceWith(call, number(0.0));
      case NumberTag::ComplexInfinity:
      case NumberTag::Indeterminate:
        return false;
    }
    return false;
  }
  double c = 0;
  if (degreeMode() || !imaginaryMultipleOfPi(a, c)) return false;
  const double twelfths = c * 12;
  const double n = std::round(twelfths);
  if (std::fabs(twelfths - n) > 1e-9) return false;
  const long k = std::labs(std::lround(n));
  if (k % 2 != 0 && k % 3 != 0) return false;
  Expr* angle = piTimes(Complex(c));
  return replaceWith(call, sum(Complex(), vantrel::call(FunctionId::Cos, angle),
                               product(Complex(0, 1), vantrel::call(FunctionId::Sin, deepCopy(angle)))));
}

}  // namespace vantrel::rules
