// The rules of limitAt that hold only at ±∞: powers that tend to 1^∞, the
// leading term of an algebraic expression, rational functions by their
// degrees.
#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/limit_internal.h"
#include "algebra/polynomial.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <cmath>
#include <vector>

namespace vantrel::limits {

namespace {

// A polynomial in x: its degree and leading coefficient.
bool readPolynomial(const Expr* p, WStringView x, double& degree, Expr*& lead) {
  Expr* e = expand(p);
  if (!e || !isPolynomial(e)) return false;
  const Complex d = degreeIn(e, x);
  if (!d.isRealInteger() || d.re < 0) return false;
  degree = d.re;
  lead = coefficientOf(e, x, d);
  return lead && !containsSymbolName(lead, x);
}

// n/d at ±∞ by the degrees of two polynomials: the ratio of the leading
// coefficients for equal degrees, 0 for a lower numerator degree, and for a
// higher one the infinity whose sign is that of the ratio, turned over at −∞
// when the degrees differ by an odd number.
Limit rationalAtInfinity(const Expr* n, const Expr* d, const Approach& a) {
  double dn = 0, dd = 0;
  Expr *ln = nullptr, *ld = nullptr;
  if (!readPolynomial(n, a.x, dn, ln) || !readPolynomial(d, a.x, dd, ld)) return failed(LimitStatus::NotFound);
  if (dn == 0 && dd == 0) return failed(LimitStatus::NotFound);
  if (dn < dd) return found(number(Complex(0.0)));
  Expr* ratio = canonicalize(divide(ln, ld));
  if (trendOf(ratio) == Trend::Failed) return failed(LimitStatus::NotFound);
  if (dn == dd) return found(ratio);
  const double r = realValue(deepCopy(ratio));
  if (std::isnan(r) || r == 0) return failed(LimitStatus::NotFound);
  const bool flip = isNegativeInfinity(a.point) && std::fmod(dn - dd, 2.0) != 0;
  return infinity((r > 0) != flip ? Trend::PositiveInfinity : Trend::NegativeInfinity);
}

// The leading term c·x^k of an algebraic expression as x → +∞ (numbers,
// constants, x, sums, products and numeric powers of them; other symbols
// only in coefficients): c exact, k a real number. False for anything else,
// or when the leading terms of a sum cancel.
bool leadingTerm(const Expr* f, WStringView x, Expr*& c, double& k, int depth) {
  if (depth > kMaxExprDepth) return false;
  switch (f->kind) {
    case ExprKind::Number:
      if (!isFiniteNumber(f)) return false;
      c = deepCopy(f);
      k = 0;
      return true;
    case ExprKind::Symbol:
      c = isSymbolNamed(f, x) ? number(Complex(1.0)) : deepCopy(f);
      k = isSymbolNamed(f, x) ? 1 : 0;
      return true;
    case ExprKind::Product: {
      Expr* coefficient = setKind(nodePool().allocate(), ExprKind::Product, 0);
      coefficient->value = f->value;
      k = 0;
      for (uint32_t i = 0; i < f->count; ++i) {
        Expr* ci = nullptr;
        double ki = 0;
        if (!leadingTerm(f->child(i), x, ci, ki, depth + 1)) return false;
        coefficient->append(ci);
        k += ki;
      }
      c = canonicalize(coefficient);
      return true;
    }
    case ExprKind::Power: {
      if (f->count != 1 || !f->value.isReal()) return false;
      Expr* cb = nullptr;
      double kb = 0;
      if (!leadingTerm(f->child(0), x, cb, kb, depth + 1)) return false;
      if (!f->value.isInteger()) {
        const double v = realValue(cb);
        if (std::isnan(v) || v <= 0) return false;
      }
      c = canonicalize(power(f->value, cb));
      k = kb * f->value.re;
      return true;
    }
    case ExprKind::Sum: {
      std::vector<Expr*> cs;
      std::vector<double> ks;
      if (!f->value.isZero()) {
        cs.push_back(number(f->value));
        ks.push_back(0);
      }
      for (uint32_t i = 0; i < f->count; ++i) {
        Expr* ci = nullptr;
        double ki = 0;
        if (!leadingTerm(f->child(i), x, ci, ki, depth + 1)) return false;
        cs.push_back(ci);
        ks.push_back(ki);
      }
      k = -INFINITY;
      for (double ki : ks) k = std::max(k, ki);
      Expr* top = setKind(nodePool().allocate(), ExprKind::Sum, 0);
      for (size_t i = 0; i < cs.size(); ++i) {
        if (std::fabs(ks[i] - k) <= 1e-12 * std::max(1.0, std::fabs(k))) top->append(cs[i]);
      }
      c = canonicalize(top);
      if (isZero(c)) return false;
      const double v = realValue(c);
      return !(v == 0 || (!std::isnan(v) && std::fabs(v) < 1e-13));
    }
    default:
      return false;
  }
}

// An algebraic expression at ±∞ by its leading term (at −∞ through x → −x).
Limit byLeadingTerm(const Expr* f, const Approach& a) {
  const Expr* g = f;
  if (isNegativeInfinity(a.point)) {
    g = canonicalize(builtin::substitute(f, symbol(a.x), product(Complex(-1.0), symbol(a.x))));
  }
  Expr* c = nullptr;
  double k = 0;
  if (!g || !leadingTerm(g, a.x, c, k, 0)) return failed(LimitStatus::NotFound);
  if (k < 0) return found(number(Complex(0.0)));
  if (k == 0) return found(c);
  const double v = realValue(c);
  if (std::isnan(v)) {
    PoolMark mark;
    const bool numeric = isFiniteNumber(approximate(canonicalize(deepCopy(c))));
    mark.release();
    return numeric ? infinity(Trend::ComplexInfinity) : failed(LimitStatus::NotFound);
  }
  return infinity(v > 0 ? Trend::PositiveInfinity : Trend::NegativeInfinity);
}

}  // namespace

// The rules that hold only at ±∞: B^x with B = 1 + c/x gives exp(c); an
// algebraic expression by its leading term; a rational function by its
// degrees; a quotient of two equal powers of polynomials by the rule on
// their bases.
Limit atInfinityRules(const Expr* f, const Approach& a) {
  if (f->kind == ExprKind::Power && f->count == 2 && isSymbolNamed(f->child(1), a.x)) {
    const Expr* b = f->child(0);
    if (b->kind == ExprKind::Sum && b->value == Complex(1.0) && b->count == 1) {
      Expr* c = canonicalize(product(Complex(1.0), deepCopy(b->child(0)), symbol(a.x)));
      if (!containsSymbolName(c, a.x)) return exponentialOf(found(c));
    }
  }
  {
    PoolMark mark;
    Limit l = byLeadingTerm(f, a);
    if (l.trend != Trend::Failed) return l;
    mark.release();
  }
  Expr *n = nullptr, *d = nullptr;
  splitFraction(f, false, n, d);
  if (isPolynomial(n) && isPolynomial(d)) return rationalAtInfinity(n, d, a);
  if (n->kind == ExprKind::Power && d->kind == ExprKind::Power && n->count == 1 && d->count == 1 &&
      n->value == d->value && n->value.isReal()) {
    Limit bases = rationalAtInfinity(n->child(0), d->child(0), a);
    if (bases.trend == Trend::Finite) {
      Expr* value = canonicalize(power(n->value, bases.value));
      if (trendOf(value) != Trend::Failed) return found(value);
    }
  }
  return failed(LimitStatus::NotFound);
}

}  // namespace vantrel::limits
