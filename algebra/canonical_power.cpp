// The power rules of canonicalize, and the surd rule that keeps square roots
// of integers exact.
#include "algebra/canonical_steps.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>
#include <cstdint>

namespace vantrel::canonical {

namespace {

// Bounds of the surd search: cofactors r below kSurdCofactorLimit, square
// roots j up to kSurdRootLimit.
constexpr int64_t kSurdCofactorLimit = 2000;
constexpr int64_t kSurdRootLimit = 999;

const Complex kHalf(0.5);
const Complex kMinusHalf(-0.5);

Expr* canonicalNode(Expr* e, int depth) {
  canonicalizeAt(e, depth + 1);
  return e;
}

// Replaces e by a newly built tree, canonicalized first.
bool becomeTree(Expr* e, Expr* replacement, int depth) {
  // Once the pool is spent the replacement may be the sentinel: keep e.
  if (nodePool().outOfMemory()) return false;
  canonicalNode(replacement, depth);
  if (nodePool().outOfMemory()) return false;
  copyNode(e, replacement);
  return true;
}

// Splits m = s²·r with the smallest r: r < min(m, 2000), 2 ≤ s ≤ 999.
bool splitSquare(int64_t m, int64_t& s, int64_t& r) {
  const int64_t limit = std::min(m, kSurdCofactorLimit);
  for (int64_t cofactor = 1; cofactor < limit; ++cofactor) {
    if (m % cofactor != 0) continue;
    const int64_t q = m / cofactor;
    int64_t j = static_cast<int64_t>(std::sqrt(static_cast<double>(q)));
    while (j * j > q) --j;
    while ((j + 1) * (j + 1) <= q) ++j;
    if (j >= 2 && j <= kSurdRootLimit && j * j == q) {
      s = j;
      r = cofactor;
      return true;
    }
  }
  return false;
}

// n^(±1/2) for an integer n in exact mode: √8 = 2·√2, √−9 = 3i, √12 = 2·√3;
// n^(−1/2) is the reciprocal of n^(1/2). A positive n without a square
// factor stays as it is.
bool applySurdRule(Expr* e, double n, bool negativeExponent, int depth) {
  if (n == 0.0) {
    becomeNumber(e, negativeExponent ? ClassedNumber{Complex(), NumberTag::ComplexInfinity}
                                     : ClassedNumber{});
    return true;
  }
  if (n == 1.0) {
    becomeNumber(e, ClassedNumber{Complex(1.0)});
    return true;
  }
  const double magnitude = std::fabs(n);
  const bool negative = n < 0.0;
  int64_t s = 1, r = 0;
  // Beyond 32 bits the bounded search is not attempted: no split.
  const bool split = magnitude <= 2147483647.0 && splitSquare(static_cast<int64_t>(magnitude), s, r);
  if (!split && !negative) return false;
  if (!split) {
    s = 1;
    r = static_cast<int64_t>(magnitude);
  }
  Complex coefficient = negative ? Complex(0.0, static_cast<double>(s)) : Complex(static_cast<double>(s));
  if (negativeExponent) coefficient = coefficient.reciprocal();
  if (split && r == 1) {
    becomeNumber(e, ClassedNumber{coefficient});
    return true;
  }
  const double radicand = split ? static_cast<double>(r) : magnitude;
  Expr* root = power(negativeExponent ? kMinusHalf : kHalf, number(Complex(radicand)));
  return becomeTree(e, product(coefficient, root), depth);
}

bool isSurdExponent(const Complex& n) { return n == kHalf || n == kMinusHalf; }

// Two-or-more-child powers: flatten towers, move a numeric exponent into the value.
bool applyTowerRules(Expr* e) {
  bool changed = false;
  while (e->value == Complex(1.0) && e->count >= 2) {
    Expr* last = e->children[e->count - 1];
    if (last->kind != ExprKind::Power || last->count < 2 || last->value != Complex(1.0)) break;
    e->setCount(e->count - 1);
    for (uint32_t i = 0; i < last->count; ++i) e->append(last->children[i]);
    changed = true;
  }
  if (e->count != 2 || e->value != Complex(1.0) || !isNumber(e->children[1])) return changed;
  Expr* base = e->children[0];
  const Expr* exponent = e->children[1];
  if (isNumber(base)) {
    if (isFiniteNumber(base) && isFiniteNumber(exponent) &&
        std::hypot(exponent->value.re, exponent->value.im) == 0.5) {
      e->value = exponent->value;
      e->setCount(1);
      return true;
    }
    becomeNumber(e, powerNumbers(classedOf(base), classedOf(exponent)));
    return true;
  }
  if (!isFiniteNumber(exponent)) return changed;  // x^∞ stays as written
  e->value = exponent->value;
  e->setCount(1);
  return true;
}

}  // namespace

bool applyPowerRules(Expr* e, int depth) {
  if (e->count == 0) {
    becomeNumber(e, ClassedNumber{e->value});
    return true;
  }
  if (e->count >= 2) return applyTowerRules(e);

  Expr* base = e->children[0];
  const Complex n = e->value;
  // A numeric base: surds stay exact, everything else is computed.
  if (isNumber(base)) {
    if (evalMode() == EvalMode::Exact && isFiniteNumber(base) && base->value.isRealInteger() &&
        isSurdExponent(n)) {
      return applySurdRule(e, base->value.re, n == kMinusHalf, depth);
    }
    becomeNumber(e, powerNumbers(classedOf(base), ClassedNumber{n}));
    return true;
  }
  if (n.isZero()) {
    becomeNumber(e, ClassedNumber{Complex(1.0)});
    return true;
  }
  if (n == Complex(1.0)) {
    copyNode(e, base);
    return true;
  }
  // exp(a)^n → exp(a·n)
  if (isCallWithId(base, FunctionId::Exp) && base->count == 1) {
    return becomeTree(e, call(FunctionId::Exp, product(n, base->children[0])), depth);
  }
  // (x^a)^b → x^(a·b)
  if (base->kind == ExprKind::Power && base->count == 1) {
    const Complex m = base->value * n;
    Expr* inner = base->children[0];
    if (m == Complex(1.0)) {
      copyNode(e, inner);
    } else {
      e->value = m;
      e->children[0] = inner;
    }
    return true;
  }
  // (x^y)^n → x^(y·n); (x^(y^z…))^n → x^(n·y^z…)
  if (base->kind == ExprKind::Power) {
    Expr* exponent;
    if (base->count == 2) {
      exponent = base->children[1];
    } else {
      exponent = setKind(nodePool().allocate(), ExprKind::Power, 0);
      for (uint32_t i = 1; i < base->count; ++i) exponent->append(base->children[i]);
    }
    return becomeTree(e, powerOf(base->children[0], product(n, exponent)), depth);
  }
  // (c·f1·…·fk)^n → c^n·f1^n·…·fk^n for an integral real n
  if (base->kind == ExprKind::Product && n.isRealInteger()) {
    const ClassedNumber c = powerNumbers(classedOf(base), ClassedNumber{n});
    Expr* expanded = setKind(nodePool().allocate(), ExprKind::Product, 0);
    expanded->value = c.value;
    expanded->tag = static_cast<uint8_t>(c.tag);
    for (uint32_t i = 0; i < base->count; ++i) expanded->append(power(n, base->children[i]));
    return becomeTree(e, expanded, depth);
  }
  return false;
}

}  // namespace vantrel::canonical
