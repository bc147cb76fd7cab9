/*
 * Turns one equation into a polynomial in x and reads its roots. asExpression moves everything to
 * one side and clearNegativePowers multiplies out negative powers of x. solvePolynomial then tries
 * the exact linear and quadratic readers, where readPolynomial rebuilds the polynomial from its
 * coefficients and demands an exact match, before factoring over the rationals and solving each
 * factor. When that fails, solveRational puts the expression over one denominator, solves the
 * numerator and drops roots at which the denominator vanishes. solveAugmented is a separate
 * numeric Gauss–Jordan solver for square linear systems.
 */
#include "algebra/solve.h"

#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/polynomial.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace poly {

// Gauss–Jordan elimination with partial pivoting on an n×(n+1) augmented matrix, rewritten in
// place: each row holds n coefficients, then the right-hand side. False when every coefficient is
// 0, or when a pivot's modulus is at most 1e-14 times the largest coefficient modulus, which is
// taken as singular. Example: {{2, 4}} gives x = {2}.
bool solveAugmented(std::vector<std::vector<Complex>>& a, std::vector<Complex>& x) {
  const size_t n = a.size();
  double scale = 0;
  for (const auto& row : a) {
    for (size_t j = 0; j < n; ++j) scale = std::max(scale, std::hypot(row[j].re, row[j].im));
  }
  if (scale == 0) return false;
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    double best = 0;
    for (size_t r = col; r < n; ++r) {
      const double m = std::hypot(a[r][col].re, a[r][col].im);
      if (m > best) {
        best = m;
        pivot = r;
      }
    }
    if (best <= 1e-14 * scale) return false;
    std::swap(a[col], a[pivot]);
    // Eliminating from every other row, both above and below, leaves a diagonal matrix, so no back
    // substitution is needed. Columns left of col are already 0 in the pivot row, which is why j
    // starts at col.
    for (size_t r = 0; r < n; ++r) {
      if (r == col) continue;
      const Complex f = a[r][col] / a[col][col];
      if (f == Complex(0.0)) continue;
      for (size_t j = col; j <= n; ++j) a[r][j] -= f * a[col][j];
    }
  }
  x.resize(n);
  // Each equation now reads a[i][i]·x[i] = a[i][n].
  for (size_t i = 0; i < n; ++i) x[i] = a[i][n] / a[i][i];
  return true;
}

}  // namespace poly

namespace {

bool isZeroNumber(const Expr* e) { return isZero(e); }

// Expand(right − left), or the expanded expression itself.
Expr* asExpression(const Expr* e) {
  // l = r becomes r − l, or l alone when r is 0, which skips the subtraction. The sign does not
  // change the roots.
  if (e->kind == ExprKind::Equation || e->kind == ExprKind::Relation) {
    Expr* left = e->child(0);
    Expr* right = e->child(1);
    if (isZeroNumber(right)) return expand(left);
    return expand(canonicalize(difference(right, left)));
  }
  return expand(e);
}

// f becomes f·x^−m when its lowest power of x is x^m with m a negative integer.
Expr* clearNegativePowers(Expr* f, WStringView x) {
  // With m the lowest power, multiplying by x^−m makes it x^0. For example, x + 1/x² (m = −2)
  // times x² gives x³ + 1. If expansion fails (null), f is kept unchanged.
  const Complex m = lowDegreeIn(f, x);
  if (!m.isRealInteger() || m.re >= 0) return f;
  Expr* xs = symbol(x);
  Expr* factor = m.re == -1 ? xs : power(-m, xs);
  Expr* g = expand(canonicalize(product(Complex(1.0), f, factor)));
  return g ? g : f;
}

Expr* solvePolynomial(Expr* f, WStringView x, int depth);

// Roots of a polynomial in x of higher degree that factors into linear and
// quadratic factors over the rationals (and a power of x); null when a factor
// of higher degree remains.
Expr* solveByFactors(Expr* f, WStringView x, int depth) {
  // depth caps the recursion through solvePolynomial. This route only runs for degree 3 or more
  // (at least four coefficients, at most 200), because degrees 1 and 2 are read directly.
  if (depth > 2 || !isPolynomial(f)) return nullptr;
  std::vector<Expr*> c;
  if (!coefficientList(f, x, c, 200) || c.size() < 4) return nullptr;
  Expr* factored = factorIn(f, x);
  if (!factored || factored->kind != ExprKind::Product) return nullptr;
  std::vector<Expr*> roots;
  for (uint32_t i = 0; i < factored->count; ++i) {
    Expr* g = factored->child(i);
    // A factor g^k with positive integer k has the roots of g, so the exponent is dropped. Factors
    // without x add no roots and are skipped.
    if (g->kind == ExprKind::Power && g->count == 1 && g->value.isRealInteger() && g->value.re > 0) g = g->child(0);
    if (!containsSymbolName(g, x)) continue;
    Expr* r = solvePolynomial(expand(g), x, depth + 1);
    // One unsolvable factor makes the whole answer null, so no root is silently lost.
    if (!r) return nullptr;
    if (r->kind == ExprKind::List) {
      for (uint32_t k = 0; k < r->count; ++k) roots.push_back(r->child(k));
    } else {
      roots.push_back(r);
    }
  }
  // Each root once, in ascending order of the real value where known.
  std::vector<std::pair<double, Expr*>> keyed;
  for (Expr* r : roots) {
    bool seen = false;
    for (auto& k : keyed) seen = seen || structuralEqual(k.second, r);
    if (seen) continue;
    // A root whose numeric value cannot be found, or is not finite, gets sort key 0. The stable
    // sort keeps factor order among equal keys.
    Expr* v = approximate(deepCopy(r));
    keyed.push_back({v && isFiniteNumber(v) ? v->value.re : 0.0, r});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (keyed.size() == 1) return keyed[0].second;
  Expr* l = list(static_cast<uint32_t>(keyed.size()));
  for (uint32_t i = 0; i < l->count; ++i) l->children[i] = keyed[i].second;
  return l;
}

// The linear and quadratic readers, then the factors of a higher degree.
Expr* solvePolynomial(Expr* f, WStringView x, int depth) {
  if (!f) return nullptr;
  Expr *a = nullptr, *b = nullptr, *c = nullptr;
  // a·x + b = 0 gives x = b/(−a); for example, 2x + 6 gives −3.
  if (readLinear(f, x, a, b)) return canonicalize(quotient(b, product(Complex(-1.0), a)));
  if (readQuadratic(f, x, a, b, c)) return solveQuadratic(a, b, c);
  return solveByFactors(f, x, depth);
}

bool valueVanishes(const Expr* d, WStringView x, Expr* at) {
  // The candidate root is substituted into the denominator and evaluated numerically. A
  // non-numeric result keeps the root; a non-finite result, or a modulus of at most 1e-12, rejects
  // it.
  Expr* v = builtin::substitute(d, symbol(x), at);
  if (!v) return false;
  v = approximate(canonicalize(v));
  if (!v || !isNumber(v)) return false;
  if (!isFiniteNumber(v)) return true;
  return std::hypot(v->value.re, v->value.im) <= 1e-12;
}

// A rational equation N/D = 0: the roots of N where D does not vanish.
Expr* solveRational(Expr* f, WStringView x) {
  Expr* t = together(f, false);
  if (!t) return nullptr;
  Expr *n = nullptr, *d = nullptr;
  // This route applies only when, after together, the denominator still contains x.
  if (!splitFraction(t, false, n, d) || !containsSymbolName(d, x)) return nullptr;
  n = expand(n);
  // Calls in the numerator are beyond the polynomial readers.
  if (!n || poly::containsCall(n)) return nullptr;
  Expr* roots = solvePolynomial(clearNegativePowers(n, x), x, 0);
  if (!roots) return nullptr;
  std::vector<Expr*> kept;
  auto keep = [&](Expr* r) {
    if (!valueVanishes(d, x, r)) kept.push_back(r);
  };
  if (roots->kind == ExprKind::List) {
    for (uint32_t i = 0; i < roots->count; ++i) keep(roots->child(i));
  } else {
    keep(roots);
  }
  // When the denominator vanishes at every root, the answer is the empty List, meaning no
  // solution. This is distinct from the null that signals failure.
  if (kept.empty()) return list(0);
  if (kept.size() == 1) return kept[0];
  Expr* l = list(static_cast<uint32_t>(kept.size()));
  for (uint32_t i = 0; i < l->count; ++i) l->children[i] = kept[i];
  return l;
}

}  // namespace

Expr* solveQuadratic(Expr* a, Expr* b, Expr* c) {
  // d = b² − 4ac, r = √d, q = 2a; x1 = (−b − r)/q, x2 = (−b + r)/q
  Expr* d = expand(canonicalize(sum(Complex(0.0), power(Complex(2.0), b), product(Complex(-4.0), a, c))));
  if (!d) return nullptr;
  Expr* r = canonicalize(power(Complex(0.5), d));
  Expr* q = canonicalize(product(Complex(2.0), a));
  Expr* x1 = canonicalize(quotient(sum(Complex(0.0), product(Complex(-1.0), b), product(Complex(-1.0), r)), q));
  Expr* x2 = canonicalize(quotient(sum(Complex(0.0), product(Complex(-1.0), b), r), q));
  // None of the builders above is checked for failure, so pool exhaustion is tested once here,
  // before the roots are compared.
  if (nodePool().outOfMemory()) return nullptr;
  // A zero discriminant makes x1 and x2 structurally equal, and the double root is returned once.
  // Example: a = 1, b = −2, c = 1 gives d = 0 and both roots (2 ∓ 0)/2 = 1.
  if (structuralEqual(x1, x2)) return x1;
  Expr* l = list(2);
  if (l->count == 2) {
    l->children[0] = x1;
    l->children[1] = x2;
  }
  return l;
}

namespace {

// Reads c[0..degree] of f as a polynomial of exactly that degree in x; c must have degree + 1
// slots. It also rebuilds c0 + c1·x + … + cn·x^n, canonicalizes and expands it, and requires
// structural equality with f. The coefficients must therefore reproduce f exactly, not just match
// in degree.
bool readPolynomial(const Expr* f, WStringView x, int degree, Expr** c) {
  if (degreeIn(f, x) != Complex(static_cast<double>(degree))) return false;
  Expr* xs = symbol(x);
  Expr* rebuilt = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(degree + 1));
  if (nodePool().isSentinel(rebuilt)) return false;
  for (int k = 0; k <= degree; ++k) {
    c[k] = coefficientOf(f, x, Complex(static_cast<double>(k)));
    if (containsSymbolName(c[k], x)) return false;
    Expr* term = c[k];
    if (k == 1) term = product(Complex(1.0), c[k], xs);
    if (k > 1) term = product(Complex(1.0), c[k], power(Complex(static_cast<double>(k)), xs));
    rebuilt->children[k] = term;
  }
  // A zero leading coefficient would mean a lower degree, so the read fails.
  if (isZero(c[degree])) return false;
  Expr* e = expand(canonicalize(rebuilt));
  return e && structuralEqual(e, f);
}

}  // namespace

bool readLinear(const Expr* f, WStringView x, Expr*& a, Expr*& b) {
  // A lone x is answered directly as 1·x + 0, without the rebuild.
  if (isSymbolNamed(f, x)) {
    a = number(Complex(1.0));
    b = number(Complex(0.0));
    return true;
  }
  Expr* c[2];
  if (!readPolynomial(f, x, 1, c)) return false;
  b = c[0];
  a = c[1];
  return true;
}

bool readQuadratic(const Expr* f, WStringView x, Expr*& a, Expr*& b, Expr*& c) {
  Expr* k[3];
  if (!readPolynomial(f, x, 2, k)) return false;
  c = k[0];
  b = k[1];
  a = k[2];
  return true;
}

Expr* solveFor(const Expr* e, WStringView x) {
  if (!e) return nullptr;
  const bool isEquation = e->kind == ExprKind::Equation || e->kind == ExprKind::Relation;
  // x = rhs with no x on the right is already solved, and rhs is returned as given.
  if (isEquation && isSymbolNamed(e->child(0), x) && !containsSymbolName(e->child(1), x)) return e->child(1);
  Expr* f = asExpression(e);
  if (!f) return nullptr;
  if (!containsSymbolName(f, x)) return f;
  if (poly::containsCall(f)) return nullptr;
  f = clearNegativePowers(f, x);
  Expr* answer = solvePolynomial(f, x, 0);
  if (!answer) answer = solveRational(f, x);
  // An answer that still contains x is not a closed form and is discarded. So is any result built
  // after the pool ran out.
  if (!answer || containsSymbolName(answer, x) || nodePool().outOfMemory()) return nullptr;
  return answer;
}

Expr* solvingFamily(Expr* call) {
  const uint32_t argc = call->count;
  if (argc == 0) return nullptr;
  // Systems of equations are solved by the matrix functions.
  bool allEquations = argc >= 2;
  for (uint32_t i = 0; i < argc; ++i) allEquations = allEquations && call->child(i)->kind == ExprKind::Equation;
  if (allEquations) return nullptr;
  if (argc == 2 && call->child(1)->kind == ExprKind::Symbol) {
    const WString x(call->child(1)->nameView());
    return solveFor(call->child(0), x);
  }
  // Three finite numbers are the coefficients of a·x² + b·x + c. For example, (1, −3, 2) gives d =
  // 1 and the List {1, 2}.
  if (argc == 3 && isFiniteNumber(call->child(0)) && isFiniteNumber(call->child(1)) &&
      isFiniteNumber(call->child(2))) {
    Expr* a = call->child(0);
    Expr* b = call->child(1);
    Expr* c = call->child(2);
    // With a = 0 the formula divides by zero: b·x + c = 0 has the one root −c/b.
    if (isZero(a)) return isZero(b) ? nullptr : number(-c->value / b->value);
    return solveQuadratic(a, b, c);
  }
  return nullptr;
}

}  // namespace vantrel
