#include "algebra/series.h"

#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/limit.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>
#include <vector>

namespace vantrel {

namespace {

// Terms a telescoping sum or collapsing product may leave at one end.
constexpr double kMaxOffset = 200;

// A linear factor (k + r)^e of a polynomial in k.
struct LinearFactor {
  double r;
  double e;
};

bool nearInteger(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

// Reads p (a polynomial in k with numeric coefficients) as
// lead · Π (k + r_i)^e_i, from its factored form.
bool readFactors(const Expr* p, WStringView k, double exponent, Complex& lead, std::vector<LinearFactor>& out,
                 int depth) {
  if (depth > 50) return false;
  switch (p->kind) {
    case ExprKind::Number:
      if (!isFiniteNumber(p)) return false;
      lead = lead * Complex(std::pow(p->value.re, exponent));
      return p->value.isReal();
    case ExprKind::Symbol:
      if (!isSymbolNamed(p, k)) return false;
      out.push_back({0, exponent});
      return true;
    case ExprKind::Product:
      if (!p->value.isReal()) return false;
      lead = lead * Complex(std::pow(p->value.re, exponent));
      for (uint32_t i = 0; i < p->count; ++i) {
        if (!readFactors(p->child(i), k, exponent, lead, out, depth + 1)) return false;
      }
      return true;
    case ExprKind::Power:
      if (p->count != 1 || !p->value.isRealInteger()) return false;
      return readFactors(p->child(0), k, exponent * p->value.re, lead, out, depth + 1);
    case ExprKind::Sum: {
      Expr *alpha = nullptr, *beta = nullptr;
      if (!readLinear(p, k, alpha, beta) || !isFiniteNumber(alpha) || !isFiniteNumber(beta) ||
          !alpha->value.isReal() || !beta->value.isReal()) {
        return false;
      }
      lead = lead * Complex(std::pow(alpha->value.re, exponent));
      out.push_back({beta->value.re / alpha->value.re, exponent});
      return true;
    }
    default:
      return false;
  }
}

// lead · Π (k + r_i)^e_i for the polynomial p, merging equal roots.
bool linearFactors(const Expr* p, WStringView k, Complex& lead, std::vector<LinearFactor>& out) {
  Expr* e = expand(p);
  if (!e || !isPolynomial(e)) return false;
  if (!containsSymbolName(e, k)) {
    lead = Complex(1.0);
    return isFiniteNumber(e) && e->value.isReal() && ((lead = e->value), true);
  }
  Expr* factored = factor(e);
  lead = Complex(1.0);
  std::vector<LinearFactor> raw;
  if (!readFactors(factored ? factored : e, k, 1, lead, raw, 0)) return false;
  for (const LinearFactor& f : raw) {
    bool merged = false;
    for (LinearFactor& g : out) {
      if (std::fabs(g.r - f.r) < 1e-12) {
        g.e += f.e;
        merged = true;
      }
    }
    if (!merged) out.push_back(f);
  }
  return true;
}

// Σ_{j=0}^{count−1} 1/(from + shift + j), and (reciprocalRunAt) for a
// symbolic end Σ_{j=1}^{count} 1/(end + shift + j).
Expr* reciprocalRun(double from, double count, double shift) {
  Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  for (double j = 0; j < count; ++j) s->append(power(Complex(-1.0), number(Complex(from + shift + j))));
  return s;
}

Expr* reciprocalRunAt(const Expr* end, double count, double shift) {
  Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  for (double j = 1; j <= count; ++j) {
    s->append(power(Complex(-1.0), sum(Complex(shift + j), deepCopy(end))));
  }
  return s;
}

// A root family: the factors whose roots differ from r0 by whole numbers.
struct Family {
  double r0;
  std::vector<size_t> members;
};

std::vector<Family> families(const std::vector<LinearFactor>& factors) {
  std::vector<Family> out;
  for (size_t i = 0; i < factors.size(); ++i) {
    bool placed = false;
    for (Family& f : out) {
      if (nearInteger(factors[i].r - f.r0)) {
        f.members.push_back(i);
        f.r0 = std::min(f.r0, factors[i].r);
        placed = true;
        break;
      }
    }
    if (!placed) out.push_back({factors[i].r, {i}});
  }
  for (Family& f : out) {
    for (size_t i : f.members) f.r0 = std::min(f.r0, factors[i].r);
  }
  return out;
}

// A root −r at a whole number k ≥ a (and ≤ b when b is a number) makes a
// term of the range undefined or zero.
bool rootInRange(double r, double a, const Expr* b) {
  if (!nearInteger(r)) return false;
  const double k = -std::round(r);
  if (k < a) return false;
  return !(isFiniteNumber(b) && b->value.isReal() && k > b->value.re);
}

// --- Sums --------------------------------------------------------------------------

// Σ_{k=a}^{b} N/D for a rational function whose denominator has simple
// linear factors: the partial fractions c_i/(k + r_i) of each family of
// roots telescope when their c_i add up to 0.
Expr* rationalSum(const Expr* f, WStringView k, double a, const Expr* b) {
  const Expr* g = f->kind == ExprKind::Sum ? together(f, false) : f;
  Expr *n = nullptr, *d = nullptr;
  if (!g || !splitFraction(g, false, n, d)) return nullptr;
  n = expand(n);
  d = expand(d);
  if (!n || !d || !isPolynomial(n) || poly::containsCall(n)) return nullptr;
  const Complex dn = degreeIn(n, k), dd = degreeIn(d, k);
  if (!dn.isRealInteger() || !dd.isRealInteger() || dn.re >= dd.re) return nullptr;
  Complex lead;
  std::vector<LinearFactor> factors;
  if (!linearFactors(d, k, lead, factors) || lead.isZero()) return nullptr;
  // c_i = N(−r_i) / D'(−r_i) for the simple roots.
  std::vector<Expr*> c(factors.size());
  for (size_t i = 0; i < factors.size(); ++i) {
    if (factors[i].e != 1 || rootInRange(factors[i].r, a, b)) return nullptr;
    Complex derivative = lead;
    for (size_t j = 0; j < factors.size(); ++j) {
      if (j != i) derivative = derivative * Complex(std::pow(factors[j].r - factors[i].r, factors[j].e));
    }
    Expr* numerator = builtin::substitute(n, symbol(k), number(Complex(-factors[i].r)));
    if (!numerator) return nullptr;
    c[i] = canonicalize(product(Complex(1.0) / derivative, numerator));
  }
  const bool infinite = isPositiveInfinity(b);
  Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  for (const Family& family : families(factors)) {
    Expr* weights = setKind(nodePool().allocate(), ExprKind::Sum, 0);
    double scale = 0;
    for (size_t i : family.members) {
      weights->append(deepCopy(c[i]));
      const Expr* v = approximate(deepCopy(c[i]));
      if (isFiniteNumber(v)) scale = std::max(scale, std::abs(v->value.re) + std::abs(v->value.im));
    }
    // A family whose weights do not cancel leaves a harmonic part: no closed form.
    const Expr* w = approximate(canonicalize(weights));
    const bool cancels =
        isZero(w) || (isFiniteNumber(w) && std::abs(w->value.re) + std::abs(w->value.im) <= 1e-12 * scale);
    if (!cancels) return nullptr;
    for (size_t i : family.members) {
      const double m = std::round(factors[i].r - family.r0);
      if (m > kMaxOffset) return nullptr;
      if (m == 0) continue;
      // − c_i Σ_{j=0}^{m−1} 1/(a + r0 + j)  (+ c_i Σ_{j=1}^{m} 1/(b + r0 + j))
      total->append(product(Complex(-1.0), deepCopy(c[i]), reciprocalRun(a, m, family.r0)));
      if (!infinite) total->append(product(Complex(1.0), deepCopy(c[i]), reciprocalRunAt(b, m, family.r0)));
    }
  }
  return canonicalize(total);
}

// ζ(2m)/π^(2m) for m = 1 .. 6.
constexpr double kEvenZeta[] = {1.0 / 6, 1.0 / 90, 1.0 / 945, 1.0 / 9450, 1.0 / 93555, 691.0 / 638512875};

// Σ_{k=a}^{∞} c·k^(−s): ζ(s) less its first a − 1 terms for an even s up
// to 12; +∞ (by the sign of c) for s ≤ 1.
Expr* zetaSum(const Expr* f, WStringView k, double a) {
  Expr* c = nullptr;
  double s = 0;
  if (isSymbolNamed(f, k)) {
    s = -1;
    c = number(Complex(1.0));
  } else if (f->kind == ExprKind::Power && f->count == 1 && isSymbolNamed(f->child(0), k) && f->value.isReal()) {
    s = -f->value.re;
    c = number(Complex(1.0));
  } else if (f->kind == ExprKind::Product && f->count == 1 && f->value.isReal()) {
    const Expr* p = f->child(0);
    if (!(p->kind == ExprKind::Power && p->count == 1 && isSymbolNamed(p->child(0), k) && p->value.isReal())) {
      return nullptr;
    }
    s = -p->value.re;
    c = number(f->value);
  } else {
    return nullptr;
  }
  if (a < 1) return nullptr;
  if (s <= 1) return number(Complex(), c->value.re > 0 ? NumberTag::PositiveInfinity : NumberTag::NegativeInfinity);
  if (!nearInteger(s) || std::fmod(s, 2.0) != 0 || s > 12) return nullptr;
  const double twoM = std::round(s);
  Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  total->append(product(Complex(kEvenZeta[static_cast<int>(twoM) / 2 - 1]),
                        power(Complex(twoM), symbolChar(CharCode::Pi))));
  double head = 0;
  for (double j = 1; j < a; ++j) head += std::pow(j, -twoM);
  total->value = Complex(-head);
  return canonicalize(product(c->value, total));
}

// f(k + 1) with every factorial of k + 1 written (k + 1)·k!.
Expr* shifted(const Expr* f, WStringView k) {
  Expr* next = sum(Complex(1.0), symbol(k));
  Expr* g = builtin::substitute(f, symbol(k), next);
  if (!g) return nullptr;
  Expr* step = canonicalize(deepCopy(next));
  Expr* factorialStep = call(FunctionId::Factorial, deepCopy(step));
  Expr* expandedStep = product(Complex(1.0), deepCopy(step), call(FunctionId::Factorial, symbol(k)));
  g = canonicalize(g);
  return canonicalize(builtin::substitute(g, canonicalize(factorialStep), expandedStep));
}

// Whether (a/b) for two polynomials in k is free of k; q receives it.
bool constantQuotient(const Expr* a, const Expr* b, WStringView k, Expr*& q) {
  Expr* p = expand(a);
  Expr* d = expand(b);
  if (!p || !d || isZero(d)) return false;
  if (!containsSymbolName(p, k) && !containsSymbolName(d, k)) {
    q = canonicalize(quotient(p, d));
    return true;
  }
  Expr *quo = nullptr, *rem = nullptr;
  if (!isPolynomial(p) || !isPolynomial(d) || !polyDivide(p, d, k, quo, rem)) return false;
  if (!isZero(canonicalize(rem)) || containsSymbolName(quo, k)) return false;
  q = quo;
  return true;
}

// Series of a known kind by the ratio f(k+1)/f(k) = q·u(k): u = 1/(k+1)
// gives C·q^k/k! (Σ = C·exp(q)), u = k/(k+1) gives C·q^k/k (Σ = −C·ln(1 −
// q)), u = (2k+1)/(2k+3) gives C·q^k/(2k+1) (Σ = C·atan(√−q)/√−q, or atanh
// for q > 0); the first a terms of the full series are taken off.
Expr* ratioSeries(const Expr* f, WStringView k, double a) {
  Expr* next = shifted(f, k);
  if (!next) return nullptr;
  Expr* ratio = canonicalize(quotient(next, deepCopy(f)));
  Expr *rn = nullptr, *rd = nullptr;
  splitFraction(ratio, false, rn, rd);
  Expr* kk = symbol(k);
  // u = top/bottom for each kind
  Expr* tops[] = {number(Complex(1.0)), symbol(k), sum(Complex(1.0), product(Complex(2.0), symbol(k)))};
  Expr* bottoms[] = {sum(Complex(1.0), symbol(k)), sum(Complex(1.0), symbol(k)),
                     sum(Complex(3.0), product(Complex(2.0), symbol(k)))};
  for (int kind = 0; kind < 3; ++kind) {
    Expr* q = nullptr;
    if (!constantQuotient(canonicalize(product(Complex(1.0), deepCopy(rn), bottoms[kind])),
                          canonicalize(product(Complex(1.0), deepCopy(rd), tops[kind])), k, q)) {
      continue;
    }
    // The term at k = a and the base series' term there give C.
    const double start = kind == 1 ? 1 : 0;
    if (a < start) return nullptr;
    Expr* fa = canonicalize(builtin::substitute(f, kk, number(Complex(a))));
    auto baseTerm = [&](double j) -> Expr* {
      Expr* qj = power(Complex(j), deepCopy(q));
      double weight = 1;
      if (kind == 0) {
        for (double i = 2; i <= j; ++i) weight *= i;
      } else {
        weight = kind == 1 ? j : 2 * j + 1;
      }
      return product(Complex(1.0 / weight), qj);
    };
    Expr* c = canonicalize(quotient(fa, canonicalize(baseTerm(a))));
    Expr* full = nullptr;
    if (kind == 0) {
      full = call(FunctionId::Exp, deepCopy(q));
    } else if (kind == 1) {
      full = product(Complex(-1.0), call(FunctionId::Ln, sum(Complex(1.0), product(Complex(-1.0), deepCopy(q)))));
    } else {
      const Expr* approxQ = approximate(deepCopy(q));
      if (!isFiniteNumber(approxQ) || !approxQ->value.isReal()) return nullptr;
      const bool negative = approxQ->value.re < 0;
      Expr* root = power(Complex(0.5), negative ? product(Complex(-1.0), deepCopy(q)) : deepCopy(q));
      full = product(Complex(1.0), call(negative ? FunctionId::Atan : FunctionId::Atanh, root),
                     power(Complex(-1.0), deepCopy(root)));
    }
    Expr* head = setKind(nodePool().allocate(), ExprKind::Sum, 0);
    for (double j = start; j < a; ++j) head->append(baseTerm(j));
    return canonicalize(product(Complex(1.0), c, difference(full, head)));
  }
  return nullptr;
}

// --- Products ------------------------------------------------------------------------

// Π_{k=a}^{n} of a rational function lead·Π(k + r_i)^e_i whose exponents add
// up to 0 in each family of roots: Π_{k=a}^{n} (k + r0 + m) / (k + r0)
// leaves Π_{j=1}^{m}(n + r0 + j) over Π_{j=0}^{m−1}(a + r0 + j).
Expr* rationalProduct(const Expr* f, WStringView k, double a, const Expr* end) {
  const Expr* g = f->kind == ExprKind::Sum ? together(f, false) : f;
  Expr *n = nullptr, *d = nullptr;
  if (!g) return nullptr;
  splitFraction(g, false, n, d);
  Complex leadN, leadD;
  std::vector<LinearFactor> top, bottom;
  if (!linearFactors(n, k, leadN, top) || !linearFactors(d, k, leadD, bottom) || leadD.isZero()) return nullptr;
  for (LinearFactor& b : bottom) {
    b.e = -b.e;
    top.push_back(b);
  }
  const Complex lead = leadN / leadD;
  Expr* total = setKind(nodePool().allocate(), ExprKind::Product, 0);
  if (lead != Complex(1.0)) {
    if (!lead.isReal()) return nullptr;
    total->append(powerOf(number(lead), sum(Complex(1.0 - a), deepCopy(end))));
  }
  for (const Family& family : families(top)) {
    double weight = 0;
    for (size_t i : family.members) weight += top[i].e;
    if (std::fabs(weight) > 1e-12) return nullptr;
    for (size_t i : family.members) {
      const double m = std::round(top[i].r - family.r0);
      if (m > kMaxOffset || rootInRange(top[i].r, a, end)) return nullptr;
      for (double j = 0; j < m; ++j) {
        total->append(power(Complex(top[i].e), sum(Complex(family.r0 + j + 1), deepCopy(end))));
        total->append(power(Complex(-top[i].e), number(Complex(a + family.r0 + j))));
      }
    }
  }
  return canonicalize(total);
}

// The range's start as a real integer.
bool startOf(const Expr* a, double& start) {
  return isFiniteNumber(a) && a->value.isRealInteger() && ((start = a->value.re), true);
}

bool validEnd(const Expr* b, WStringView k) {
  if (isPositiveInfinity(b)) return true;
  if (isNumber(b)) return isFiniteNumber(b);
  return !containsSymbolName(b, k);
}

}  // namespace

Expr* seriesSum(const Expr* f, WStringView k, const Expr* a, const Expr* b) {
  double start = 0;
  if (!startOf(a, start) || !validEnd(b, k)) return nullptr;
  if (!containsSymbolName(f, k)) return nullptr;
  if (Expr* r = rationalSum(f, k, start, b)) return r;
  if (!isPositiveInfinity(b)) return nullptr;
  if (Expr* r = zetaSum(f, k, start)) return r;
  return ratioSeries(f, k, start);
}

Expr* seriesProduct(const Expr* f, WStringView k, const Expr* a, const Expr* b) {
  double start = 0;
  if (!startOf(a, start) || !validEnd(b, k) || !containsSymbolName(f, k)) return nullptr;
  if (!isPositiveInfinity(b)) return rationalProduct(f, k, start, b);
  // At +∞: the closed form up to n, then its limit.
  const WString n = u"n\u0001";
  Expr* upTo = rationalProduct(f, k, start, symbol(n));
  if (!upTo) return nullptr;
  LimitStatus status;
  return limitAt(upTo, n, b, 0, status);
}

Expr* seriesFamily(Expr* call) {
  if (call->count != 4 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
  const WStringView k = call->child(1)->nameView();
  if (call->tag == FunctionId::SeriesSum) return seriesSum(call->child(0), k, call->child(2), call->child(3));
  return seriesProduct(call->child(0), k, call->child(2), call->child(3));
}

}  // namespace vantrel
