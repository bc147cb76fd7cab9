// The indeterminate forms of limitAt: ∞ − ∞ by a common denominator, by the
// conjugate of a square root or by the dominant part; 0/0, ∞/∞ and 0·∞ by
// L'Hôpital's rule.
#include "algebra/canonical_form.h"
#include "algebra/differentiate.h"
#include "algebra/limit_internal.h"
#include "algebra/polynomial.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>
#include <vector>

namespace vantrel::limits {

namespace {

// Raises the L'Hôpital depth for a scope.
class Deeper {
 public:
  Deeper() { ++search().depth; }
  ~Deeper() { --search().depth; }
  Deeper(const Deeper&) = delete;
  Deeper& operator=(const Deeper&) = delete;
};

bool isSquareRoot(const Expr* e) {
  return e->kind == ExprKind::Power && e->count == 1 && std::fabs(e->value.re) == 0.5 && e->value.im == 0;
}

// A term that is, or has a factor that is, a square root.
bool hasSquareRoot(const Expr* term) {
  if (isSquareRoot(term)) return true;
  if (term->kind != ExprKind::Product) return false;
  for (uint32_t i = 0; i < term->count; ++i) {
    if (isSquareRoot(term->child(i))) return true;
  }
  return false;
}

// The sum f without its child `skip`.
Expr* sumWithout(const Expr* f, uint32_t skip) {
  Expr* rest = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  rest->value = f->value;
  for (uint32_t i = 0; i < f->count; ++i) {
    if (i != skip) rest->append(deepCopy(f->child(i)));
  }
  return canonicalize(rest);
}

// t + r = (t² − r²)/(t − r) for a square-root term t: the conjugate turns a
// difference of roots into a quotient whose parts have limits.
Limit byConjugate(const Expr* f, const Approach& a) {
  for (uint32_t i = 0; i < f->count; ++i) {
    if (!hasSquareRoot(f->child(i))) continue;
    PoolMark mark;
    Expr* t = deepCopy(f->child(i));
    Expr* r = sumWithout(f, i);
    Expr* numerator = expand(canonicalize(subtract(power(Complex(2.0), t), power(Complex(2.0), r))));
    Expr* denominator = canonicalize(subtract(deepCopy(t), deepCopy(r)));
    if (numerator) {
      Limit l = limitOf(canonicalize(quotient(numerator, denominator)), a);
      if (l.trend != Trend::Failed) return l;
    }
    mark.release();
    return failed(LimitStatus::NotFound);
  }
  return failed(LimitStatus::NotFound);
}

// ∞ − ∞ with A → +∞ and B → +∞: A − B → +∞ when B/A tends to less than 1,
// −∞ when to more than 1.
Limit byDominantPart(const Expr* f, const Approach& a) {
  PoolMark mark;
  Expr* up = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  Expr* down = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  for (uint32_t i = 0; i < f->count; ++i) {
    Limit part = limitOf(f->child(i), a);
    if (part.trend == Trend::PositiveInfinity) {
      up->append(deepCopy(f->child(i)));
    } else if (part.trend == Trend::NegativeInfinity) {
      down->append(product(Complex(-1.0), deepCopy(f->child(i))));
    } else if (part.trend != Trend::Finite && part.trend != Trend::Zero) {
      mark.release();
      return failed(LimitStatus::NotFound);
    }
  }
  if (up->count == 0 || down->count == 0) {
    mark.release();
    return failed(LimitStatus::NotFound);
  }
  Expr* ratio = canonicalize(quotient(canonicalize(down), canonicalize(up)));
  Limit l = limitOf(ratio, a);
  Trend result = Trend::Failed;
  if (l.trend == Trend::Zero) result = Trend::PositiveInfinity;
  if (l.trend == Trend::PositiveInfinity) result = Trend::NegativeInfinity;
  if (l.trend == Trend::Finite) {
    const double v = realValue(l.value);
    if (!std::isnan(v) && v < 1) result = Trend::PositiveInfinity;
    if (!std::isnan(v) && v > 1) result = Trend::NegativeInfinity;
  }
  mark.release();
  return result == Trend::Failed ? failed(LimitStatus::NotFound) : infinity(result);
}

// A term c·ln(u) of a sum with c real and u depending on x: its u and c.
bool logarithmTerm(const Expr* t, WStringView x, const Expr*& u, double& c) {
  c = 1;
  if (t->kind == ExprKind::Product && t->count == 1 && t->value.im == 0) {
    c = t->value.re;
    t = t->child(0);
  }
  if (!isCallWithId(t, FunctionId::Ln) || t->count != 1 || !containsSymbolName(t->child(0), x)) return false;
  u = t->child(0);
  return true;
}

// ∞ − ∞ between logarithms: the terms c·ln(u) are one logarithm ln(Π u^c)
// near the point (each u taken with the sign it keeps there, a negative one
// as ln(−u) + c·π·ⅈ), whose argument has a limit where the separate
// logarithms have none: ln(x) − ln(x + 1) → ln 1 at +∞.
Limit byLogarithms(const Expr* f, const Approach& a) {
  PoolMark mark;
  Expr* inside = setKind(nodePool().allocate(), ExprKind::Product, 0);
  Expr* rest = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  rest->value = f->value;
  int logarithms = 0;
  double turns = 0;  // the multiple of π·ⅈ from negative arguments
  for (uint32_t i = 0; i < f->count; ++i) {
    const Expr* u = nullptr;
    double c = 0;
    const int sign = logarithmTerm(f->child(i), a.x, u, c) ? sideSign(u, a) : 0;
    if (sign == 0) {
      rest->append(deepCopy(f->child(i)));
      continue;
    }
    Expr* base = sign > 0 ? deepCopy(u) : product(Complex(-1.0), deepCopy(u));
    inside->append(c == 1 ? base : power(Complex(c), base));
    if (sign < 0) turns += c;
    ++logarithms;
  }
  if (logarithms < 2) {
    mark.release();
    return failed(LimitStatus::NotFound);
  }
  Expr* argument = canonicalize(inside);
  if (Expr* t = together(argument, false)) argument = canonicalize(t);
  Limit inner = limitOf(argument, a);
  Expr* logarithm = nullptr;
  if (inner.trend == Trend::Zero) logarithm = number(Complex(0.0), NumberTag::NegativeInfinity);
  if (inner.trend == Trend::PositiveInfinity) logarithm = number(Complex(0.0), NumberTag::PositiveInfinity);
  if (inner.trend == Trend::Finite) {
    const double v = realValue(inner.value);
    if (!std::isnan(v) && v > 0) logarithm = call(FunctionId::Ln, inner.value);
  }
  if (!logarithm) {
    mark.release();
    return failed(LimitStatus::NotFound);
  }
  rest->append(logarithm);
  if (turns != 0) rest->append(product(Complex(0.0, turns), symbolChar(CharCode::Pi)));
  Limit l = limitOf(canonicalize(rest), a);
  if (l.trend == Trend::Failed) mark.release();
  return l;
}

Limit sumForm(const Expr* f, const Approach& a) {
  // Over a common denominator, first with tan, cot, csc, sec and their
  // hyperbolic kin written as quotients of sines and cosines.
  for (bool withFunctions : {true, false}) {
    PoolMark mark;
    Expr* t = together(f, withFunctions);
    if (t && t != f && t->kind != ExprKind::Sum) {
      Limit l = limitOf(canonicalize(t), a);
      if (l.trend != Trend::Failed) return l;
    }
    mark.release();
  }
  Limit l = byLogarithms(f, a);
  if (l.trend != Trend::Failed) return l;
  l = byConjugate(f, a);
  if (l.trend != Trend::Failed) return l;
  return byDominantPart(f, a);
}

bool holdsCall(const Expr* e, bool (*which)(uint8_t), int depth) {
  if (depth > kMaxExprDepth) return false;
  if (e->kind == ExprKind::Call && which(e->tag)) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (holdsCall(e->child(i), which, depth + 1)) return true;
  }
  return false;
}

bool isLogarithmic(uint8_t id) {
  return id == FunctionId::Ln || id == FunctionId::Log || id == FunctionId::Atan || id == FunctionId::Asin ||
         id == FunctionId::Acos;
}
// Factors that belong in a denominator: exponentials and negative powers
// (their reciprocals are simpler than they are).
bool belowTheLine(const Expr* e) {
  if (e->kind == ExprKind::Power) return e->count == 1 && e->value.isReal() && e->value.re < 0;
  if (isCallWithId(e, FunctionId::Exp)) return true;
  if (e->kind != ExprKind::Product) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!belowTheLine(e->child(i))) return false;
  }
  return true;
}

Expr* productOf(const std::vector<const Expr*>& factors) {
  Expr* p = setKind(nodePool().allocate(), ExprKind::Product, 0);
  for (const Expr* e : factors) p->append(deepCopy(e));
  return canonicalize(p);
}

// 0·∞ in a product: Z/(I^−1) or I/(Z^−1) for the factors Z that tend to 0
// and I that tend to an infinity, the finite factors kept aside. Logarithms
// and inverse circular functions stay in the numerator, exponentials and
// negative powers go to the denominator; the other order is tried next.
Limit productForm(const Expr* f, const Approach& a) {
  std::vector<const Expr*> zeros, infinite;
  std::vector<Limit> rest;
  {
    for (uint32_t i = 0; i < f->count; ++i) {
      Limit part = limitOf(f->child(i), a);
      if (part.trend == Trend::Zero) {
        zeros.push_back(f->child(i));
      } else if (isInfinite(part.trend)) {
        infinite.push_back(f->child(i));
      } else if (part.trend == Trend::Finite) {
        rest.push_back(part);
      } else {
        return failed(LimitStatus::NotFound);
      }
    }
  }
  if (zeros.empty() || infinite.empty()) return failed(LimitStatus::NotFound);
  Expr* z = productOf(zeros);
  Expr* i = productOf(infinite);
  const bool infiniteOnTop = holdsCall(i, isLogarithmic, 0) || belowTheLine(z);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool top = (attempt == 0) == infiniteOnTop;
    PoolMark mark;
    Expr* n = deepCopy(top ? i : z);
    Expr* d = canonicalize(power(Complex(-1.0), deepCopy(top ? z : i)));
    Limit l = lHopital(n, d, a);
    if (l.trend != Trend::Failed) {
      rest.push_back(l);
      return multiplyLimits(rest.data(), static_cast<uint32_t>(rest.size()), f->value);
    }
    mark.release();
  }
  return failed(LimitStatus::NotFound);
}

// n/d where one part does not vanish or grow: its value, or the signed
// infinity of a non-zero value over 0.
Limit quotientOfLimits(const Expr* n, const Expr* d, const Limit& ln, const Limit& ld, const Approach& a) {
  if (ld.trend == Trend::Zero) {
    if (ln.trend == Trend::Zero || ln.trend == Trend::Bounded) return failed(LimitStatus::NotFound);
    Expr* q = canonicalize(quotient(deepCopy(n), deepCopy(d)));
    const int s = sideSign(q, a);
    if (s == 0) return failed(LimitStatus::NotFound);
    return infinity(s > 0 ? Trend::PositiveInfinity : Trend::NegativeInfinity);
  }
  Limit parts[2] = {ln, found(number(Complex(1.0)))};
  if (isInfinite(ld.trend)) {
    if (isInfinite(ln.trend)) return failed(LimitStatus::NotFound);
    return found(number(Complex(0.0)));
  }
  parts[1] = found(canonicalize(power(Complex(-1.0), ld.value)));
  return multiplyLimits(parts, 2, Complex(1.0));
}

}  // namespace

Limit lHopital(Expr* n, Expr* d, const Approach& a) {
  if (search().depth >= kMaxLHopitalDepth) return failed(LimitStatus::NotFound);
  Deeper deeper;
  for (int round = 0; round < kMaxLHopitalRounds; ++round) {
    PoolMark mark;
    Limit ln = limitOf(n, a);
    Limit ld = limitOf(d, a);
    if (ln.trend == Trend::Failed || ld.trend == Trend::Failed) return failed(LimitStatus::NotFound);
    const bool zeros = ln.trend == Trend::Zero && ld.trend == Trend::Zero;
    const bool infinities = isInfinite(ln.trend) && isInfinite(ld.trend);
    if (!zeros && !infinities) return quotientOfLimits(n, d, ln, ld, a);
    mark.release();
    Expr* dn = differentiate(deepCopy(n), a.x);
    Expr* dd = differentiate(deepCopy(d), a.x);
    if (!dn || !dd) return failed(LimitStatus::NotFound);
    n = canonicalize(dn);
    d = canonicalize(dd);
    if (isZero(d)) return failed(LimitStatus::NotFound);
    PoolMark attempt;
    Expr* q = canonicalize(quotient(deepCopy(n), deepCopy(d)));
    Limit l = limitOf(q, a);
    if (l.trend != Trend::Failed && l.trend != Trend::Bounded) return l;
    attempt.release();
  }
  return failed(LimitStatus::NotFound);
}

Limit indeterminateForm(const Expr* f, const Approach& a) {
  if (f->kind == ExprKind::Sum) return sumForm(f, a);
  if (f->kind == ExprKind::Product) return productForm(f, a);
  return failed(LimitStatus::NotFound);
}

}  // namespace vantrel::limits
