// The trigonometric rewritings of Simplify (trig_simplify_internal.h): common
// denominators through sin and cos, expansion of sums and multiples of angles,
// the Pythagorean identity both ways, power reduction and the contraction of
// sums of products back to one function of a sum of angles.
#include "algebra/canonical_form.h"
#include "algebra/polynomial.h"
#include "algebra/trig_simplify_internal.h"

#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vantrel::trig {
namespace {

// Largest integer multiple of an angle that expandAngles writes out
// (cos 8u is a polynomial of degree 8 in sin u and cos u).
constexpr int kMaxMultiple = 8;
// Rounds of contraction per sum and of power reduction per tree.
constexpr int kMaxRounds = 8;

// --- Calls of the two families ----------------------------------------------------

enum class Part { None, Sine, Cosine };

// sin, cos, sinh or cosh of one argument: which part, and the family.
Part partOf(const Expr* e, bool& hyperbolic) {
  if (e->kind != ExprKind::Call || e->count != 1) return Part::None;
  switch (e->tag) {
    case FunctionId::Sin: hyperbolic = false; return Part::Sine;
    case FunctionId::Cos: hyperbolic = false; return Part::Cosine;
    case FunctionId::Sinh: hyperbolic = true; return Part::Sine;
    case FunctionId::Cosh: hyperbolic = true; return Part::Cosine;
    default: return Part::None;
  }
}

uint8_t idOf(bool hyperbolic, Part part) {
  if (hyperbolic) return part == Part::Sine ? FunctionId::Sinh : FunctionId::Cosh;
  return part == Part::Sine ? FunctionId::Sin : FunctionId::Cos;
}

// A one-child Power of sin/cos/sinh/cosh with an integral exponent >= 2.
bool isSquareOrHigher(const Expr* e, Part& part, bool& hyperbolic, int& exponent) {
  if (e->kind != ExprKind::Power || e->count != 1 || !e->value.isRealInteger() || e->value.re < 2 ||
      e->value.re > 64) {
    return false;
  }
  part = partOf(e->child(0), hyperbolic);
  exponent = static_cast<int>(e->value.re);
  return part != Part::None;
}

// --- Building trees ---------------------------------------------------------------

Expr* shallowWith(const Expr* e, const std::vector<Expr*>& kids) {
  NodePool& pool = nodePool();
  Expr* n = pool.allocate();
  if (pool.isSentinel(n)) return n;
  copyNode(n, e);
  n->setCount(static_cast<uint32_t>(kids.size()));
  for (size_t i = 0; i < kids.size(); ++i) n->children[i] = kids[i];
  return n;
}

Expr* productOf(Complex c, const std::vector<Expr*>& factors) {
  NodePool& pool = nodePool();
  Expr* p = setKind(pool.allocate(), ExprKind::Product, static_cast<uint32_t>(factors.size()));
  if (pool.isSentinel(p)) return p;
  p->value = c;
  for (size_t i = 0; i < factors.size(); ++i) p->children[i] = factors[i];
  return p;
}

Expr* sumOf(Complex c, const std::vector<Expr*>& terms) {
  NodePool& pool = nodePool();
  Expr* s = setKind(pool.allocate(), ExprKind::Sum, static_cast<uint32_t>(terms.size()));
  if (pool.isSentinel(s)) return s;
  s->value = c;
  for (size_t i = 0; i < terms.size(); ++i) s->children[i] = terms[i];
  return s;
}

Expr* doubled(Expr* u) { return canonicalize(product(Complex(2.0), u)); }

// Rebuilds e bottom-up, children (call arguments included) first, giving each
// node to `rewrite`, which returns its replacement or null to keep it. Nodes
// whose children did not change are shared, not copied.
template <class Rewrite>
Expr* mapBottomUp(const Expr* e, Rewrite& rewrite, int depth) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return const_cast<Expr*>(e);
  }
  Expr* node = const_cast<Expr*>(e);
  if (e->kind != ExprKind::Number && e->kind != ExprKind::Symbol && e->count > 0) {
    std::vector<Expr*> kids(e->count);
    bool changed = false;
    for (uint32_t i = 0; i < e->count; ++i) {
      kids[i] = mapBottomUp(e->child(i), rewrite, depth + 1);
      changed = changed || kids[i] != e->child(i);
    }
    if (changed) node = shallowWith(e, kids);
  }
  Expr* r = rewrite(node);
  return r ? r : node;
}

// Canonicalized and expanded; null when the pool ran out.
Expr* finish(Expr* e) {
  if (nodePool().outOfMemory()) return nullptr;
  return expand(canonicalize(e));
}

// --- Terms as coefficient and factors -------------------------------------------------

struct Factor {
  Expr* base;
  double exponent;
};

struct Term {
  Complex coefficient{1.0};
  std::vector<Factor> factors;
};

Term readTerm(Expr* t) {
  Term r;
  auto add = [&r](Expr* f) {
    if (f->kind == ExprKind::Power && f->count == 1 && f->value.isReal()) {
      r.factors.push_back({f->child(0), f->value.re});
    } else {
      r.factors.push_back({f, 1.0});
    }
  };
  if (t->kind == ExprKind::Product) {
    r.coefficient = t->value;
    for (uint32_t i = 0; i < t->count; ++i) add(t->child(i));
  } else {
    add(t);
  }
  return r;
}

Expr* termTree(Complex c, const std::vector<Factor>& factors, Expr* extra) {
  std::vector<Expr*> parts;
  for (const Factor& f : factors) {
    if (f.exponent != 0) parts.push_back(f.exponent == 1 ? f.base : power(Complex(f.exponent), f.base));
  }
  if (extra) parts.push_back(extra);
  return productOf(c, parts);
}

// The factors without one power of factor i and one of factor j (two of i when
// i == j).
std::vector<Factor> without(const std::vector<Factor>& factors, size_t i, size_t j) {
  std::vector<Factor> r = factors;
  r[i].exponent -= 1;
  r[j].exponent -= 1;
  std::vector<Factor> kept;
  for (const Factor& f : r) {
    if (f.exponent != 0) kept.push_back(f);
  }
  return kept;
}

bool sameFactors(const std::vector<Factor>& a, const std::vector<Factor>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].exponent != b[i].exponent || !structuralEqual(a[i].base, b[i].base)) return false;
  }
  return true;
}

bool closeTo(Complex a, Complex b) {
  const double scale = std::max(std::hypot(a.re, a.im), std::hypot(b.re, b.im));
  return std::hypot(a.re - b.re, a.im - b.im) <= 1e-12 * scale;
}

// Index of a factor sin/cos(arg) (power >= 1, >= 2 when it must be used twice
// because it is the same as the factor `used`) in the family, or -1.
int findFactor(const Term& t, Part part, bool hyperbolic, const Expr* arg, int used) {
  for (size_t k = 0; k < t.factors.size(); ++k) {
    bool h = false;
    const Factor& f = t.factors[k];
    if (partOf(f.base, h) != part || h != hyperbolic || f.exponent < 1 || f.exponent != std::floor(f.exponent)) {
      continue;
    }
    if (!structuralEqual(f.base->child(0), arg)) continue;
    if (static_cast<int>(k) == used && f.exponent < 2) continue;
    return static_cast<int>(k);
  }
  return -1;
}

// ti + tj as one term when they form one of the sum-of-angle patterns; null
// otherwise.
Expr* contractPair(const Term& ti, const Term& tj) {
  for (size_t p = 0; p < ti.factors.size(); ++p) {
    bool hp = false;
    const Factor& fp = ti.factors[p];
    const Part partP = partOf(fp.base, hp);
    if (partP == Part::None || fp.exponent < 1 || fp.exponent != std::floor(fp.exponent)) continue;
    for (size_t q = 0; q < ti.factors.size(); ++q) {
      bool hq = false;
      const Factor& fq = ti.factors[q];
      const Part partQ = partOf(fq.base, hq);
      if (partQ != Part::Cosine || hq != hp || fq.exponent < 1 || fq.exponent != std::floor(fq.exponent)) continue;
      if (p == q && fp.exponent < 2) continue;
      // ti = ci·R·F(a)·cos(b) with F = cos (then q >= p, to meet each pair once) or sin.
      if (partP == Part::Cosine && q < p) continue;
      if (partP == Part::Sine && p == q) continue;
      const Expr* a = fp.base->child(0);
      const Expr* b = fq.base->child(0);
      // tj = cj·R·sin(a)·sin(b) (first pattern) or cj·R·cos(a)·sin(b) (second).
      const Part otherA = partP == Part::Cosine ? Part::Sine : Part::Cosine;
      const int i = findFactor(tj, otherA, hp, a, -1);
      if (i < 0) continue;
      const int j = findFactor(tj, Part::Sine, hp, b, i);
      if (j < 0) continue;
      if (!sameFactors(without(ti.factors, p, q), without(tj.factors, i, j))) continue;
      int sign = 0;
      if (closeTo(tj.coefficient, ti.coefficient)) sign = 1;
      if (closeTo(tj.coefficient, -ti.coefficient)) sign = -1;
      if (sign == 0) continue;
      // cos a cos b − sin a sin b = cos(a+b), cosh a cosh b + sinh a sinh b = cosh(a+b),
      // sin a cos b + cos a sin b = sin(a+b), each with b negated for the other sign.
      const bool plus = partP == Part::Cosine ? (hp ? sign > 0 : sign < 0) : sign > 0;
      Expr* angle = plus ? sum(Complex(), const_cast<Expr*>(a), const_cast<Expr*>(b))
                         : difference(const_cast<Expr*>(a), const_cast<Expr*>(b));
      Expr* f = call(idOf(hp, partP), canonicalize(angle));
      return canonicalize(termTree(ti.coefficient, without(ti.factors, p, q), f));
    }
  }
  return nullptr;
}

// c·R·sin u·cos u = (c/2)·R·sin 2u (sinh likewise), once; null when the
// product has no such pair.
Expr* contractProduct(const Expr* e) {
  const Term t = readTerm(const_cast<Expr*>(e));
  for (size_t p = 0; p < t.factors.size(); ++p) {
    bool hp = false;
    const Factor& fp = t.factors[p];
    if (partOf(fp.base, hp) != Part::Sine || fp.exponent < 1 || fp.exponent != std::floor(fp.exponent)) continue;
    const int q = findFactor(t, Part::Cosine, hp, fp.base->child(0), -1);
    if (q < 0) continue;
    Expr* f = call(idOf(hp, Part::Sine), doubled(fp.base->child(0)));
    return canonicalize(termTree(t.coefficient * Complex(0.5), without(t.factors, p, static_cast<size_t>(q)), f));
  }
  return nullptr;
}

Expr* contractSum(Expr* s) {
  for (int round = 0; round < kMaxRounds && s->kind == ExprKind::Sum; ++round) {
    std::vector<Term> terms;
    for (uint32_t k = 0; k < s->count; ++k) terms.push_back(readTerm(s->child(k)));
    // The first pair that contracts, in the smaller of its two readings
    // (sin(x−y) rather than −sin(y−x)).
    Expr* merged = nullptr;
    size_t mi = 0, mj = 0;
    for (size_t i = 0; i < terms.size() && !merged; ++i) {
      for (size_t j = i + 1; j < terms.size() && !merged; ++j) {
        Expr* one = contractPair(terms[i], terms[j]);
        Expr* other = contractPair(terms[j], terms[i]);
        merged = !one || (other && nodeCount(other) < nodeCount(one)) ? other : one;
        mi = i;
        mj = j;
      }
    }
    if (!merged) break;
    std::vector<Expr*> rest{merged};
    for (uint32_t k = 0; k < s->count; ++k) {
      if (k != mi && k != mj) rest.push_back(s->child(k));
    }
    s = canonicalize(sumOf(s->value, rest));
    if (nodePool().outOfMemory()) break;
  }
  return s;
}

// --- Common denominators ---------------------------------------------------------------

struct Fraction {
  Expr* num;
  Expr* den;
};

// tan = sin/cos, cot = cos/sin, sec = 1/cos, csc = 1/sin and the hyperbolic
// forms; false for any other node.
bool splitCall(const Expr* e, Fraction& out) {
  if (e->kind != ExprKind::Call || e->count != 1) return false;
  Expr* u = e->child(0);
  auto make = [&](uint8_t top, uint8_t bottom) {
    out.num = top == 0xFF ? number(Complex(1.0)) : call(top, u);
    out.den = call(bottom, u);
    return true;
  };
  switch (e->tag) {
    case FunctionId::Tan: return make(FunctionId::Sin, FunctionId::Cos);
    case FunctionId::Cot: return make(FunctionId::Cos, FunctionId::Sin);
    case FunctionId::Sec: return make(0xFF, FunctionId::Cos);
    case FunctionId::Csc: return make(0xFF, FunctionId::Sin);
    case FunctionId::Tanh: return make(FunctionId::Sinh, FunctionId::Cosh);
    case FunctionId::Coth: return make(FunctionId::Cosh, FunctionId::Sinh);
    case FunctionId::Sech: return make(0xFF, FunctionId::Cosh);
    case FunctionId::Csch: return make(0xFF, FunctionId::Sinh);
    default: return false;
  }
}

bool isOne(const Expr* e) { return isRealValue(e, 1.0); }

Fraction split(const Expr* e, int depth) {
  Expr* self = const_cast<Expr*>(e);
  Fraction r{self, number(Complex(1.0))};
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return r;
  }
  if (splitCall(e, r)) return r;
  switch (e->kind) {
    case ExprKind::Sum: {
      Fraction acc{number(e->value), number(Complex(1.0))};
      for (uint32_t i = 0; i < e->count; ++i) {
        const Fraction f = split(e->child(i), depth + 1);
        if (structuralEqual(acc.den, f.den)) {
          acc.num = sum(Complex(), acc.num, f.num);
        } else {
          acc.num = sum(Complex(), isOne(f.den) ? acc.num : product(Complex(1.0), acc.num, f.den),
                        isOne(acc.den) ? f.num : product(Complex(1.0), f.num, acc.den));
          acc.den = canonicalize(product(Complex(1.0), acc.den, f.den));
        }
      }
      return acc;
    }
    case ExprKind::Product: {
      std::vector<Expr*> nums, dens;
      for (uint32_t i = 0; i < e->count; ++i) {
        const Fraction f = split(e->child(i), depth + 1);
        nums.push_back(f.num);
        if (!isOne(f.den)) dens.push_back(f.den);
      }
      return {productOf(e->value, nums), canonicalize(productOf(Complex(1.0), dens))};
    }
    case ExprKind::Power: {
      if (e->count != 1 || !e->value.isRealInteger()) return r;
      const Fraction f = split(e->child(0), depth + 1);
      const double k = e->value.re;
      if (k > 0) return {power(Complex(k), f.num), canonicalize(power(Complex(k), f.den))};
      return {power(Complex(-k), f.den), canonicalize(power(Complex(-k), f.num))};
    }
    default:
      return r;
  }
}

// --- Multiple and compound angles --------------------------------------------------------

Expr* angleExpansion(bool hyperbolic, Part part, const Expr* u, int depth);

Expr* expandedCall(bool hyperbolic, Part part, Expr* u, int depth) {
  Expr* r = depth < kMaxMultiple ? angleExpansion(hyperbolic, part, u, depth + 1) : nullptr;
  return r ? r : call(idOf(hyperbolic, part), u);
}

// sin/cos(a+b) and sin/cos(n·v) through the parts; null when u is neither.
Expr* angleExpansion(bool hyperbolic, Part part, const Expr* u, int depth) {
  const bool sine = part == Part::Sine;
  if (u->kind == ExprKind::Sum && u->count + (u->value.isZero() ? 0 : 1) >= 2) {
    Expr* a = u->child(0);
    std::vector<Expr*> others(u->children + 1, u->children + u->count);
    Expr* b = canonicalize(sumOf(u->value, others));
    Expr* sa = expandedCall(hyperbolic, Part::Sine, a, depth);
    Expr* ca = expandedCall(hyperbolic, Part::Cosine, a, depth);
    Expr* sb = expandedCall(hyperbolic, Part::Sine, b, depth);
    Expr* cb = expandedCall(hyperbolic, Part::Cosine, b, depth);
    if (sine) return sum(Complex(), product(Complex(1.0), sa, cb), product(Complex(1.0), ca, sb));
    return sum(Complex(), product(Complex(1.0), ca, cb), product(Complex(hyperbolic ? 1.0 : -1.0), sa, sb));
  }
  if (u->kind != ExprKind::Product || !u->value.isRealInteger() || u->value.re == 1 ||
      std::abs(u->value.re) > kMaxMultiple) {
    return nullptr;
  }
  const int n = static_cast<int>(u->value.re);
  Expr* unit = shallowWith(u, std::vector<Expr*>(u->children, u->children + u->count));
  unit->value = Complex(1.0);
  Expr* v = canonicalize(unit);
  if (n < 0) {
    // sin(−u) = −sin u, cos(−u) = cos u
    Expr* positive = expandedCall(hyperbolic, part, canonicalize(product(Complex(-n), v)), depth);
    return sine ? product(Complex(-1.0), positive) : positive;
  }
  Expr* s1 = call(idOf(hyperbolic, Part::Sine), v);
  Expr* c1 = call(idOf(hyperbolic, Part::Cosine), v);
  Expr* s = s1;
  Expr* c = c1;
  for (int k = 2; k <= n; ++k) {
    // sin(k·v) = sin((k−1)v) cos v + cos((k−1)v) sin v, cos(k·v) = cos((k−1)v) cos v ∓ sin((k−1)v) sin v
    Expr* sk = finish(sum(Complex(), product(Complex(1.0), s, c1), product(Complex(1.0), c, s1)));
    Expr* ck = finish(sum(Complex(), product(Complex(1.0), c, c1), product(Complex(hyperbolic ? 1.0 : -1.0), s, s1)));
    if (!sk || !ck) return nullptr;
    s = sk;
    c = ck;
  }
  return sine ? s : c;
}

}  // namespace

bool containsTrig(const Expr* e) {
  if (e->kind == ExprKind::Call && e->count == 1) {
    const uint8_t id = e->tag;
    if (id <= FunctionId::Tan || (id >= FunctionId::Csc && id <= FunctionId::Cot) ||
        (id >= FunctionId::Cosh && id <= FunctionId::Tanh) || (id >= FunctionId::Csch && id <= FunctionId::Coth)) {
      return true;
    }
  }
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Symbol) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (containsTrig(e->child(i))) return true;
  }
  return false;
}

bool splitTrigFraction(const Expr* f, Expr*& numerator, Expr*& denominator) {
  const Fraction r = split(f, 0);
  numerator = finish(r.num);
  denominator = numerator ? finish(r.den) : nullptr;
  return numerator && denominator;
}

Expr* expandAngles(const Expr* e) {
  auto rewrite = [](Expr* node) -> Expr* {
    bool hyperbolic = false;
    const Part part = partOf(node, hyperbolic);
    if (part == Part::None) return nullptr;
    return angleExpansion(hyperbolic, part, node->child(0), 0);
  };
  return finish(mapBottomUp(e, rewrite, 0));
}

Expr* replaceSquares(const Expr* e, bool towardCos) {
  auto rewrite = [towardCos](Expr* node) -> Expr* {
    Part part = Part::None;
    bool hyperbolic = false;
    int k = 0;
    if (!isSquareOrHigher(node, part, hyperbolic, k) || (part == Part::Sine) != towardCos) return nullptr;
    Expr* u = node->child(0)->child(0);
    // sin² = 1 − cos², cos² = 1 − sin², sinh² = cosh² − 1, cosh² = 1 + sinh²
    const Part other = towardCos ? Part::Cosine : Part::Sine;
    Expr* otherSquare = power(Complex(2.0), call(idOf(hyperbolic, other), u));
    Expr* square = nullptr;
    if (!hyperbolic) {
      square = sum(Complex(1.0), product(Complex(-1.0), otherSquare));
    } else {
      square = sum(Complex(towardCos ? -1.0 : 1.0), otherSquare);
    }
    Expr* r = power(Complex(k / 2), square);
    return k % 2 ? product(Complex(1.0), r, node->child(0)) : r;
  };
  return finish(mapBottomUp(e, rewrite, 0));
}

Expr* reducePowers(const Expr* e) {
  auto rewrite = [](Expr* node) -> Expr* {
    Part part = Part::None;
    bool hyperbolic = false;
    int k = 0;
    if (!isSquareOrHigher(node, part, hyperbolic, k)) return nullptr;
    Expr* u = node->child(0)->child(0);
    // sin² = (1 − cos 2u)/2, cos² = (1 + cos 2u)/2, sinh² = (cosh 2u − 1)/2, cosh² = (cosh 2u + 1)/2
    Expr* twice = call(idOf(hyperbolic, Part::Cosine), doubled(u));
    const bool minus = part == Part::Sine;
    Expr* square = sum(Complex(minus && hyperbolic ? -0.5 : 0.5), product(Complex(minus && !hyperbolic ? -0.5 : 0.5), twice));
    Expr* r = power(Complex(k / 2), square);
    return k % 2 ? product(Complex(1.0), r, node->child(0)) : r;
  };
  Expr* current = const_cast<Expr*>(e);
  for (int round = 0; round < kMaxRounds; ++round) {
    Expr* next = finish(mapBottomUp(current, rewrite, 0));
    if (!next) return nullptr;
    const bool same = structuralEqual(next, current);
    current = next;
    if (same) break;
  }
  return current;
}

Expr* contract(const Expr* e) {
  auto rewrite = [](Expr* node) -> Expr* {
    if (node->kind == ExprKind::Product) {
      Expr* r = node;
      for (int round = 0; round < kMaxRounds && r->kind == ExprKind::Product; ++round) {
        Expr* next = contractProduct(r);
        if (!next) break;
        r = next;
      }
      return r == node ? nullptr : r;
    }
    if (node->kind == ExprKind::Sum) return contractSum(node);
    return nullptr;
  };
  Expr* r = mapBottomUp(e, rewrite, 0);
  if (nodePool().outOfMemory()) return nullptr;
  return canonicalize(r);
}

Expr* commonFactor(const Expr* e) {
  Expr* self = const_cast<Expr*>(e);
  if (e->kind != ExprKind::Sum || !e->value.isZero() || e->count < 2) return self;
  std::vector<Term> terms;
  for (uint32_t k = 0; k < e->count; ++k) terms.push_back(readTerm(e->child(k)));
  std::vector<Factor> common;
  for (const Factor& f : terms[0].factors) {
    if (f.exponent <= 0 || f.exponent != std::floor(f.exponent)) continue;
    double lowest = f.exponent;
    for (size_t k = 1; k < terms.size() && lowest > 0; ++k) {
      double here = 0;
      for (const Factor& g : terms[k].factors) {
        if (g.exponent > 0 && g.exponent == std::floor(g.exponent) && structuralEqual(g.base, f.base)) here = g.exponent;
      }
      lowest = std::min(lowest, here);
    }
    if (lowest > 0) common.push_back({f.base, lowest});
  }
  if (common.empty()) return self;
  std::vector<Expr*> rest;
  for (Term& t : terms) {
    for (const Factor& c : common) {
      for (Factor& g : t.factors) {
        if (g.exponent > 0 && structuralEqual(g.base, c.base)) {
          g.exponent -= c.exponent;
          break;
        }
      }
    }
    rest.push_back(termTree(t.coefficient, t.factors, nullptr));
  }
  return canonicalize(termTree(Complex(1.0), common, sumOf(Complex(), rest)));
}

namespace {

// The one call of sin, cos, sinh or cosh that the tree holds (each occurrence
// equal), or null when it holds none or several different ones.
bool findOnlyAtom(const Expr* e, const Expr*& atom, int depth) {
  if (depth > kMaxExprDepth) return false;
  bool hyperbolic = false;
  if (partOf(e, hyperbolic) != Part::None) {
    if (!atom) atom = e;
    return structuralEqual(atom, e);
  }
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Symbol) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!findOnlyAtom(e->child(i), atom, depth + 1)) return false;
  }
  return true;
}

// The tree with every node equal to `from` replaced by `to`, canonical.
Expr* replaced(const Expr* e, const Expr* from, Expr* to) {
  auto rewrite = [from, to](Expr* node) -> Expr* { return structuralEqual(node, from) ? to : nullptr; };
  return finish(mapBottomUp(e, rewrite, 0));
}

}  // namespace

bool cancelCommonPolynomial(const Expr* num, const Expr* den, Expr*& outNum, Expr*& outDen) {
  const Expr* atom = nullptr;
  if (!findOnlyAtom(num, atom, 0) || !findOnlyAtom(den, atom, 0) || !atom) return false;
  // The atom as a variable no one can type, so that the polynomial code sees
  // polynomials in one variable.
  static const WChar kName[] = {u'\x01', u't', 0};
  const WStringView name(kName);
  Expr* t = symbol(name);
  Expr* p = replaced(num, atom, t);
  Expr* q = p ? replaced(den, atom, t) : nullptr;
  if (!q) return false;
  Expr* g = polyGcd(p, q, name);
  if (!g || !containsSymbolName(g, name)) return false;
  Expr *pq = nullptr, *pr = nullptr, *qq = nullptr, *qr = nullptr;
  if (!polyDivide(p, g, name, pq, pr) || !polyDivide(q, g, name, qq, qr) || !isZero(pr) || !isZero(qr)) return false;
  outNum = replaced(pq, t, const_cast<Expr*>(atom));
  outDen = outNum ? replaced(qq, t, const_cast<Expr*>(atom)) : nullptr;
  return outNum && outDen;
}

namespace {

// Whether the tree holds no call of the two families other than sin(u) and
// cos(u) (or sinh(u) and cosh(u)) of one angle; `sine` receives that sine
// once one is met, `cosine` that cosine.
bool onlySineAndCosine(const Expr* e, const Expr*& sine, const Expr*& cosine, int depth) {
  if (depth > kMaxExprDepth) return false;
  bool hyperbolic = false;
  const Part part = partOf(e, hyperbolic);
  if (part != Part::None) {
    const Expr*& slot = part == Part::Sine ? sine : cosine;
    if (!slot) slot = e;
    if (!structuralEqual(slot, e)) return false;
    bool other = false;
    const Expr* pair = part == Part::Sine ? cosine : sine;
    return !pair || (partOf(pair, other) != Part::None && other == hyperbolic &&
                     structuralEqual(pair->child(0), e->child(0)));
  }
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Symbol) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!onlySineAndCosine(e->child(i), sine, cosine, depth + 1)) return false;
  }
  return true;
}

// cancelByConjugate with the denominator linear in the sine (inSine) or in
// the cosine: "linear" names that function, "other" the second one.
bool conjugateIn(const Expr* num, const Expr* den, bool inSine, Expr*& outNum, Expr*& outDen) {
  const Expr *sineAtom = nullptr, *cosineAtom = nullptr;
  if (!onlySineAndCosine(num, sineAtom, cosineAtom, 0) || !onlySineAndCosine(den, sineAtom, cosineAtom, 0) ||
      !(inSine ? sineAtom : cosineAtom)) {
    return false;
  }
  bool hyperbolic = false;
  const Expr* known = inSine ? sineAtom : cosineAtom;
  partOf(known, hyperbolic);
  Expr* linear = canonicalize(call(idOf(hyperbolic, inSine ? Part::Sine : Part::Cosine), known->child(0)));
  Expr* other = canonicalize(call(idOf(hyperbolic, inSine ? Part::Cosine : Part::Sine), known->child(0)));
  // The two functions as variables no one can type, for the polynomial code.
  static const WChar kLinear[] = {u'\x01', u'l', 0};
  static const WChar kOther[] = {u'\x01', u'o', 0};
  const WStringView lName(kLinear), oName(kOther);
  Expr* lVar = symbol(lName);
  Expr* oVar = symbol(oName);
  auto toVariables = [&](const Expr* e) -> Expr* {
    Expr* r = e ? replaceSquares(e, inSine) : nullptr;
    r = r ? replaced(r, linear, lVar) : nullptr;
    return r ? replaced(r, other, oVar) : nullptr;
  };
  auto fromVariables = [&](const Expr* e) -> Expr* {
    Expr* r = e ? replaced(e, lVar, linear) : nullptr;
    return r ? replaced(r, oVar, other) : nullptr;
  };
  auto isLinear = [&](const Expr* e, Expr*& c0, Expr*& c1) {
    const Complex degree = degreeIn(e, lName);
    if (!degree.isRealInteger() || degree.re > 1) return false;
    c0 = coefficientOf(e, lName, Complex(0.0));
    c1 = coefficientOf(e, lName, Complex(1.0));
    return c0 && c1 && !containsSymbolName(c0, lName) && !containsSymbolName(c1, lName);
  };
  // Written for a denominator linear in sin u (read sin and cos the other way
  // round when it is linear in cos u): den = a + b·sin u with a, b in cos u.
  Expr *a = nullptr, *b = nullptr;
  Expr* q = toVariables(den);
  if (!q || !isLinear(q, a, b) || isZero(b)) return false;
  // times the conjugate a − b·sin u: the denominator a² − b²·sin²u is free of sin u
  Expr* conjugate = fromVariables(finish(sum(Complex(), a, product(Complex(-1.0), b, lVar))));
  if (!conjugate) return false;
  Expr* top = toVariables(finish(product(Complex(1.0), const_cast<Expr*>(num), conjugate)));
  Expr* bottom = top ? toVariables(finish(product(Complex(1.0), const_cast<Expr*>(den), conjugate))) : nullptr;
  Expr *t0 = nullptr, *t1 = nullptr;
  if (!bottom || containsSymbolName(bottom, lName) || !isLinear(top, t0, t1)) return false;
  // top = t0 + t1·sin u: the common factor of t0, t1 and the denominator cancels
  Expr* g = polyGcd(bottom, t0, oName);
  g = g ? polyGcd(g, t1, oName) : nullptr;
  if (!g || !containsSymbolName(g, oName)) return false;
  Expr *q0 = nullptr, *r0 = nullptr, *q1 = nullptr, *r1 = nullptr, *qd = nullptr, *rd = nullptr;
  if (!polyDivide(t0, g, oName, q0, r0) || !polyDivide(t1, g, oName, q1, r1) || !polyDivide(bottom, g, oName, qd, rd) ||
      !isZero(r0) || !isZero(r1) || !isZero(rd)) {
    return false;
  }
  outNum = fromVariables(finish(sum(Complex(), q0, product(Complex(1.0), q1, lVar))));
  outDen = outNum ? fromVariables(qd) : nullptr;
  return outNum && outDen;
}

}  // namespace

bool cancelByConjugate(const Expr* num, const Expr* den, Expr*& outNum, Expr*& outDen) {
  return conjugateIn(num, den, true, outNum, outDen) || conjugateIn(num, den, false, outNum, outDen);
}

Expr* quotientOf(Expr* numerator, Expr* denominator) {
  if (isOne(denominator)) return numerator;
  std::vector<Expr*> factors{numerator};
  Complex c(1.0);
  if (denominator->kind == ExprKind::Product) {
    c = Complex(1.0) / denominator->value;
    for (uint32_t i = 0; i < denominator->count; ++i) factors.push_back(power(Complex(-1.0), denominator->child(i)));
  } else if (isFiniteNumber(denominator)) {
    c = Complex(1.0) / denominator->value;
  } else {
    factors.push_back(power(Complex(-1.0), denominator));
  }
  return canonicalize(productOf(c, factors));
}

}  // namespace vantrel::trig
