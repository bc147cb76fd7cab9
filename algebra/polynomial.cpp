// The polynomial readers (degree, coefficients, low degree), long division
// and the greatest common divisor of polynomials in one variable.
#include "algebra/polynomial.h"

#include "algebra/canonical_form.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace poly {

// Continued-fraction convergents h/k of |x|, at most 40 of them. The first one within 1e-12
// (relative to |x| when above 1) is returned, and the search stops when a denominator would exceed
// maxDenominator. For example, 0.5 gives 0/1, then 1/2.
bool toFraction(double x, double& p, double& q, double maxDenominator) {
  if (!std::isfinite(x)) return false;
  const double sign = x < 0 ? -1 : 1;
  const double a = std::fabs(x);
  double h0 = 0, h1 = 1, k0 = 1, k1 = 0;  // convergents h/k
  double r = a;
  for (int i = 0; i < 40; ++i) {
    const double f = std::floor(r);
    const double h2 = f * h1 + h0;
    const double k2 = f * k1 + k0;
    if (k2 > maxDenominator) break;
    h0 = h1;
    h1 = h2;
    k0 = k1;
    k1 = k2;
    if (std::fabs(h1 / k1 - a) <= 1e-12 * std::max(1.0, a)) {
      p = sign * h1;
      q = k1;
      return true;
    }
    const double frac = r - f;
    // Nothing is left to expand, and no convergent has matched.
    if (frac < 1e-15) break;
    r = 1 / frac;
  }
  return false;
}

// Euclid's algorithm with fmod on doubles. It returns 1 for non-integers, for magnitudes over
// 1e15, and when both inputs are zero, so callers can always divide by the result.
double integerGcd(double a, double b) {
  if (std::floor(a) != a || std::floor(b) != b || std::fabs(a) > 1e15 || std::fabs(b) > 1e15) return 1;
  a = std::fabs(a);
  b = std::fabs(b);
  while (b != 0) {
    const double t = std::fmod(a, b);
    a = b;
    b = t;
  }
  return a == 0 ? 1 : a;
}

bool containsCall(const Expr* e) { return containsKind(e, ExprKind::Call); }

}  // namespace poly

namespace {

bool isPolynomialAt(const Expr* e, int depth) {
  // Depth beyond kMaxExprDepth counts as not polynomial.
  if (depth > kMaxExprDepth) return false;
  switch (e->kind) {
    case ExprKind::Number:
    case ExprKind::Symbol: return true;
    case ExprKind::Sum:
    case ExprKind::Product:
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!isPolynomialAt(e->child(i), depth + 1)) return false;
      }
      return true;
    case ExprKind::Power:
      if (e->count != 1) return false;
      // A numeric base raised to the numeric exponent held in value is a constant.
      if (e->child(0)->kind == ExprKind::Number) return true;
      // Otherwise the exponent must be a positive integer over a polynomial base.
      return e->value.isRealInteger() && e->value.re > 0 && isPolynomialAt(e->child(0), depth + 1);
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox: return false;
  }
  return false;
}

// The power of x in one term (x, x^k, c·x^k·rest) and the term without it;
// `rest` is null when the term holds no power of x as a factor.
Complex termPower(const Expr* term, WStringView x, const Expr** factor) {
  *factor = nullptr;
  // A term's coefficient held in value is never a child, so only a bare x or x^k child is found.
  // The first such child in a Product is used. A term without one has degree 0.
  if (isSymbolNamed(term, x)) {
    *factor = term;
    return Complex(1.0);
  }
  if (term->kind == ExprKind::Power && term->count == 1 && isSymbolNamed(term->child(0), x)) {
    *factor = term;
    return term->value;
  }
  if (term->kind == ExprKind::Product) {
    for (uint32_t i = 0; i < term->count; ++i) {
      const Expr* f = term->child(i);
      if (isSymbolNamed(f, x)) {
        *factor = f;
        return Complex(1.0);
      }
      if (f->kind == ExprKind::Power && f->count == 1 && isSymbolNamed(f->child(0), x)) {
        *factor = f;
        return f->value;
      }
    }
  }
  return Complex(0.0);
}

// The term without its power of x (1 for the bare power).
Expr* withoutPower(const Expr* term, const Expr* factor) {
  // With no power of x, the whole term is its coefficient.
  if (!factor) return const_cast<Expr*>(term);
  if (term == factor) return number(Complex(1.0));
  // Copies the node and its child pointers, then removes the first child equal to factor, so
  // 3·x²·y becomes 3·y. A sentinel from the pool is returned unchanged.
  Expr* p = nodePool().allocate();
  copyNode(p, term);
  if (nodePool().isSentinel(p)) return p;
  p->setCount(term->count);
  for (uint32_t i = 0; i < term->count; ++i) p->children[i] = term->child(i);
  for (uint32_t i = 0; i < p->count; ++i) {
    if (p->child(i) == factor) {
      p->removeChild(i);
      break;
    }
  }
  return p;
}

// Visits the terms of f (the constant of a Sum as a Number term).
template <typename Visit>
void forEachTerm(const Expr* f, Visit visit) {
  // A non-Sum expression is visited as a single term.
  if (f->kind != ExprKind::Sum) {
    visit(f);
    return;
  }
  for (uint32_t i = 0; i < f->count; ++i) visit(f->child(i));
  if (f->value != Complex(0.0)) {
    // The Sum's constant is passed as a fresh Number node so that callers can treat it like any
    // other term.
    Expr* c = number(f->value);
    visit(c);
  }
}

// A Sum gives the child degree with the largest real part. A Product does the same but skips
// zero-degree children, so it is 0 when none holds x. A power of anything other than bare x, such
// as (x+1)^2, counts as 0.
Complex degreeAt(const Expr* f, WStringView x, int depth) {
  if (depth > kMaxExprDepth) return Complex(0.0);
  if (isSymbolNamed(f, x)) return Complex(1.0);
  if (f->kind == ExprKind::Sum || f->kind == ExprKind::Product) {
    Complex best(0.0);
    bool first = true;
    for (uint32_t i = 0; i < f->count; ++i) {
      const Complex d = degreeAt(f->child(i), x, depth + 1);
      if (f->kind == ExprKind::Product && d == Complex(0.0)) continue;
      if (first || d.re > best.re) best = d;
      first = false;
    }
    return best;
  }
  if (f->kind == ExprKind::Power && f->count == 1 && isSymbolNamed(f->child(0), x)) return f->value;
  return Complex(0.0);
}

}  // namespace

bool isPolynomial(const Expr* e) { return isPolynomialAt(e, 0); }

Complex degreeIn(const Expr* f, WStringView x) { return degreeAt(f, x, 0); }

// The smallest real part over all terms, so any constant term makes the result 0.
Complex lowDegreeIn(const Expr* f, WStringView x) {
  bool any = false;
  Complex low(0.0);
  forEachTerm(f, [&](const Expr* term) {
    const Expr* factor = nullptr;
    const Complex k = termPower(term, x, &factor);
    if (!any || k.re < low.re) low = k;
    any = true;
  });
  return low;
}

// Collects every term whose power of x equals n exactly, strips that power, and canonicalizes the
// sum. With no such terms the result is 0.
Expr* coefficientOf(const Expr* f, WStringView x, Complex n) {
  std::vector<Expr*> parts;
  forEachTerm(f, [&](const Expr* term) {
    const Expr* factor = nullptr;
    if (termPower(term, x, &factor) == n) parts.push_back(withoutPower(term, factor));
  });
  if (parts.empty()) return number(Complex(0.0));
  Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(parts.size()));
  for (uint32_t i = 0; i < s->count; ++i) s->children[i] = parts[i];
  return canonicalize(s);
}

// Fails on a non-integer, negative or too large power, or when x still appears in what is left.
// For example, 3x²+2x gives c = [0, 2, 3].
bool coefficientList(const Expr* f, WStringView x, std::vector<Expr*>& c, int maxDegree) {
  std::vector<std::vector<Expr*>> parts;
  bool ok = true;
  forEachTerm(f, [&](const Expr* term) {
    if (!ok) return;
    const Expr* factor = nullptr;
    const Complex k = termPower(term, x, &factor);
    if (!k.isRealInteger() || k.re < 0 || k.re > maxDegree) {
      ok = false;
      return;
    }
    Expr* rest = withoutPower(term, factor);
    if (containsSymbolName(rest, x)) {
      ok = false;
      return;
    }
    const size_t d = static_cast<size_t>(k.re);
    if (parts.size() <= d) parts.resize(d + 1);
    parts[d].push_back(rest);
  });
  if (!ok) return false;
  // At least one entry is kept, so the zero polynomial gives [0].
  c.assign(std::max<size_t>(parts.size(), 1), nullptr);
  for (size_t d = 0; d < c.size(); ++d) {
    if (d >= parts.size() || parts[d].empty()) {
      c[d] = number(Complex(0.0));
      continue;
    }
    Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(parts[d].size()));
    for (uint32_t i = 0; i < s->count; ++i) s->children[i] = parts[d][i];
    c[d] = canonicalize(s);
  }
  while (c.size() > 1 && isZero(c.back())) c.pop_back();
  // False when the pool ran out while building the coefficients.
  return !nodePool().outOfMemory();
}

Expr* polynomialFrom(const std::vector<Expr*>& c, WStringView x) {
  // Term d becomes c[d]·x^d. The sum is canonicalized and expanded, and falls back to the
  // unexpanded sum when expand fails.
  Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(c.size()));
  if (nodePool().isSentinel(s)) return s;
  for (size_t d = 0; d < c.size(); ++d) {
    Expr* term = c[d];
    if (d == 1) term = product(Complex(1.0), c[d], symbol(x));
    if (d > 1) term = product(Complex(1.0), c[d], power(Complex(static_cast<double>(d)), symbol(x)));
    s->children[d] = term;
  }
  canonicalize(s);
  Expr* e = expand(s);
  return e ? e : s;
}

namespace {

// The largest degree long division accepts: beyond it the coefficient
// lists would not fit the pool anyway.
constexpr int kMaxDivisionDegree = 2000;

// P arrives by value and serves as the running remainder. For example, (x²−1)/(x−1): P=[−1,0,1]
// and Q=[−1,1] give T=[1,1], which is x+1, and R=[0].
bool divideLists(std::vector<Expr*> P, const std::vector<Expr*>& Q, std::vector<Expr*>& T,
                 std::vector<Expr*>& R) {
  // P and Q are indexed by power; the classical division runs from the top.
  const size_t h = P.size() - 1;
  const size_t k = Q.size() - 1;
  Expr* lead = Q[k];
  if (isZero(lead)) return false;
  T.assign(h - k + 1, nullptr);
  for (size_t i = 0; i + k <= h; ++i) {
    const size_t top = h - i;
    // The next quotient coefficient is the current top of P divided by Q's leading coefficient.
    Expr* t = canonicalize(product(Complex(1.0), P[top], power(Complex(-1.0), lead)));
    T[top - k] = t;
    for (size_t j = 0; j <= k; ++j) {
      const size_t at = top - k + j;
      P[at] = expand(canonicalize(sum(Complex(0.0), P[at], product(Complex(-1.0), Q[j], t))));
      if (!P[at]) return false;
    }
    // Stored as a literal zero, so no leftover expression survives the symbolic subtraction.
    P[top] = number(Complex(0.0));  // exactly cancelled
  }
  // The remainder is the low k coefficients, below the divisor's degree.
  R.assign(P.begin(), P.begin() + static_cast<long>(k));
  if (R.empty()) R.push_back(number(Complex(0.0)));
  return !nodePool().outOfMemory();
}

}  // namespace

bool polyDivide(const Expr* p, const Expr* q, WStringView x, Expr*& quotient, Expr*& remainder) {
  // A numeric divisor divides every coefficient exactly, so the remainder is 0. A zero divisor
  // fails.
  if (isNumber(q)) {
    if (isZero(q)) return false;
    quotient = expand(canonicalize(product(Complex(1.0), const_cast<Expr*>(p), power(Complex(-1.0), const_cast<Expr*>(q)))));
    remainder = number(Complex(0.0));
    return quotient != nullptr;
  }
  // A numeric dividend over a non-numeric divisor gives quotient 0 and remainder p.
  if (isNumber(p)) {
    quotient = number(Complex(0.0));
    remainder = const_cast<Expr*>(p);
    return true;
  }
  const Complex h = degreeIn(p, x);
  const Complex k = degreeIn(q, x);
  // Both degrees must be integers, and the divisor's degree must be positive.
  if (!h.isRealInteger() || !k.isRealInteger() || h.re < 0 || k.re <= 0) return false;
  if (h.re < k.re) {
    quotient = number(Complex(0.0));
    remainder = const_cast<Expr*>(p);
    return true;
  }
  std::vector<Expr*> P, Q, T, R;
  if (!coefficientList(p, x, P, kMaxDivisionDegree) || !coefficientList(q, x, Q, kMaxDivisionDegree)) return false;
  // Re-checks the degrees after the coefficient lists drop leading zeros.
  if (Q.size() < 2 || P.size() < Q.size()) return false;
  if (!divideLists(P, Q, T, R)) return false;
  quotient = polynomialFrom(T, x);
  remainder = polynomialFrom(R, x);
  return !nodePool().outOfMemory();
}

namespace {

using Coefficients = std::vector<Complex>;  // index = power

// Numeric coefficients of an expanded polynomial in x; false when a
// coefficient is not a finite number.
bool numericCoefficients(const Expr* f, WStringView x, Coefficients& c) {
  // Only numeric polynomials pass: every coefficient must evaluate to a finite number.
  std::vector<Expr*> e;
  if (!coefficientList(f, x, e, kMaxDivisionDegree)) return false;
  c.clear();
  for (Expr* a : e) {
    if (!isFiniteNumber(a)) return false;
    c.push_back(a->value);
  }
  return true;
}

double magnitude(const Coefficients& c) {
  // The largest modulus among the coefficients, which is used to scale the tolerance.
  double m = 0;
  for (const Complex& z : c) m = std::max(m, std::hypot(z.re, z.im));
  return m;
}

void trim(Coefficients& c, double tolerance) {
  while (c.size() > 1 && std::hypot(c.back().re, c.back().im) <= tolerance) c.pop_back();
}

// a mod b, both trimmed, b non-zero.
Coefficients remainderOf(Coefficients a, const Coefficients& b, double tolerance) {
  // Complex long division. Each pass cancels the top coefficient, drops it, and trims near-zero
  // leading terms. The loop stops once the degree falls below b's or the remainder is effectively
  // zero.
  const size_t k = b.size() - 1;
  while (a.size() >= b.size()) {
    const Complex t = a.back() / b.back();
    const size_t shift = a.size() - b.size();
    for (size_t j = 0; j <= k; ++j) a[shift + j] -= b[j] * t;
    a.pop_back();
    if (a.empty()) break;
    trim(a, tolerance);
    if (a.size() == 1 && std::hypot(a[0].re, a[0].im) <= tolerance) break;
  }
  // An exact cancellation is reported as the zero polynomial [0].
  if (a.empty()) a.push_back(Complex(0.0));
  return a;
}

bool isZeroPolynomial(const Coefficients& c, double tolerance) {
  return c.size() == 1 && std::hypot(c[0].re, c[0].im) <= tolerance;
}

// Scales a monic result to integer coefficients without common content when
// its coefficients are rational; keeps it monic otherwise.
void normalise(Coefficients& g) {
  // Makes g monic. Then, if every coefficient is a real fraction with a denominator of at most 1e4
  // and the lcm stays below 1e9, g is scaled to integers and divided by their content. For
  // example, x + 0.5 becomes 2x + 1.
  const Complex lead = g.back();
  for (Complex& z : g) z = z / lead;
  double scale = 1;
  for (const Complex& z : g) {
    double p = 0, q = 1;
    if (z.im != 0 || !poly::toFraction(z.re, p, q, 1e4)) return;
    scale = scale / poly::integerGcd(scale, q) * q;
    if (scale > 1e9) return;
  }
  double content = 0;
  for (Complex& z : g) {
    z = Complex(std::round(z.re * scale));
    content = content == 0 ? std::fabs(z.re) : poly::integerGcd(content, z.re);
  }
  if (content > 1) {
    for (Complex& z : g) z = Complex(z.re / content);
  }
}

}  // namespace

Expr* polyGcd(const Expr* p, const Expr* q, WStringView x) {
  Coefficients a, b;
  if (!numericCoefficients(p, x, a) || !numericCoefficients(q, x, b)) return nullptr;
  // The tolerance is relative to the largest coefficient of either input, and never less than
  // 1e-10.
  const double tolerance = 1e-10 * std::max({magnitude(a), magnitude(b), 1.0});
  trim(a, tolerance);
  trim(b, tolerance);
  // gcd(0, 0) is given as 0.
  if (isZeroPolynomial(a, tolerance) && isZeroPolynomial(b, tolerance)) return number(Complex(0.0));
  // Moves the non-zero input into b, so the zero case below returns b.
  if (isZeroPolynomial(b, tolerance)) std::swap(a, b);
  if (isZeroPolynomial(b, tolerance)) return nullptr;
  // gcd(a, 0) = a; otherwise Euclid's steps until the remainder vanishes.
  if (!isZeroPolynomial(a, tolerance)) {
    // The operand of higher degree is divided first.
    if (a.size() < b.size()) std::swap(a, b);
    // Caps the number of Euclid steps; the last non-zero remainder is left in b.
    for (int guard = 0; guard < kMaxDivisionDegree + 2; ++guard) {
      Coefficients r = remainderOf(a, b, tolerance);
      if (isZeroPolynomial(r, tolerance)) break;
      a = std::move(b);
      b = std::move(r);
      // Each remainder is made monic so that the tolerance stays meaningful.
      const Complex lead = b.back();
      for (Complex& z : b) z = z / lead;
    }
  }
  // The result is monic, or primitive with integer coefficients when they are rational.
  normalise(b);
  std::vector<Expr*> terms;
  for (const Complex& z : b) terms.push_back(number(z));
  return polynomialFrom(terms, x);
}

Expr* polyLcm(const Expr* p, const Expr* q, WStringView x) {
  // lcm = p·q / gcd, with the gcd found numerically. A null or zero gcd is passed straight back.
  Expr* g = polyGcd(p, q, x);
  if (!g || isZero(g)) return g;
  Expr* pq = expand(canonicalize(product(Complex(1.0), const_cast<Expr*>(p), const_cast<Expr*>(q))));
  Expr* quotient = nullptr;
  Expr* remainder = nullptr;
  // Only the quotient is returned; the remainder is not checked.
  if (!pq || !polyDivide(pq, g, x, quotient, remainder)) return nullptr;
  return quotient;
}

}  // namespace vantrel
