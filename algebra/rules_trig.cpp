// Exact values of the circular functions and their inverses.
#include "algebra/rules_internal.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

#include <cmath>

namespace vantrel::rules {

namespace {

// A value c·√s with s in {1, 2, 3}; `infinite` marks a pole.
struct Surd {
  double c = 0;
  int s = 1;
  bool infinite = false;
};

// cos and sin at m·π/12 for the first-quadrant angles the table knows
// (m = 0, 2, 3, 4, 6); other m have no entry.
bool firstQuadrant(int m, Surd& cosine, Surd& sine) {
  switch (m) {
    case 0: cosine = {1, 1}; sine = {0, 1}; return true;
    case 2: cosine = {0.5, 3}; sine = {0.5, 1}; return true;
    case 3: cosine = {0.5, 2}; sine = {0.5, 2}; return true;
    case 4: cosine = {0.5, 1}; sine = {0.5, 3}; return true;
    case 6: cosine = {0, 1}; sine = {1, 1}; return true;
    default: return false;
  }
}

// cos(nπ/12) and sin(nπ/12) for 0 <= n < 24 by the quadrant symmetries
// cos(π − a) = −cos a, sin(π − a) = sin a, cos(π + a) = −cos a, sin(π + a) = −sin a.
bool cosSin(int n, Surd& cosine, Surd& sine) {
  int m = n;
  double cosSign = 1, sinSign = 1;
  if (n > 18) {
    m = 24 - n;
    sinSign = -1;
  } else if (n > 12) {
    m = n - 12;
    cosSign = sinSign = -1;
  } else if (n > 6) {
    m = 12 - n;
    cosSign = -1;
  }
  if (!firstQuadrant(m, cosine, sine)) return false;
  cosine.c *= cosSign;
  sine.c *= sinSign;
  return true;
}

// (a·√s)/(b·√t) = a/(b·t)·√(s·t), with √(s·t) taken out when s·t is a square.
Surd quotient(const Surd& a, const Surd& b) {
  if (b.c == 0) return Surd{0, 1, true};
  if (a.c == 0) return Surd{0, 1};
  const int st = a.s * b.s;
  const int root = static_cast<int>(std::lround(std::sqrt(static_cast<double>(st))));
  if (root * root == st) return Surd{a.c * root / (b.c * b.s), 1};
  return Surd{a.c / (b.c * b.s), st};
}

Expr* surdNode(const Surd& v) {
  if (v.s == 1 || v.c == 0) return number(v.c);
  Expr* root = power(Complex(0.5), number(static_cast<double>(v.s)));
  return v.c == 1 ? root : product(Complex(v.c), root);
}

// The angle of a qualifying argument as a multiple r of π: c·π or π in
// radian mode, a real number of degrees in degree mode.
bool angleInTurns(const Expr* a, double& r) {
  if (degreeMode()) {
    if (!isFiniteNumber(a) || !a->value.isReal()) return false;
    r = std::fmod(a->value.re, 360.0) * (1.0 / 180.0);
    return true;
  }
  if (isSymbolNamed(a, CharCode::Pi)) {
    r = 1;
    return true;
  }
  if (a->kind == ExprKind::Product && a->count == 1 && a->numberTag() == NumberTag::Finite &&
      a->value.isReal() && isSymbolNamed(a->child(0), CharCode::Pi)) {
    r = std::fmod(a->value.re, 2.0);
    return true;
  }
  return false;
}

// The angle as a count of twelfths of π in [0, 24), when it is one of the
// table's fractions p/q with q in {1, 2, 3, 4, 6}.
bool tableIndex(double r, int& n) {
  const double twelfths = r * 12.0;
  const double nearest = std::round(twelfths);
  if (!std::isfinite(twelfths) || std::fabs(twelfths - nearest) > 1e-9) return false;
  n = static_cast<int>(nearest) % 24;
  if (n < 0) n += 24;
  return n % 2 == 0 || n % 3 == 0;
}

}  // namespace

// cos, sin, tan, csc, sec, cot at rπ, r = p/q, q ∈ {1, 2, 3, 4, 6}: the
// standard values as numbers and surds c·√2, c·√3 (cos(π/6) = ½√3,
// tan(π/6) = ⅓√3). The argument is taken modulo 2π; in degree mode a number
// of degrees modulo 360. Poles (tan, sec at ±π/2; csc, cot at 0, π) give +∞,
// except tan reached through a negative angle, which gives −∞.
bool applyTrigSpecialValue(Expr* call) {
  const uint8_t id = call->tag;
  if (call->count != 1 || !takesAngleArgument(id)) return false;
  double r = 0;
  if (!angleInTurns(call->child(0), r)) return false;
  bool negative = false;
  if (r < 0) {
    r += 2;
    negative = true;
  }
  int n = 0;
  Surd cosine, sine;
  if (!tableIndex(r, n) || !cosSin(n, cosine, sine)) return false;
  const Surd one{1, 1};
  Surd value;
  switch (id) {
    case FunctionId::Cos: value = cosine; break;
    case FunctionId::Sin: value = sine; break;
    case FunctionId::Tan: value = quotient(sine, cosine); break;
    case FunctionId::Csc: value = quotient(one, sine); break;
    case FunctionId::Sec: value = quotient(one, cosine); break;
    default: value = quotient(cosine, sine); break;
  }
  if (value.infinite) {
    const NumberTag tag =
        (id == FunctionId::Tan && negative) ? NumberTag::NegativeInfinity : NumberTag::PositiveInfinity;
    return replaceWith(call, number(Complex(), tag));
  }
  return replaceWith(call, surdNode(value));
}

// asin x for x ∈ {0, ±½, ±1} is 0, ±π/6, ±π/2; acos x = π/2 − asin x;
// atan x for x ∈ {0, ±1} is 0, ±π/4. In degree mode the angle is in degrees.
bool applyInverseTrigValue(Expr* call) {
  const uint8_t id = call->tag;
  if (call->count != 1 || (id != FunctionId::Acos && id != FunctionId::Asin && id != FunctionId::Atan)) return false;
  const Expr* a = call->child(0);
  if (!isFiniteNumber(a) || !a->value.isReal()) return false;
  const double x = a->value.re;
  double turns = 0;  // the angle as a multiple of π
  if (id == FunctionId::Atan) {
    if (x != 0 && std::fabs(x) != 1) return false;
    turns = x * 0.25;
  } else {
    // x = −1, −½, 0, ½, 1 (indices 0 … 4).
    static const double kAsinTurns[] = {-0.5, -1.0 / 6.0, 0, 1.0 / 6.0, 0.5};
    static const double kAcosTurns[] = {1, 2.0 / 3.0, 0.5, 1.0 / 3.0, 0};
    const double index = x * 2 + 2;
    if (index != std::floor(index) || index < 0 || index > 4) return false;
    const int i = static_cast<int>(index);
    turns = id == FunctionId::Asin ? kAsinTurns[i] : kAcosTurns[i];
  }
  if (degreeMode()) return replaceWith(call, number(turns * 180.0));
  return replaceWith(call, piTimes(Complex(turns)));
}

}  // namespace vantrel::rules
