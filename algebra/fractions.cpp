// Rational functions: numerator and denominator of a quotient, sums over a
// common denominator, and partial fractions.
#include "algebra/polynomial.h"

#include "algebra/canonical_form.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace {

// The sine/cosine parts of a reciprocal circular or hyperbolic call:
// tan = sin/cos, cot = cos/sin, csc = 1/sin, sec = 1/cos, and the same for
// csch, sech, coth.
bool splitReciprocalCall(const Expr* f, Expr*& numerator, Expr*& denominator) {
  // Only a single-argument call splits; any other tag returns false and leaves both outputs
  // untouched.
  if (f->kind != ExprKind::Call || f->count != 1) return false;
  Expr* v = f->child(0);
  using F = FunctionId;
  switch (f->tag) {
    case F::Tan: numerator = call(F::Sin, v); denominator = call(F::Cos, v); return true;
    case F::Cot: numerator = call(F::Cos, v); denominator = call(F::Sin, v); return true;
    case F::Csc: numerator = number(Complex(1.0)); denominator = call(F::Sin, v); return true;
    case F::Sec: numerator = number(Complex(1.0)); denominator = call(F::Cos, v); return true;
    case F::Csch: numerator = number(Complex(1.0)); denominator = call(F::Sinh, v); return true;
    case F::Sech: numerator = number(Complex(1.0)); denominator = call(F::Cosh, v); return true;
    case F::Coth: numerator = call(F::Cosh, v); denominator = call(F::Sinh, v); return true;
    default: return false;
  }
}

// Accepts a real non-integer that poly::toFraction turns into p/q with q other than 1, such as
// 0.75 as 3/4.
bool numberFraction(Complex z, double& p, double& q) {
  return z.isReal() && !z.isRealInteger() && poly::toFraction(z.re, p, q, 1e6) && q != 1;
}

// Builds a canonical product of c and the given factors; on allocation failure the sentinel comes
// back uncanonicalized.
Expr* productOf(Complex c, const std::vector<Expr*>& factors) {
  Expr* p = setKind(nodePool().allocate(), ExprKind::Product, static_cast<uint32_t>(factors.size()));
  if (nodePool().isSentinel(p)) return p;
  p->value = c;
  for (uint32_t i = 0; i < p->count; ++i) p->children[i] = factors[i];
  return canonicalize(p);
}

}  // namespace

bool splitFraction(const Expr* f, bool withFunctions, Expr*& numerator, Expr*& denominator) {
  // The defaults are f over 1. Every false return leaves them in place, so callers may read both
  // outputs either way.
  numerator = const_cast<Expr*>(f);
  denominator = number(Complex(1.0));
  // A finite number splits only when it is a non-integer rational: 1.5 becomes 3 over 2.
  if (isFiniteNumber(f)) {
    double p = 0, q = 1;
    if (!numberFraction(f->value, p, q)) return false;
    numerator = number(Complex(p));
    denominator = number(Complex(q));
    return true;
  }
  if (f->kind == ExprKind::Product) {
    std::vector<Expr*> top, bottom;
    for (uint32_t i = 0; i < f->count; ++i) {
      Expr* g = f->child(i);
      Expr *n = nullptr, *d = nullptr;
      // A factor with a negative real exponent moves below with its exponent negated, and stands
      // bare when that exponent was −1: x⁻² goes down as x².
      if (g->kind == ExprKind::Power && g->count == 1 && g->value.isReal() && g->value.re < 0) {
        bottom.push_back(g->value.re == -1 ? g->child(0) : power(-g->value, g->child(0)));
      } else if (withFunctions && splitReciprocalCall(g, n, d)) {
        top.push_back(n);
        bottom.push_back(d);
      } else {
        top.push_back(g);
      }
    }
    // A rational coefficient keeps its numerator on top and sends q below; any other coefficient
    // stays on top with q = 1. So 0.75·x·y⁻¹ gives 3·x over 4·y.
    double p = f->value.re, q = 1;
    Complex c = f->value;
    if (numberFraction(f->value, p, q)) {
      c = Complex(p);
    } else {
      q = 1;
    }
    // Nothing below and an integer coefficient mean f is not a fraction.
    if (bottom.empty() && q == 1) return false;
    numerator = productOf(c, top);
    denominator = productOf(Complex(q), bottom);
    return true;
  }
  // A negative power flips its base's own split, so (a/b)^−k becomes b^k over a^k. A base that
  // does not split gives 1 over base^k.
  if (f->kind == ExprKind::Power && f->count == 1 && f->value.isReal() && f->value.re < 0) {
    const Complex k = -f->value;
    Expr *n = nullptr, *d = nullptr;
    if (splitFraction(f->child(0), withFunctions, n, d)) {
      numerator = canonicalize(power(k, d));
      denominator = canonicalize(power(k, n));
    } else {
      numerator = number(Complex(1.0));
      denominator = canonicalize(power(k, f->child(0)));
    }
    return true;
  }
  // A lone reciprocal call splits only with withFunctions; every other kind gives false.
  if (withFunctions) {
    Expr *n = nullptr, *d = nullptr;
    if (splitReciprocalCall(f, n, d)) {
      numerator = n;
      denominator = d;
      return true;
    }
  }
  return false;
}

Expr* together(const Expr* f, bool withFunctions) {
  // A product comes back in factored form when factor succeeds; anything other than a sum returns
  // unchanged.
  if (f->kind == ExprKind::Product) {
    Expr* g = factor(f);
    return g ? g : const_cast<Expr*>(f);
  }
  if (f->kind != ExprKind::Sum) return const_cast<Expr*>(f);
  std::vector<const Expr*> parts(f->children, f->children + f->count);
  // The sum's numeric value joins as one more part, so x⁻¹ + 2 combines x⁻¹ with 2.
  if (f->value != Complex(0.0)) parts.push_back(number(f->value));
  if (parts.size() < 2) return const_cast<Expr*>(f);
  std::vector<Expr*> nums, dens;
  bool anyDenominator = false;
  for (const Expr* t : parts) {
    Expr *n = nullptr, *d = nullptr;
    // Every part is split, even after one has reported a fraction, because each needs its own
    // numerator and denominator. When none splits, f comes back unchanged.
    anyDenominator = splitFraction(t, withFunctions, n, d) || anyDenominator;
    nums.push_back(n);
    dens.push_back(d);
  }
  if (!anyDenominator) return const_cast<Expr*>(f);
  // n1/d1 + n2/d2 = (n1 + n2)/d1 when d1 = d2, else (n1·d2 + n2·d1)/(d1·d2)
  Expr* n = nums[0];
  Expr* d = dens[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    // Each denominator is compared structurally with the running one. For 1/x + 1/y they differ,
    // giving (1·y + 1·x) over x·y.
    if (structuralEqual(d, dens[i])) {
      n = sum(Complex(0.0), n, nums[i]);
    } else {
      n = sum(Complex(0.0), product(Complex(1.0), n, dens[i]), product(Complex(1.0), nums[i], d));
      d = canonicalize(product(Complex(1.0), d, dens[i]));
    }
  }
  // Only the numerator is expanded; the denominator keeps its product form for the quotient.
  Expr* top = expand(canonicalize(n));
  if (!top) return nullptr;
  return canonicalize(quotient(top, d));
}

namespace {

struct DenominatorFactor {
  Expr* base;  // linear or quadratic in x
  // The exponent of base in the denominator, an integer from 1 to 50.
  int multiplicity;
  // The degree of base in x, taken from its coefficient list, and at least 1.
  int degree;
};

// D = c · Π base^n with every base linear or quadratic in x.
bool readFactoredDenominator(const Expr* d, WStringView x, Complex& c, std::vector<DenominatorFactor>& out) {
  // Reads D as its product coefficient times its factors, or as one factor; a power counts only
  // with an integer exponent from 1 to 50.
  c = Complex(1.0);
  std::vector<const Expr*> factors;
  if (d->kind == ExprKind::Product) {
    c = d->value;
    for (uint32_t i = 0; i < d->count; ++i) factors.push_back(d->child(i));
  } else {
    factors.push_back(d);
  }
  for (const Expr* g : factors) {
    int n = 1;
    const Expr* base = g;
    if (g->kind == ExprKind::Power && g->count == 1) {
      if (!g->value.isRealInteger() || g->value.re < 1 || g->value.re > 50) return false;
      n = static_cast<int>(g->value.re);
      base = g->child(0);
    }
    // A factor free of x must be a finite number, and it is multiplied into c once per unit of its
    // exponent.
    if (!containsSymbolName(base, x)) {
      if (!isFiniteNumber(base)) return false;
      Complex v(1.0);
      for (int i = 0; i < n; ++i) v = v * base->value;
      c = c * v;
      continue;
    }
    std::vector<Expr*> coefficients;
    Expr* expanded = expand(base);
    // The expanded base must yield a coefficient list in x with the limit 2, and degree 0 fails
    // the read; at least one factor containing x is needed.
    if (!expanded || !coefficientList(expanded, x, coefficients, 2)) return false;
    const int degree = static_cast<int>(coefficients.size()) - 1;
    if (degree < 1) return false;
    out.push_back({expanded, n, degree});
  }
  return !out.empty();
}

// Numeric coefficients c[0..size-1] of an expanded polynomial in x.
bool numericCoefficientsUpTo(Expr* f, WStringView x, size_t size, std::vector<Complex>& c) {
  // Coefficients of x^0 up to x^(size−1), with missing degrees left at 0. A non-numeric
  // coefficient, or a nonzero one at or past size, fails: 2 + 3x² with size 3 gives [2, 0, 3].
  std::vector<Expr*> e;
  Expr* expanded = expand(f);
  if (!expanded || !coefficientList(expanded, x, e, static_cast<int>(size) + 2)) return false;
  c.assign(size, Complex(0.0));
  for (size_t i = 0; i < e.size(); ++i) {
    if (!isFiniteNumber(e[i])) return false;
    if (i >= size) {
      if (!isZero(e[i])) return false;
      continue;
    }
    c[i] = e[i]->value;
  }
  return true;
}

}  // namespace

Expr* apart(const Expr* f, WStringView x) {
  Expr* self = const_cast<Expr*>(f);
  Expr *n = nullptr, *d = nullptr;
  // Anything that is not a fraction, or that has calls in either part, comes back unchanged. So
  // does every failure below except allocation of the result.
  if (!splitFraction(f, false, n, d)) return self;
  if (poly::containsCall(n) || poly::containsCall(d)) return self;
  n = expand(n);
  d = expand(d);
  // Both parts must be polynomials after expansion, and x must occur in the denominator.
  if (!n || !d || !isPolynomial(n) || !isPolynomial(d) || !containsSymbolName(d, x)) return self;
  Expr* whole = number(Complex(0.0));
  const Complex degreeN = degreeIn(n, x);
  const Complex degreeD = degreeIn(d, x);
  // The denominator degree must be an integer from 1 to 50, and the unknowns must later match it.
  if (!degreeD.isRealInteger() || degreeD.re < 1 || degreeD.re > 50) return self;
  // An improper fraction is divided first: the quotient is kept as the whole part and the
  // remainder becomes the numerator, as in (x² + 1)/(x + 1) = x − 1 + 2/(x + 1).
  if (degreeN.re >= degreeD.re) {
    Expr *q = nullptr, *r = nullptr;
    if (!polyDivide(n, d, x, q, r)) return self;
    whole = q;
    n = r;
  }
  // The denominator is factored so that each base can be read; a denominator that does not factor
  // is read as it stands.
  Expr* factored = factor(d);
  if (!factored) factored = d;
  Complex c;
  std::vector<DenominatorFactor> factors;
  if (!readFactoredDenominator(factored, x, c, factors)) return self;
  // One unknown per degree of freedom: A/(lin)^i, (B·x + C)/(quad)^i.
  struct Unknown {
    size_t factor;
    int power;
    int xPower;  // 0 for A and C, 1 for B
  };
  std::vector<Unknown> unknowns;
  // A factor of multiplicity n and degree k gives k unknowns for each power 1..n. For a quadratic,
  // x^1 (B) is listed before x^0 (C), which the term building below relies on.
  for (size_t j = 0; j < factors.size(); ++j) {
    for (int i = 1; i <= factors[j].multiplicity; ++i) {
      for (int k = factors[j].degree - 1; k >= 0; --k) unknowns.push_back({j, i, k});
    }
  }
  const size_t m = unknowns.size();
  // The unknowns must match deg D so that the system is square; otherwise f is returned unchanged.
  if (m != static_cast<size_t>(degreeD.re)) return self;
  // Column u: the coefficients of x^xPower · D / base^power.
  std::vector<std::vector<Complex>> a(m, std::vector<Complex>(m + 1, Complex(0.0)));
  // Column u is c·x^xPower·D/base^power, formed by lowering that factor's exponent by power. Row r
  // holds the x^r coefficient, and the last column holds the numerator's coefficients.
  for (size_t u = 0; u < m; ++u) {
    std::vector<Expr*> parts;
    for (size_t j = 0; j < factors.size(); ++j) {
      const int e = factors[j].multiplicity - (j == unknowns[u].factor ? unknowns[u].power : 0);
      if (e > 0) parts.push_back(power(Complex(static_cast<double>(e)), factors[j].base));
    }
    if (unknowns[u].xPower > 0) parts.push_back(symbol(x));
    std::vector<Complex> column;
    if (!numericCoefficientsUpTo(productOf(c, parts), x, m, column)) return self;
    for (size_t r = 0; r < m; ++r) a[r][u] = column[r];
  }
  std::vector<Complex> rhs;
  if (!numericCoefficientsUpTo(n, x, m, rhs)) return self;
  for (size_t r = 0; r < m; ++r) a[r][m] = rhs[r];
  std::vector<Complex> solution;
  // A failed solve leaves f unchanged.
  if (!poly::solveAugmented(a, solution)) return self;
  // One term per unknown A, and one per pair (B, C) over the same power.
  std::vector<Expr*> terms{whole};
  for (size_t u = 0; u < m; ++u) {
    const Unknown& k = unknowns[u];
    Expr* numerator = number(solution[u]);
    // An x^1 unknown pairs with the next one into C + B·x over the same base and power, and the
    // index skips past it. A solution of [1, 2] over x² + 1 gives (2 + x)/(x² + 1).
    if (k.xPower > 0 && u + 1 < m) {
      numerator = sum(solution[u + 1], product(solution[u], symbol(x)));
      ++u;
    }
    terms.push_back(
        product(Complex(1.0), numerator, power(Complex(static_cast<double>(-k.power)), factors[k.factor].base)));
  }
  // The whole part leads the sum and is 0 when there was no division; allocation failure gives
  // null.
  Expr* result = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(terms.size()));
  if (nodePool().isSentinel(result)) return nullptr;
  for (uint32_t i = 0; i < result->count; ++i) result->children[i] = terms[i];
  return canonicalize(result);
}

}  // namespace vantrel
