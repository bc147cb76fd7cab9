// Factoring over the rationals on canonical trees: polynomials read into
// integer form (one variable dense, several sparse), factored, and built back.
#include "algebra/poly_factor.h"

#include "algebra/canonical_form.h"
#include "algebra/polynomial.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <cmath>
#include <map>
#include <numeric>

namespace vantrel {

namespace {

using polyfactor::IntPoly;

// Integers a double holds exactly.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
// The largest exponent accepted for one variable. readPowerOfVariable refuses a larger power, and
// also a larger exponent reached by adding up repeated factors of the same variable.
constexpr int kMaxDegree = 200;
// factorSeveralVariables declines a polynomial with more distinct variables than this.
constexpr size_t kMaxVariables = 8;

// Several variables: exponent vector (in the order of the variable list) to
// integer coefficient. The map's order is lexicographic, so the last entry is
// the leading term.
using Monomial = std::vector<int>;
using SparsePoly = std::map<Monomial, int64_t>;

// One term as read from a tree. The exponents are indexed like the variable list, and the
// coefficient is the exact fraction numerator/denominator, kept in doubles.
struct RationalTerm {
  Monomial exponents;
  double numerator = 0;
  double denominator = 1;
};

// The position of s in vars by a linear scan. Returns -1 when s is not a Symbol or is not listed.
int variableIndex(const Expr* s, const std::vector<WString>& vars) {
  if (s->kind != ExprKind::Symbol) return -1;
  for (size_t i = 0; i < vars.size(); ++i) {
    if (vars[i] == s->nameView()) return static_cast<int>(i);
  }
  return -1;
}

// One factor x^k of a term into its exponent vector.
bool readPowerOfVariable(const Expr* f, const std::vector<WString>& vars, Monomial& exponents) {
  int k = 1;
  const Expr* base = f;
  if (f->kind == ExprKind::Power) {
    // Only a single-child power x^k with a real integer k in 1..kMaxDegree qualifies, so x^-1 or
    // x^(1/2) makes the whole term unreadable.
    if (f->count != 1 || !f->value.isRealInteger() || f->value.re < 1 || f->value.re > kMaxDegree) return false;
    k = static_cast<int>(f->value.re);
    base = f->child(0);
  }
  const int i = variableIndex(base, vars);
  if (i < 0) return false;
  // Repeated factors of one variable accumulate, so x·x^3 gives exponent 4. The bound is checked
  // after adding.
  exponents[i] += k;
  return exponents[i] <= kMaxDegree;
}

bool readCoefficient(Complex c, RationalTerm& t) {
  // Only real, finite coefficients are read. A non-integer must convert through toFraction and
  // back to exactly the same double: 0.5 gives 1/2, while a value whose nearest fraction differs
  // is refused.
  if (!c.isReal() || !std::isfinite(c.re)) return false;
  double p = 0, q = 1;
  if (c.isRealInteger()) {
    p = c.re;
  } else if (!poly::toFraction(c.re, p, q) || p / q != c.re) {
    return false;
  }
  // A numerator of 2^53 or more is refused because readPolynomial later converts it to int64 and
  // needs the conversion to be exact.
  if (std::fabs(p) >= kExactIntegers) return false;
  t.numerator = p;
  t.denominator = q;
  return true;
}

bool readTerm(const Expr* t, const std::vector<WString>& vars, RationalTerm& out) {
  out.exponents.assign(vars.size(), 0);
  // A bare Number is a constant term: the coefficient alone, with every exponent zero.
  if (t->kind == ExprKind::Number) return readCoefficient(t->value, out);
  // A Product keeps its coefficient in value, and each child must be a listed variable or a power
  // of one.
  if (t->kind == ExprKind::Product) {
    if (!readCoefficient(t->value, out)) return false;
    for (uint32_t i = 0; i < t->count; ++i) {
      if (!readPowerOfVariable(t->child(i), vars, out.exponents)) return false;
    }
    return true;
  }
  // A bare symbol or power has coefficient 1.
  out.numerator = 1;
  return readPowerOfVariable(t, vars, out.exponents);
}

// The expanded f as integer terms over the common denominator `scale`.
bool readPolynomial(const Expr* f, const std::vector<WString>& vars, SparsePoly& p, int64_t& scale) {
  std::vector<RationalTerm> terms;
  RationalTerm t;
  // A Sum's children are its terms. Its constant lives in value and is read as one extra Number
  // term only when it is non-zero.
  if (f->kind == ExprKind::Sum) {
    for (uint32_t i = 0; i < f->count; ++i) {
      if (!readTerm(f->child(i), vars, t)) return false;
      terms.push_back(t);
    }
    if (f->value != Complex(0.0)) {
      if (!readTerm(number(f->value), vars, t)) return false;
      terms.push_back(t);
    }
  } else {
    if (!readTerm(f, vars, t)) return false;
    terms.push_back(t);
  }
  // scale becomes the lcm of all denominators, computed as scale/gcd·q. For example, denominators
  // 2, 3, 4 give 2, then 6, then 12. Overflow or a value above 10^12 fails the read.
  scale = 1;
  for (const RationalTerm& r : terms) {
    const int64_t q = static_cast<int64_t>(r.denominator);
    int64_t l = 0;
    if (__builtin_mul_overflow(scale / std::gcd(scale, q), q, &l) || l > 1000000000000LL) return false;
    scale = l;
  }
  p.clear();
  // Each term becomes numerator·(scale/denominator), and like monomials add up in the map. A sum
  // that cancels to zero is erased, so the map never stores a zero coefficient.
  for (const RationalTerm& r : terms) {
    int64_t c = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(r.numerator), scale / static_cast<int64_t>(r.denominator), &c))
      return false;
    int64_t& slot = p[r.exponents];
    if (__builtin_add_overflow(slot, c, &slot)) return false;
    if (slot == 0) p.erase(r.exponents);
  }
  // False also when every term cancels, so callers can rely on rbegin() of a non-empty map.
  return !p.empty();
}

// A fresh node of the given kind with room for n children, or null when the pool hands back its
// sentinel.
Expr* newNode(ExprKind kind, uint32_t n) {
  Expr* e = setKind(nodePool().allocate(), kind, n);
  return nodePool().isSentinel(e) ? nullptr : e;
}

// True when c converts to a double without loss.
bool exact(int64_t c) { return std::fabs(static_cast<double>(c)) < kExactIntegers; }

// c · Π var_i^e_i
Expr* monomialTree(int64_t c, const Monomial& exponents, const std::vector<WString>& vars) {
  // One child per variable with a positive exponent. A constant monomial becomes a childless
  // Product whose value is c.
  uint32_t n = 0;
  for (int e : exponents) n += e > 0;
  Expr* p = newNode(ExprKind::Product, n);
  if (!p) return nullptr;
  p->value = Complex(static_cast<double>(c));
  uint32_t k = 0;
  for (size_t i = 0; i < exponents.size(); ++i) {
    if (exponents[i] == 0) continue;
    Expr* s = symbol(vars[i]);
    // An exponent of 1 uses the bare symbol, and a higher exponent uses a power node.
    p->children[k++] = exponents[i] == 1 ? s : power(Complex(static_cast<double>(exponents[i])), s);
  }
  return p;
}

// Builds a Sum with constant 0 and one monomial per map entry, in map order. It is not
// canonicalized here. A coefficient that a double cannot hold exactly, or a failed allocation,
// gives null.
Expr* sparseTree(const SparsePoly& p, const std::vector<WString>& vars) {
  Expr* s = newNode(ExprKind::Sum, static_cast<uint32_t>(p.size()));
  if (!s) return nullptr;
  s->value = Complex(0.0);
  uint32_t k = 0;
  for (const auto& [m, c] : p) {
    if (!exact(c)) return nullptr;
    Expr* t = monomialTree(c, m, vars);
    if (!t) return nullptr;
    s->children[k++] = t;
  }
  return s;
}

// constant · Π factor^multiplicity, canonicalized.
Expr* productTree(double constant, const std::vector<std::pair<Expr*, int>>& factors) {
  // A factor with multiplicity 1 goes in bare, and any other factor is raised to its multiplicity.
  // canonicalize then merges the product. A single null factor makes the whole result null.
  Expr* p = newNode(ExprKind::Product, static_cast<uint32_t>(factors.size()));
  if (!p) return nullptr;
  p->value = Complex(constant);
  for (size_t i = 0; i < factors.size(); ++i) {
    if (!factors[i].first) return nullptr;
    p->children[i] = factors[i].second == 1 ? factors[i].first
                                            : power(Complex(static_cast<double>(factors[i].second)), factors[i].first);
  }
  return canonicalize(p);
}

// --- Several variables --------------------------------------------------------

struct SparseArithmetic {
  // A sticky flag: any overflowing step of either method sets it and neither method clears it, so
  // callers check it once after a chain of calls.
  bool overflow = false;
  // Schoolbook product: for every pair of terms, exponent vectors are added and coefficients
  // multiplied, then accumulated, with zero results erased. Both operands must use exponent
  // vectors of the same length.
  SparsePoly multiply(const SparsePoly& a, const SparsePoly& b) {
    SparsePoly r;
    for (const auto& [ma, ca] : a) {
      for (const auto& [mb, cb] : b) {
        Monomial m = ma;
        for (size_t i = 0; i < m.size(); ++i) m[i] += mb[i];
        int64_t c = 0;
        if (__builtin_mul_overflow(ca, cb, &c)) overflow = true;
        int64_t& slot = r[m];
        if (__builtin_add_overflow(slot, c, &slot)) overflow = true;
        if (slot == 0) r.erase(m);
      }
    }
    return r;
  }
  // a + k·b
  SparsePoly addScaled(const SparsePoly& a, const SparsePoly& b, int64_t k) {
    // Starts from a copy of a and adds k times each term of b; k = -1 gives a − b.
    SparsePoly r = a;
    for (const auto& [m, c] : b) {
      int64_t t = 0;
      if (__builtin_mul_overflow(c, k, &t)) overflow = true;
      int64_t& slot = r[m];
      if (__builtin_add_overflow(slot, t, &slot)) overflow = true;
      if (slot == 0) r.erase(m);
    }
    return r;
  }
};

// The gcd of all coefficients. It is never negative, and it is 0 for an empty polynomial.
int64_t contentOf(const SparsePoly& p) {
  int64_t g = 0;
  for (const auto& [m, c] : p) g = std::gcd(g, c);
  return g;
}

// Floor square root: the long double estimate is corrected downward and upward. The function is
// true only for perfect squares, so 50 gives root 7 and returns false.
bool integerSquareRoot(int64_t n, int64_t& root) {
  if (n < 0) return false;
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<long double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  root = r;
  return r * r == n;
}

// The polynomial s with s² = d and a positive leading coefficient: its
// leading term from d's, then each next term from the leading term of the
// remainder d − s², which must fall strictly.
bool squareRoot(const SparsePoly& d, SparsePoly& s) {
  s.clear();
  if (d.empty()) return true;
  // The leading term of d must have all even exponents and a square coefficient, and half of it
  // becomes s's leading term.
  const auto& [top, topCoefficient] = *d.rbegin();
  Monomial lead = top;
  for (int& e : lead) {
    if (e % 2 != 0) return false;
    e /= 2;
  }
  int64_t leadCoefficient = 0;
  if (!integerSquareRoot(topCoefficient, leadCoefficient)) return false;
  s[lead] = leadCoefficient;
  SparseArithmetic k;
  // Each pass adds one term to s. The step cap turns a remainder that never vanishes into failure
  // instead of an endless loop.
  for (size_t step = 0; step <= 2 * d.size() + 4; ++step) {
    // Example d = x²+2xy+y² with vars [x, y]: s = x gives remainder 2xy+y², whose leading term 2xy
    // yields next = xy/x = y with coefficient 2/(2·1) = 1. Then s = x+y and the remainder is
    // empty.
    const SparsePoly r = k.addScaled(d, k.multiply(s, s), -1);
    if (k.overflow) return false;
    if (r.empty()) return true;
    const auto& [m, c] = *r.rbegin();
    Monomial next = m;
    for (size_t i = 0; i < next.size(); ++i) {
      next[i] -= lead[i];
      if (next[i] < 0) return false;
    }
    // The new term must sit below the leading term and must not already be in s; otherwise d is
    // not a square.
    if (!(next < lead) || c % (2 * leadCoefficient) != 0 || s.count(next)) return false;
    s[next] = c / (2 * leadCoefficient);
  }
  return false;
}

// p divided by its positive integer content.
SparsePoly primitive(const SparsePoly& p) {
  // The content is positive, so signs are kept. An empty p gives an empty result without dividing.
  const int64_t g = contentOf(p);
  SparsePoly r;
  for (const auto& [m, c] : p) r[m] = c / g;
  return r;
}

// The coefficient of monomial m, or 0 when p has no such term.
int64_t coefficientAt(const SparsePoly& p, const Monomial& m) {
  const auto it = p.find(m);
  return it == p.end() ? 0 : it->second;
}

// p (primitive) quadratic in variable v with a constant leading coefficient a
// and b² − 4ac a perfect square: the two linear factors of (2a·v + b ∓ s)
// with their primitive parts; `constant` gets p / (factor1 · factor2).
bool splitQuadratic(const SparsePoly& p, size_t v, SparsePoly& f1, SparsePoly& f2, double& constant) {
  SparsePoly b, c;
  int64_t a = 0;
  // Sorts the terms by their power of v. A v² term must have no other variable (its coefficient is
  // a), v¹ terms go to b, and the rest go to c. Each is keyed by its monomial with v's exponent
  // set to zero.
  for (const auto& [m, coefficient] : p) {
    Monomial rest = m;
    rest[v] = 0;
    if (m[v] > 2) return false;
    if (m[v] == 2) {
      for (int e : rest) {
        if (e != 0) return false;
      }
      a = coefficient;
    } else {
      (m[v] == 1 ? b : c)[rest] = coefficient;
    }
  }
  // Without a v² term the polynomial is not quadratic in v.
  if (a == 0) return false;
  SparseArithmetic k;
  int64_t fourA = 0, twoA = 0;
  if (__builtin_mul_overflow(a, int64_t{4}, &fourA) || __builtin_mul_overflow(a, int64_t{2}, &twoA)) return false;
  // The discriminant d = b² − 4ac, a polynomial in the other variables.
  const SparsePoly d = k.addScaled(k.multiply(b, b), c, -fourA);
  SparsePoly s;
  if (k.overflow || !squareRoot(d, s)) return false;
  // unit is the exponent vector of v alone.
  Monomial unit(p.begin()->first.size(), 0);
  unit[v] = 1;
  // The roots v = (−b ± s)/(2a) make 2a·v + b ∓ s the two linear factors, up to constants.
  SparsePoly linear = b;
  linear[unit] = twoA;
  // Example x²−2xy+y²−9 with v = x: a=1, b=−2y, c=y²−9, d=36, s=6. This gives f1 = prim(2x−2y−6) =
  // x−y−3 and f2 = x−y+3, with l1 = l2 = 1 and constant 1.
  f1 = primitive(k.addScaled(linear, s, -1));
  f2 = primitive(k.addScaled(linear, s, 1));
  if (k.overflow || f1.empty() || f2.empty()) return false;
  // When a < 0 the coefficient of v in each primitive factor is negative. Negating both factors
  // makes those coefficients positive and leaves f1·f2 unchanged.
  if (a < 0) {
    for (auto& [m, coefficient] : f1) coefficient = -coefficient;
    for (auto& [m, coefficient] : f2) coefficient = -coefficient;
  }
  // Check p · l1 · l2 = a · f1 · f2 (l = coefficient of v in each factor).
  const int64_t l1 = coefficientAt(f1, unit), l2 = coefficientAt(f2, unit);
  int64_t l12 = 0;
  // Also fails if either factor has lost its v term.
  if (__builtin_mul_overflow(l1, l2, &l12) || l12 == 0) return false;
  const SparsePoly lhs = k.addScaled(SparsePoly{}, p, l12);
  const SparsePoly rhs = k.addScaled(SparsePoly{}, k.multiply(f1, f2), a);
  if (k.overflow || lhs != rhs) return false;
  // The constant makes p = constant·f1·f2 hold exactly.
  constant = static_cast<double>(a) / static_cast<double>(l12);
  return true;
}

// n / d when d divides n exactly (lexicographic division: the leading term of
// d must divide that of each remainder).
bool divideSparse(const SparsePoly& n, const SparsePoly& d, SparsePoly& quotient) {
  // Lexicographic division: each step divides the remainder's leading term by d's leading term. A
  // negative exponent or an inexact coefficient means d does not divide n. The step cap bounds the
  // loop.
  quotient.clear();
  if (d.empty()) return false;
  const auto& [lead, leadCoefficient] = *d.rbegin();
  SparseArithmetic k;
  SparsePoly r = n;
  for (size_t step = 0; !r.empty(); ++step) {
    const auto& [m, c] = *r.rbegin();
    Monomial t = m;
    for (size_t i = 0; i < t.size(); ++i) {
      t[i] -= lead[i];
      if (t[i] < 0) return false;
    }
    if (c % leadCoefficient != 0 || step > 4 * (n.size() + 1) * (d.size() + 1)) return false;
    const SparsePoly term{{t, c / leadCoefficient}};
    quotient[t] = c / leadCoefficient;
    r = k.addScaled(r, k.multiply(term, d), -1);
    if (k.overflow) return false;
  }
  return true;
}

// True for the empty polynomial as well.
bool isConstant(const SparsePoly& p) {
  for (const auto& [m, c] : p) {
    for (int e : m) {
      if (e != 0) return false;
    }
  }
  return true;
}

// p linear in variable v, p = a·v + b, with the primitive part g of a (or of
// b) dividing the other: p = g·((a/g)·v + b/g), grouping terms as in
// x·y + x + y + 1 = (y + 1)·(x + 1).
bool splitLinear(const SparsePoly& p, size_t v, SparsePoly& common, SparsePoly& rest) {
  // Splits p into a·v + b, where a and b are keyed by monomials with v's exponent set to zero. Any
  // power of v above 1 fails.
  SparsePoly a, b;
  for (const auto& [m, c] : p) {
    if (m[v] > 1) return false;
    Monomial without = m;
    without[v] = 0;
    (m[v] == 1 ? a : b)[without] = c;
  }
  // Both parts must be present, or there is nothing to group.
  if (a.empty() || b.empty()) return false;
  Monomial unit(p.begin()->first.size(), 0);
  unit[v] = 1;
  SparseArithmetic k;
  // Tries a's primitive part first, then b's. A constant candidate is skipped because it would
  // give a trivial common factor.
  for (const SparsePoly* candidate : {&a, &b}) {
    if (isConstant(*candidate)) continue;
    const SparsePoly g = primitive(*candidate);
    SparsePoly qa, qb;
    // The candidate must divide both a and b exactly.
    if (!divideSparse(a, g, qa) || !divideSparse(b, g, qb)) continue;
    common = g;
    // rest = qa·v + qb, so p = common·rest. For x·y + x + y + 1 with v = x: a = b = y+1, qa = qb =
    // 1, so rest = x+1.
    rest = k.addScaled(qb, k.multiply(qa, SparsePoly{{unit, 1}}), 1);
    return !k.overflow;
  }
  return false;
}

// Homogeneous p of degree n in exactly two variables: p(x, 1) factored in one
// variable, each factor made homogeneous again with powers of y.
bool splitHomogeneous(const SparsePoly& p, const std::vector<WString>& vars, double& constant,
                      std::vector<std::pair<Expr*, int>>& factors) {
  // Requires exactly two variables.
  if (vars.size() != 2) return false;
  int n = -1;
  // Every term must share one total degree n.
  for (const auto& [m, c] : p) {
    const int total = m[0] + m[1];
    if (n >= 0 && total != n) return false;
    n = total;
  }
  IntPoly u(static_cast<size_t>(n) + 1, 0);
  // u = p(x, 1): the term x^i·y^(n−i) supplies the coefficient of x^i, and homogeneity keeps each
  // index unique.
  for (const auto& [m, c] : p) u[m[0]] = c;
  while (!u.empty() && u.back() == 0) u.pop_back();
  int64_t content = 1;
  std::vector<polyfactor::IntFactor> found;
  if (!polyfactor::factorIntegerPolynomial(u, content, found)) return false;
  // Top coefficients trimmed from u mean every term carries at least that power of y. For example,
  // x²y+xy² has n = 3 and u = x+x², so missing is 1. The factors x and x+1 then become x and x+y,
  // times y.
  const int missing = n - (static_cast<int>(u.size()) - 1);  // power of y
  // No power of y and a single simple factor means p does not split.
  if (missing == 0 && found.size() == 1 && found[0].multiplicity == 1) return false;  // irreducible
  for (const auto& f : found) {
    SparsePoly h;
    // A factor of degree k is made homogeneous again as the sum of c_i·x^i·y^(k−i).
    const int k = static_cast<int>(f.p.size()) - 1;
    for (int i = 0; i <= k; ++i) {
      if (f.p[i] != 0) h[Monomial{i, k - i}] = f.p[i];
    }
    factors.emplace_back(sparseTree(h, vars), f.multiplicity);
  }
  if (missing > 0) factors.emplace_back(symbol(vars[1]), missing);
  // constant receives the content found by the one-variable factoring.
  constant = static_cast<double>(content);
  return true;
}

}  // namespace

Expr* factorOverRationals(const Expr* f, WStringView x) {
  // Works on the expanded form. Besides x, only constant polynomials pass the variable check, and
  // those fail later in factorIntegerPolynomial.
  Expr* e = expand(f);
  if (!e) return nullptr;
  std::vector<WString> vars;
  collectVariables(e, vars);
  if (vars.size() > 1 || (vars.size() == 1 && vars[0] != x)) return nullptr;
  vars.assign(1, WString(x));
  SparsePoly terms;
  int64_t scale = 1;
  if (!readPolynomial(e, vars, terms, scale)) return nullptr;
  // With one variable the map's last entry has the highest exponent, which sizes the dense
  // coefficient vector.
  IntPoly p(static_cast<size_t>(terms.rbegin()->first[0]) + 1, 0);
  for (const auto& [m, c] : terms) p[m[0]] = c;
  int64_t content = 1;
  std::vector<polyfactor::IntFactor> found;
  if (!polyfactor::factorIntegerPolynomial(p, content, found)) return nullptr;
  std::vector<std::pair<Expr*, int>> factors;
  for (const auto& factor : found) {
    std::vector<Expr*> coefficients;
    for (int64_t c : factor.p) {
      if (!exact(c)) return nullptr;
      coefficients.push_back(number(Complex(static_cast<double>(c))));
    }
    factors.emplace_back(polynomialFrom(coefficients, x), factor.multiplicity);
  }
  // The overall constant is content/scale. For example, x²/2 − 1/2 reads as x²−1 with scale 2,
  // giving (1/2)(x−1)(x+1).
  return productTree(static_cast<double>(content) / static_cast<double>(scale), factors);
}

Expr* factorSeveralVariables(const Expr* f) {
  Expr* e = expand(f);
  if (!e) return nullptr;
  std::vector<WString> vars;
  collectVariables(e, vars);
  // Requires at least two variables and at most kMaxVariables.
  if (vars.size() < 2 || vars.size() > kMaxVariables) return nullptr;
  SparsePoly p;
  int64_t scale = 1;
  if (!readPolynomial(e, vars, p, scale)) return nullptr;
  // Makes p primitive with a positive leading coefficient; outer puts the removed content and
  // denominators back.
  int64_t content = contentOf(p);
  if (p.rbegin()->second < 0) content = -content;
  for (auto& [m, c] : p) c /= content;
  const double outer = static_cast<double>(content) / static_cast<double>(scale);
  double constant = 1;
  std::vector<std::pair<Expr*, int>> factors;
  // The methods are tried in a fixed order: homogeneous, then quadratic in each variable in list
  // order, then linear in each variable.
  if (splitHomogeneous(p, vars, constant, factors)) return productTree(outer * constant, factors);
  for (size_t v = 0; v < vars.size(); ++v) {
    SparsePoly f1, f2;
    if (!splitQuadratic(p, v, f1, f2, constant)) continue;
    // Equal linear factors are written once, squared.
    if (f1 == f2) {
      factors.emplace_back(sparseTree(f1, vars), 2);
    } else {
      factors.emplace_back(sparseTree(f1, vars), 1);
      factors.emplace_back(sparseTree(f2, vars), 1);
    }
    return productTree(outer * constant, factors);
  }
  for (size_t v = 0; v < vars.size(); ++v) {
    SparsePoly common, rest;
    if (!splitLinear(p, v, common, rest)) continue;
    // The common part has fewer variables: it is factored in turn.
    Expr* g = sparseTree(common, vars);
    if (g) g = canonicalize(g);
    // If factor yields null, the unsplit common part is used as it is.
    Expr* split = g ? factor(g) : nullptr;
    factors.emplace_back(split ? split : g, 1);
    factors.emplace_back(sparseTree(rest, vars), 1);
    // The linear split has no constant of its own, so only outer applies.
    return productTree(outer, factors);
  }
  // None of the closed forms applies.
  return nullptr;
}

}  // namespace vantrel
