// factor: the common factor of the terms of a sum, then the quadratic and
// library steps on the one variable (algebra/poly_factor.h for several
// variables); products factor by factor.
#include "algebra/polynomial.h"
#include "algebra/poly_factor.h"
#include "algebra/solve.h"

#include "algebra/approximate.h"
#include "algebra/builtin_hooks.h"
#include "algebra/canonical_form.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace {

// Coefficients beyond this skip the integer divisor search.
constexpr double kSearchBound = 100000;

// A term read as c · Π base_i^k_i (k_i real).
struct TermFactors {
  Complex coefficient{1.0};
  std::vector<const Expr*> bases;
  std::vector<double> exponents;
};

// Reads a finite number as all coefficient. A product gives its value plus one entry per factor. A
// power with a real exponent splits into base and exponent. So 3·x²·y reads as 3, [x, y], [2, 1].
TermFactors readTerm(const Expr* t) {
  TermFactors r;
  auto addFactor = [&](const Expr* f) {
    if (f->kind == ExprKind::Power && f->count == 1 && f->value.isReal()) {
      r.bases.push_back(f->child(0));
      r.exponents.push_back(f->value.re);
    } else {
      r.bases.push_back(f);
      r.exponents.push_back(1);
    }
  };
  if (isFiniteNumber(t)) {
    r.coefficient = t->value;
  } else if (t->kind == ExprKind::Product) {
    r.coefficient = t->value;
    for (uint32_t i = 0; i < t->count; ++i) addFactor(t->child(i));
  } else {
    addFactor(t);
  }
  return r;
}

// The common factor of two terms: the gcd of integer coefficients, and each
// base the two share with the smaller of its positive exponents.
TermFactors commonFactor(const TermFactors& a, const TermFactors& b) {
  TermFactors g;
  const bool integers = a.coefficient.isRealInteger() && b.coefficient.isRealInteger();
  // Non-integer coefficients share only 1; for 6 and 4 the coefficient is 2.
  g.coefficient = Complex(integers ? poly::integerGcd(a.coefficient.re, b.coefficient.re) : 1.0);
  for (size_t i = 0; i < a.bases.size(); ++i) {
    // Only bases with positive exponents in both terms are shared, so x⁻¹ never enters the common
    // factor; the break keeps the first matching base of b.
    if (a.exponents[i] <= 0) continue;
    for (size_t j = 0; j < b.bases.size(); ++j) {
      if (b.exponents[j] > 0 && structuralEqual(a.bases[i], b.bases[j])) {
        g.bases.push_back(a.bases[i]);
        g.exponents.push_back(std::min(a.exponents[i], b.exponents[j]));
        break;
      }
    }
  }
  return g;
}

// Rebuilds a term as a canonical product, writing base^k only when k is not 1.
Expr* treeOf(const TermFactors& t) {
  Expr* p = setKind(nodePool().allocate(), ExprKind::Product, static_cast<uint32_t>(t.bases.size()));
  // When allocation fails, the sentinel comes back as it is, without being canonicalized.
  if (nodePool().isSentinel(p)) return p;
  p->value = t.coefficient;
  for (uint32_t i = 0; i < p->count; ++i) {
    Expr* b = const_cast<Expr*>(t.bases[i]);
    p->children[i] = t.exponents[i] == 1 ? b : power(Complex(t.exponents[i]), b);
  }
  return canonicalize(p);
}

// (p·x + q)
Expr* linear(double p, double q, WStringView x) {
  return canonicalize(sum(Complex(q), product(Complex(p), symbol(x))));
}

// Gives the positive divisors of |n> in pairs i and n/i, found up to √n. For 12 the order is 1,
// 12, 2, 6, 3, 4, and 0 gives an empty list.
std::vector<long long> divisors(long long n) {
  std::vector<long long> d;
  n = n < 0 ? -n : n;
  for (long long i = 1; i * i <= n; ++i) {
    if (n % i) continue;
    d.push_back(i);
    if (i != n / i) d.push_back(n / i);
  }
  return d;
}

// a·x² + b·x + c over the integers: the content, then a perfect square or
// (p·x + q)(r·x + s) with p·r = a, q·s = c, p·s + q·r = b.
Expr* integerQuadratic(double a, double b, double c, WStringView x) {
  // Coefficients above the bound skip the integer search, and the caller falls back to the roots.
  if (std::fabs(a) > kSearchBound || std::fabs(b) > kSearchBound || std::fabs(c) > kSearchBound) return nullptr;
  // With c = 0 no integer factoring is tried here.
  if (c == 0) return nullptr;
  double content = poly::integerGcd(poly::integerGcd(a, b), c);
  // The content takes the sign of a, so that the reduced leading coefficient A is positive.
  if (a < 0) content = -content;
  const long long A = std::llround(a / content), B = std::llround(b / content), C = std::llround(c / content);
  Expr* factors = nullptr;
  // A zero discriminant with A a perfect square gives (p·x + B/(2p))². For 4x² + 12x + 9: A = 4, p
  // = 2 and B/(2p) = 3, giving (2x + 3)².
  const long long disc = B * B - 4 * A * C;
  if (disc == 0) {
    const long long p = std::llround(std::sqrt(static_cast<double>(A)));
    if (p * p == A && p != 0 && B % (2 * p) == 0) {
      factors = power(Complex(2.0), linear(static_cast<double>(p), static_cast<double>(B / (2 * p)), x));
    }
  } else {
    // Each positive divisor p of A and each signed divisor q of C fix r = A/p and s = C/q, and the
    // first fit wins. For x² − x − 6, q runs 1, −1, 6, −6, 2. At q = 2, s = −3 and 1·(−3) + 2·1 =
    // −1, giving (x + 2)(x − 3).
    for (long long p : divisors(A)) {
      const long long r = A / p;
      for (long long q0 : divisors(C)) {
        for (long long q : {q0, -q0}) {
          const long long s = C / q;
          if (p * s + q * r != B) continue;
          factors = product(Complex(1.0), linear(static_cast<double>(p), static_cast<double>(q), x),
                            linear(static_cast<double>(r), static_cast<double>(s), x));
          break;
        }
        if (factors) break;
      }
      if (factors) break;
    }
  }
  if (!factors) return nullptr;
  return canonicalize(product(Complex(content), factors));
}

// True when the approximated copy is a finite number whose imaginary part is below 1e-12 times
// max(1, |re|).
bool isRealApproximately(const Expr* root) {
  Expr* v = approximate(deepCopy(root));
  return v && isFiniteNumber(v) && std::fabs(v->value.im) <= 1e-12 * std::max(1.0, std::fabs(v->value.re));
}

// a·x² + b·x + c with numeric coefficients.
Expr* factorQuadratic(Expr* a, Expr* b, Expr* c, WStringView x) {
  // Integer coefficients try exact integer factoring first; any other case, or a failed search,
  // goes to the roots of the quadratic.
  if (a->value.isRealInteger() && b->value.isRealInteger() && c->value.isRealInteger()) {
    if (Expr* f = integerQuadratic(a->value.re, b->value.re, c->value.re, x)) return f;
  }
  Expr* roots = solveQuadratic(a, b, c);
  if (!roots) return nullptr;
  Expr* xs = symbol(x);
  // Two roots give a·(x − r1)·(x − r0), but only when both are approximately real. A single root
  // gives a·(x − r)², and a zero root is refused.
  if (roots->kind == ExprKind::List && roots->count == 2) {
    if (!isRealApproximately(roots->child(0)) || !isRealApproximately(roots->child(1))) return nullptr;
    Expr* f = product(a->value, canonicalize(difference(xs, roots->child(1))),
                      canonicalize(difference(xs, roots->child(0))));
    return canonicalize(f);
  }
  if (isZero(roots) || !isRealApproximately(roots)) return nullptr;
  return canonicalize(product(a->value, power(Complex(2.0), canonicalize(difference(xs, roots)))));
}

// The quadratic and library step on the only variable of f.
Expr* factorInVariable(const Expr* f) {
  WString x;
  // When no single variable is found, the several-variable factoring answers; an empty variable
  // name gives nothing.
  if (!findSingleVariable(f, x)) return factorSeveralVariables(f);
  if (x.empty()) return nullptr;
  Expr *a = nullptr, *b = nullptr, *c = nullptr;
  if (readQuadratic(f, x, a, b, c)) {
    // A quadratic in x with non-numeric coefficients is not factored.
    if (isFiniteNumber(a) && isFiniteNumber(b) && isFiniteNumber(c)) return factorQuadratic(a, b, c, x);
    return nullptr;
  }
  const Complex degree = degreeIn(f, x);
  // A degree of at most 2 that did not read as a quadratic gives nothing. Higher degrees go to the
  // library with the arguments (f, x).
  if (degree.re <= 2) return nullptr;
  Expr* arguments = list(2);
  // The arguments are filled only when the list got both slots.
  if (arguments->count == 2) {
    arguments->children[0] = const_cast<Expr*>(f);
    arguments->children[1] = symbol(x);
  }
  if (Expr* library = callLibraryFunction(u"SimplifyPoly", arguments)) return library;
  // Without the library the engine's own factoring over the rationals answers.
  return factorOverRationals(f, x);
}

// Symbols, numbers, powers of a symbol and products of these are left alone by factor.
bool isMonomial(const Expr* f) {
  if (f->kind == ExprKind::Symbol || isNumber(f)) return true;
  if (f->kind == ExprKind::Power) return f->count == 1 && f->child(0)->kind == ExprKind::Symbol;
  if (f->kind != ExprKind::Product) return false;
  for (uint32_t i = 0; i < f->count; ++i) {
    if (!isMonomial(f->child(i))) return false;
  }
  return true;
}

Expr* factorAt(const Expr* f, int depth);

Expr* factorSum(const Expr* f, int depth) {
  TermFactors g;
  bool first = true;
  auto meet = [&](const Expr* term) {
    const TermFactors t = readTerm(term);
    g = first ? t : commonFactor(g, t);
    first = false;
  };
  for (uint32_t i = 0; i < f->count; ++i) meet(f->child(i));
  if (f->value != Complex(0.0)) meet(number(f->value));
  // A common coefficient that is not a positive real is reset to 1 before the leading term's sign
  // is applied.
  if (!g.coefficient.isReal() || g.coefficient.re <= 0) g.coefficient = Complex(1.0);
  // A negative leading term (the first of the highest total degree) gives the
  // factor its sign: −x² − x = −x·(x + 1), x·y − x = x·(y − 1).
  if (f->count > 0) {
    TermFactors lead;
    double highest = -1;
    for (uint32_t i = 0; i < f->count; ++i) {
      const TermFactors t = readTerm(f->child(i));
      double total = 0;
      for (double k : t.exponents) total += k;
      // The strict comparison keeps the earlier term when total degrees tie.
      if (total > highest) {
        highest = total;
        lead = t;
      }
    }
    if (lead.coefficient.isReal() && lead.coefficient.re < 0) g.coefficient = -g.coefficient;
  }
  // With nothing in common, the sum is factored as a whole in its variable.
  if (g.bases.empty() && g.coefficient == Complex(1.0)) {
    return factorInVariable(f);
  }
  Expr* common = treeOf(g);
  // The cofactor h is f divided by the common factor, then expanded. For 2x² + 4x the common
  // factor is 2·x and h = x + 2.
  Expr* h = expand(canonicalize(product(Complex(1.0), const_cast<Expr*>(f), power(Complex(-1.0), common))));
  if (!h) return nullptr;
  // Only a sum cofactor is factored further. Otherwise, or when that gives nothing, h stays as it
  // is.
  Expr* inner = h->kind == ExprKind::Sum ? factorInVariable(h) : nullptr;
  (void)depth;
  return canonicalize(product(Complex(1.0), common, inner ? inner : h));
}

Expr* factorAt(const Expr* f, int depth) {
  // Nesting beyond the depth limit marks the node pool out of memory and gives null.
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return nullptr;
  }
  // Only polynomial sums are factored. A product is copied, and each factor that factors is
  // replaced; the result is null when none changed.
  if (f->kind == ExprKind::Sum && isPolynomial(f)) return factorSum(f, depth);
  if (f->kind == ExprKind::Product) {
    Expr* p = nodePool().allocate();
    copyNode(p, f);
    if (nodePool().isSentinel(p)) return nullptr;
    bool changed = false;
    for (uint32_t i = 0; i < f->count; ++i) {
      Expr* g = factorAt(f->child(i), depth + 1);
      if (g) {
        p->children[i] = g;
        changed = true;
      }
    }
    return changed ? canonicalize(p) : nullptr;
  }
  // An integer power of a polynomial: its base factored.
  if (f->kind == ExprKind::Power && f->count == 1 && f->value.isRealInteger()) {
    // The power keeps its exponent over the factored base, and gives null when the base does not
    // factor.
    Expr* g = factorAt(f->child(0), depth + 1);
    return g ? canonicalize(power(f->value, g)) : nullptr;
  }
  return nullptr;
}

}  // namespace

Expr* factor(const Expr* f) {
  // A null tree or a monomial gives null, meaning no factoring; so does every case that factorAt
  // rejects.
  if (!f || isMonomial(f)) return nullptr;
  return factorAt(f, 0);
}

Expr* factorIn(const Expr* f, WStringView x) {
  WString only;
  // Factors only when x is the single variable of f.
  if (!findSingleVariable(f, only) || only != x) return nullptr;
  return factor(f);
}

}  // namespace vantrel
